// The support repairs of the "Fixes" frame.
#include "repairs/L_FixOps.h"

#include "L.h"
#include "connection/L_Ado.h"
#include "connection/L_Ado_Internal.h"
#include "repairs/L_FixOps_Internal.h"

#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QHash>

#include <cmath>

namespace Admin::L_FixOps {

using namespace Qt::StringLiterals;

// --- shared helpers -------------------------------------------------------------------

namespace detail {

QList<Row> rows(const QString &sql, const QVariantList &params)
{
    QList<Row> out;
    try {
        auto rs = L_Ado::detail::run(sql, params, L_Ado::detail::Failure::Quiet);
        const int n = rs ? rs->FieldCount() : 0;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            Row row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row.append(rs->value(i));
            out.append(row);
        }
    } catch (const OvError &) { }
    return out;
}

QVariant first(const QString &sql, const QVariantList &params)
{
    const QList<Row> r = rows(sql, params);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

bool exec(const QString &sql, const QVariantList &params)
{
    return L_Ado::detail::runQuietly(sql, params);
}

Transaction::Transaction()
{
    platform::ado::Connection *cn = L_Ado::connection();
    if (!cn || cn->inTransaction())
        return;
    try {
        cn->BeginTrans();
        m_own = true;
    } catch (const OvError &) { }
}

Transaction::~Transaction()
{
    if (!m_own)
        return;
    try {
        if (platform::ado::Connection *cn = L_Ado::connection())
            cn->RollbackTrans();
    } catch (const OvError &) { }
}

void Transaction::commit()
{
    if (!m_own)
        return;
    m_own = false;
    if (platform::ado::Connection *cn = L_Ado::connection())
        cn->CommitTrans();
}

} // namespace detail

using detail::exec;
using detail::first;
using detail::Row;
using detail::rows;

namespace {

bool isEmpty(const QVariant &v)
{
    return !v.isValid() || vb::IsNull(v);
}

qint64 asId(const QVariant &v)
{
    return isEmpty(v) ? 0 : v.toLongLong();
}

// --- repair 4: the rows of each language ---------------------------------------------

struct MovementType
{
    int id;
    const char16_t *name;
    const char16_t *subaccount;
    int in;
    const char16_t *receipt;
};

constexpr MovementType kMovementsEs[] = {
    { 1, u"ENTRADA METALICO", u"5700000", 1, u"Efectivo" },
    { 2, u"ENTRADA TALON", u"5720000", 1, u"Talon" },
    { 3, u"ENTRADA OTROS", u"5720000", 1, u"" },
    { 4, u"SALIDA METALICO", u"5700000", 0, u"" },
    { 5, u"SALIDA TALON", u"5720000", 0, u"" },
    { 6, u"SALIDA OTROS", u"5720000", 0, u"" },
    { 7, u"GASTOS VARIOS", u"6000000", 0, u"" },
    { 8, u"INGRESOS VARIOS", u"5720000", 1, u"" },
    { 9, u"DEVOLUCIONES A CLIENTES", u"4300000", 0, u"" },
    { 10, u"PAGOS DE CLIENTES", u"4300000", 1, u"" },
};

constexpr MovementType kMovementsPt[] = {
    { 1, u"ENTRADA METALICO", u"1101010", 1, u"Cash" },
    { 2, u"ENTRADA CHEQUE", u"1101020", 1, u"Cheque" },
    { 3, u"ENTRADA OUTROS", u"1101020", 1, u"" },
    { 4, u"SAÍDA METALICO", u"1101010", 0, u"" },
    { 5, u"SAÍDA CHEQUE", u"1101020", 0, u"" },
    { 6, u"SAÍDA OUTROS", u"1101020", 0, u"" },
    { 7, u"GASTOS VARIADOS", u"3200000", 0, u"" },
    { 8, u"RENDIMENTOS VARIADOS", u"1101020", 1, u"" },
    { 9, u"DEVOLUÇÕES A CLIENTES", u"1102010", 0, u"" },
    { 10, u"PAGAMENTOS DE CLIENTES", u"1102010", 1, u"" },
};

struct SubAccount
{
    int id;
    const char16_t *use;
    const char16_t *code;
    const char16_t *title;
    const char16_t *kind;
    const char16_t *vatMode;
};

constexpr SubAccount kSubAccountsEs[] = {
    { 1, u"PROV", u"4000000", u"Proveedores", u"2", u"" },
    { 2, u"CLIE", u"4300000", u"Clientes", u"1", u"" },
    { 3, u"", u"4720004", u"Iva Soportado 4%", u"4", u"O" },
    { 4, u"", u"4720007", u"Iva Soportado 7%", u"4", u"O" },
    { 5, u"VATC", u"4720016", u"Iva Soportado 16 %", u"4", u"O" },
    { 6, u"VATD", u"4770016", u"Iva Repercutido 16%", u"3", u"G" },
    { 7, u"CASH", u"5700000", u"Caja", u"1", u"" },
    { 8, u"BANK", u"5720000", u"Bancos", u"1", u"" },
    { 9, u"PURC", u"6000000", u"Compras", u"4", u"" },
    { 10, u"SALE", u"7000000", u"Ventas", u"3", u"" },
};

constexpr SubAccount kSubAccountsPt[] = {
    { 1, u"PROV", u"2102000", u"Fornecedores", u"2", u"" },
    { 2, u"CLIE", u"1102010", u"Clientes", u"1", u"" },
    { 3, u"VATC", u"2432120", u"IVA Dedutível 20%", u"4", u"O" },
    { 4, u"VATD", u"2433122", u"Iva Liquidado 20%", u"3", u"G" },
    { 5, u"CASH", u"1101010", u"Caixa", u"1", u"" },
    { 6, u"BANK", u"1101020", u"Bancos", u"1", u"" },
    { 7, u"PURC", u"3200000", u"Custos", u"4", u"" },
    { 8, u"SALE", u"3100000", u"Vendas", u"3", u"" },
};

QString q(const char16_t *text)
{
    return u"'"_s + QString::fromUtf16(text) + u"'"_s;
}

QString movementInsert(const MovementType &m)
{
    return u"INSERT INTO TipoMovimiento (nIdTipoMovimiento, nIdSucursal, sTipoMovimiento, "
           "sSubcuenta, bEntrada, sTextoRecibo)  VALUES("_s
        + QString::number(m.id) + u", 0, "_s + q(m.name) + u", "_s + q(m.subaccount) + u", "_s
        + QString::number(m.in) + u", "_s + q(m.receipt) + u");"_s;
}

QString subAccountInsert(const SubAccount &s)
{
    return u"INSERT INTO Subcuenta (nIdSubcuenta, sCodigoUso, sSubcuenta, sTitulo, "
           "nIdSubcuentaClase, sModalidadIva)  VALUES("_s
        + QString::number(s.id) + u", "_s + q(s.use) + u", "_s + q(s.code) + u", "_s + q(s.title)
        + u", "_s + q(s.kind) + u", "_s + q(s.vatMode) + u");"_s;
}

template <std::size_t M, std::size_t S>
QStringList inserts(const MovementType (&movements)[M], const SubAccount (&accounts)[S])
{
    QStringList out;
    for (const MovementType &m : movements)
        out.append(movementInsert(m));
    for (const SubAccount &s : accounts)
        out.append(subAccountInsert(s));
    return out;
}

} // namespace

// --- the repairs ------------------------------------------------------------------------

void Fix_ReconstruirContadores()
{
    for (const QString &name : { u"cnt_quo"_s, u"cnt_inv"_s, u"cnt_rec"_s }) {
        const QVariant id
            = L_Ado::GetValue(u"Contador"_s, u"sId='"_s + name + u"'"_s, u"nIdContador"_s);
        if (!id.isValid() || id.toString().isEmpty() || id.toLongLong() == 0)
            L_Ado::Execute(u"INSERT INTO Contador (nIdContador, sId, nContador) VALUES(null,'"_s
                + name + u"', 1);"_s);
    }
}

void Fix_ItemsHuerfanos()
{
    L_Ado::Execute(u"DELETE FROM albaranitem WHERE nIdProductoServicio=0"_s);
    L_Ado::Execute(u"DELETE FROM facturaitem WHERE nIdProductoServicio=0"_s);
}

void Fix_TipoMovimientosYSubcuentas()
{
    if (L_Ado::GetCount(u"subcuenta"_s) != 0 || L_Ado::GetCount(u"tipomovimiento"_s) != 0) {
        platform::ui::MsgBox(
            u"Please delete all movement-types and sub-accounts before proceed !!"_s,
            platform::ui::vbOKOnly);
        return;
    }
    const QString lang = L::language();
    QStringList statements;
    if (lang == u"es"_s)
        statements = inserts(kMovementsEs, kSubAccountsEs);
    else if (lang == u"pt"_s)
        statements = inserts(kMovementsPt, kSubAccountsPt);
    else
        return;
    // All rows or none: a half-filled pair of tables would make the next run refuse.
    detail::Transaction tx;
    for (const QString &sql : statements) {
        if (!L_Ado::Execute(sql))
            return;
    }
    tx.commit();
}

void Fix_Commissions()
{
    const QList<Row> lines
        = rows(u"SELECT facturaitem.nidfacturaitem, factura.nidempleado, "
               "productoservicio.nidtipoproductoservicio FROM ((facturaitem"
               " LEFT JOIN factura ON factura.nidfactura=facturaitem.nidfactura)"
               " LEFT JOIN productoservicio ON productoservicio.nidproductoservicio="
               "facturaitem.nidproductoservicio) ORDER BY facturaitem.nidfacturaitem"_s);
    const QString total = QString::number(lines.size());
    QHash<QString, double> rates;
    detail::Transaction tx;
    long n = 0;
    for (const Row &line : lines) {
        // An employee or product type that is missing matches no rate: the line gets 0.
        const QString key = line.at(1).toString() + u"|"_s + line.at(2).toString();
        auto it = rates.find(key);
        if (it == rates.end()) {
            const QVariant v
                = first(u"SELECT nPorcComision FROM empleadocomision WHERE nidempleado=? AND "
                        "nidtipoproductoservicio=? ORDER BY nIdEmpleadoComision LIMIT 1"_s,
                    { line.at(1), line.at(2) });
            // Rates are kept to four decimals.
            const double rate = isEmpty(v) ? 0.0 : std::nearbyint(v.toDouble() * 10000.0) / 10000.0;
            it = rates.insert(key, rate);
        }
        exec(u"UPDATE facturaitem SET nPorcComision=? WHERE nidfacturaitem=?"_s,
            { it.value(), line.at(0) });
        ++n;
        L::ShowStatus(u"Updating... "_s + QString::number(n) + u" / "_s + total);
    }
    tx.commit();
}

void Fix_CleanIniGrids()
{
    // Which saved grid layouts to clean is not settled; the box does nothing.
}

void Fix_IvaSpain2010()
{
    L_Ado::LogExec(u"update productoservicio set nporcipto=8 where nporcipto=7;"_s);
    L_Ado::LogExec(u"update productoservicio set nporcipto=18 where nporcipto=16;"_s);
}

void Fix_IvaSpain2012()
{
    L_Ado::LogExec(u"update productoservicio set nporcipto=21 where nporcipto=8;"_s);
    L_Ado::LogExec(u"update productoservicio set nporcipto=21 where nporcipto=18;"_s);
    const QVariant food = first(
        u"SELECT nIdTipoProductoServicio FROM tipoproductoservicio WHERE sTipoProductoServicio "
        "LIKE '%Alimentación%' ORDER BY nIdTipoProductoServicio LIMIT 1"_s);
    if (asId(food) != 0)
        exec(u"update productoservicio set nporcipto=10 where nidtipoproductoservicio=?"_s,
            { asId(food) });
}

void Fix_ClientBalances()
{
    // A client without documents or payments gets 0, never NULL; the four steps are one
    // change, so a failure leaves the balances as they were.
    struct Step
    {
        QString status;
        QStringList statements;
    };
    const QList<Step> steps {
        { u"Calculating issued amounts from DN 1/4"_s,
            { u"update cliente set nImporteEmitido=IFNULL((select sum(ntotal) from albaran"
              " where albaran.nidcliente=cliente.nidcliente and bAlbaranPermiteCobro=1),0)"_s } },
        { u"Calculating issued amounts from independent invoices 2/4"_s,
            { u"update cliente set nImporteEmitido=IFNULL(nImporteEmitido,0)+IFNULL((select"
              " sum(ntotal) from factura where factura.nidcliente=cliente.nidcliente and not"
              " exists (select 1 from albaran where albaran.nidfactura=factura.nidfactura)),0)"_s } },
        { u"Calculating payments 3/4"_s,
            { u"update cliente set nImporteCobrado=IFNULL((select sum(nimporte) from cobro"
              " where cliente.nidcliente=cobro.nidcliente),0)"_s } },
        { u"Calculating balances 4/4"_s,
            { u"update cliente set nImporteSaldo=IFNULL(nImporteCobrado,0)-IFNULL(nImporteEmitido,0)"_s,
                u"update cliente set nImporteSaldo=0 where abs(nImporteSaldo) < 0.1"_s } },
    };
    detail::Transaction tx;
    for (const Step &step : steps) {
        L::ShowStatus(step.status);
        for (const QString &sql : step.statements) {
            if (!exec(sql))
                return;
        }
    }
    tx.commit();
    L::ShowStatus(u"Operation successfull! All client balances where rebuild"_s);
}

void Fix_ItemsForOrphanAnalysis()
{
    const QList<Row> visits = rows(u"SELECT nIdConsulta, sObservaciones FROM consulta"
                                   " WHERE nidtipoconsulta=1 ORDER BY nIdConsulta"_s);
    const QString total = QString::number(visits.size());
    detail::Transaction tx;
    long i = 0;
    for (const Row &visit : visits) {
        ++i;
        const QVariant visitId = visit.at(0);
        if (asId(first(u"SELECT nIdCnsAnalisis FROM cnsanalisis WHERE nidconsulta=? LIMIT 1"_s,
                { visitId }))
            == 0) {
            // The consultation's note names the analysis type.
            const qint64 type
                = asId(first(u"SELECT nIdTipoAnalisis FROM tipoanalisis WHERE"
                             " stipoanalisis=COALESCE(?,'') ORDER BY nIdTipoAnalisis LIMIT 1"_s,
                    { visit.at(1) }));
            const QString findItem = u"SELECT nIdTipoAnalisisItem FROM tipoanalisisitem WHERE"
                                     " nIdTipoAnalisis=? ORDER BY nIdTipoAnalisisItem LIMIT 1"_s;
            qint64 item = asId(first(findItem, { type }));
            if (item == 0) {
                exec(
                    u"insert into tipoanalisisitem(sDeterminacion,nIdTipoAnalisis) values('n/a',?)"_s,
                    { type });
                item = asId(first(findItem, { type }));
            }
            // Without a determination there is nothing to link the consultation to.
            if (item != 0)
                exec(u"insert into cnsanalisis(nidtipoanalisisitem,nidconsulta,bimprimir)"
                     " values(?,?,1)"_s,
                    { item, visitId });
        }
        L::ShowStatus(u"Treating items "_s + QString::number(i) + u"/"_s + total);
    }
    tx.commit();
}

} // namespace Admin::L_FixOps
