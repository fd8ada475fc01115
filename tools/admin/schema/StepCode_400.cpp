// The operations of the schema steps 400 to 526 that are more than a statement: client
// balances and line discounts that must not turn amounts into NULL, the delivery-note
// counter, the accounting lookup rows in the user's language and the vaccination list layout.
#include "L.h"
#include "Ov_M_File.h"
#include "connection/L_Ado.h"
#include "schema/StepCode.h"

namespace Admin::StepCode400 {

using namespace Qt::StringLiterals;

namespace {

// The delivery-note amounts go into the invoice amounts. A NULL on one side counts as
// nothing added; where both are NULL the balance stays NULL, as the data had it. On a second
// run the delivery-note columns are new and empty, so nothing is added twice.
void clientBalances()
{
    for (const auto &[invoice, note] : { std::pair { u"nFacturaEmitido"_s, u"nAlbaranEmitido"_s },
             std::pair { u"nFacturaCobrado"_s, u"nAlbaranCobrado"_s },
             std::pair { u"nFacturaSaldo"_s, u"nAlbaranSaldo"_s } }) {
        L_Ado::LogExec(u"UPDATE cliente SET "_s + invoice + u"=IFNULL("_s + invoice + u",0)+"_s
            + note + u" WHERE "_s + note + u" IS NOT NULL"_s);
    }
}

void deliveryNoteCounter()
{
    L_Ado::EnsureCounter(u"cnt_deliverynote"_s, 1);
}

// The discount of each line with a percentage and no amount yet: the amount, then the base
// less the discount, the tax on the reduced base and the total (assignments take effect
// left to right). A line without price or units gets no discount and keeps its amounts; an
// amount that cannot be computed keeps the value it had. The second statement runs only when
// the first did, so a failed discount leaves its lines for the next run.
QString lineDiscountText(const QString &table)
{
    return u"UPDATE "_s + table
        + u" SET nDescuento=TRUNCATE((nPvp * nUnidades) * nPorcDescuento / 100, 2), "
          u"nBaseImp=IFNULL(TRUNCATE(nBaseImp-(nPvp * nUnidades * nPorcDescuento / 100), 2), "
          u"nBaseImp), "
          u"nImpuestos=IFNULL(TRUNCATE(nBaseImp * nPorcIpto / 100, 2), nImpuestos), "
          u"nTotal=IFNULL(TRUNCATE(nBaseImp + IFNULL(nImpuestos, 0), 2), nTotal) "
          u"WHERE nPorcDescuento>0 AND nDescuento IS NULL AND nPvp IS NOT NULL "
          u"AND nUnidades IS NOT NULL; "_s
        + u"UPDATE "_s + table + u" SET nDescuento=0 WHERE nDescuento IS NULL;"_s;
}

void lineDiscounts()
{
    for (const QString &table : { u"facturaitem"_s, u"albaranitem"_s, u"presupuestoitem"_s })
        L_Ado::LogExec(lineDiscountText(table));
}

// One text by the language of the run: Spanish, Portuguese, English for any other.
QString byLanguage(const QString &es, const QString &pt, const QString &en)
{
    const QString lang = L::language().toLower();
    if (lang == u"es"_s)
        return es;
    if (lang == u"pt"_s)
        return pt;
    return en;
}

// Each table gets its rows only while it is empty: rows a user has already keep theirs.
// A table that cannot be counted counts as not empty (GetCount gives -1).
void accountingLookups()
{
    if (L_Ado::GetCount(u"tipocobropor"_s) == 0) {
        L_Ado::LogExec(
            byLanguage(u"INSERT INTO tipocobropor VALUES('1','Caja'),('2','Banco'),('3','Otro')"_s,
                u"INSERT INTO tipocobropor VALUES('1','Caixa'),('2','Banco'),('3','Outro')"_s,
                u"INSERT INTO tipocobropor VALUES('1','Cash'),('2','Bank'),('3','Other')"_s));
    }
    if (L_Ado::GetCount(u"subcuentacodigouso"_s) == 0) {
        L_Ado::LogExec(u"INSERT INTO subcuentacodigouso VALUES(null,'PROV'),(null,'CLIE'),"
                       u"(null,'VATC'),(null,'VATD'),(null,'CASH'),(null,'BANK'),(null,'PURC'),"
                       u"(null,'SALE')"_s);
    }
    if (L_Ado::GetCount(u"subcuentaclase"_s) == 0) {
        L_Ado::LogExec(byLanguage(u"INSERT INTO subcuentaclase VALUES(1,'Activos'),(2,'Pasivos'),"
                                  u"(3,'Ingresos'),(4,'Gastos')"_s,
            u"INSERT INTO subcuentaclase VALUES(1,'Ativos'),(2,'Passivos'),(3,'Rendimentos'),"
            u"(4,'Gastos')"_s,
            u"INSERT INTO subcuentaclase VALUES(1,'Assets'),(2,'Liabilities'),(3,'Revenues'),"
            u"(4,'Expenditures')"_s));
    }
}

// The vaccination list's columns changed: it starts again from its default layout.
void vaccinationGrid()
{
    const QString settings = L::paths().settings;
    if (!settings.isEmpty())
        Ov_M_File::File_IniDeleteSection(settings, u"VC_F_grid"_s);
}

bool registerAll()
{
    bool ok = StepCode::registerOperation(u"client-balances-400"_s, &clientBalances);
    ok &= StepCode::registerOperation(u"delivery-note-counter-400"_s, &deliveryNoteCounter);
    ok &= StepCode::registerOperation(u"line-discounts-400"_s, &lineDiscounts);
    ok &= StepCode::registerOperation(u"accounting-lookups-500"_s, &accountingLookups);
    ok &= StepCode::registerOperation(u"vaccination-grid-516"_s, &vaccinationGrid);
    return ok;
}

[[maybe_unused]] const bool registered = registerAll();

} // namespace

} // namespace Admin::StepCode400
