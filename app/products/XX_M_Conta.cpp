#include "XX_M_Conta.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Kivora::XX_M_Conta {

namespace {

// Inside a transaction the caller rolls back and decides; otherwise the program's
// convention: report and end.
void fail(const OvError &e, const QString &procedure)
{
    if (AA_M::oAdo().TransactionOn())
        throw e;
    XX_M_General::errorReportAndEnd(e, procedure);
}

// A flag that does not convert (a missing row) is off.
bool flagOf(const QVariant &v)
{
    return platform::vb::BooleanOf(v).value_or(false);
}

qint32 wholeOf(const QVariant &v)
{
    return qint32(platform::vb::Val(v.toString().trimmed()));
}

QString exactSum(const QString &field)
{
    return u"CAST(SUM(CAST("_s + field + u" AS DECIMAL(19,4))) AS CHAR)"_s;
}

struct KindInfo
{
    const char *table;
    const char *condition;
    bool clientLines;
};

// The item table and the condition of each document kind; the id follows the condition.
constexpr KindInfo kKinds[] = {
    { "presupuestoitem", "(nIdPresupuesto=0 OR nIdPresupuesto IS NULL) AND nIdCliente=?", true },
    { "albaranitem", "(nIdAlbaran=0 OR nIdAlbaran IS NULL) AND nIdCliente=?", true },
    { "facturaitem", "(nIdFactura=0 OR nIdFactura IS NULL) AND nIdCliente=?", true },
    { "proveedorcompra", "(dPedido=0 OR ISNULL(dPedido)) AND nIdProveedor=?", false },
    { "proveedorcompra", "nPedido=?", false },
    { "proveedorfacturaitem", "nIdProveedorFactura=?", false },
    { "proveedoralbaranitem", "nIdProveedorAlbaran=?", false },
};

} // namespace

Currency sumOf(const QString &sTable, const QString &sField, const QString &sWhere,
    const QVariantList &vValues)
{
    platform::ado::Recordset rs;
    QString sql = u"SELECT "_s + exactSum(sField) + u" FROM "_s + sTable;
    if (!sWhere.isEmpty())
        sql += u" WHERE "_s + sWhere;
    Currency sum;
    if (AA_M::oAdo().GetRs(sql, vValues, rs)) {
        sum = Currency::fromStored(rs.Fields(0).Value());
        rs.Close();
    }
    return sum;
}

void accumulateBands(const QList<TaxLine> &lines, TaxTotals &t)
{
    QList<Currency> rates;
    for (const TaxLine &l : lines) {
        if (!rates.contains(l.rate))
            rates << l.rate;
    }
    std::sort(rates.begin(), rates.end());
    if (rates.size() > 3)
        rates.resize(3);
    Currency *const po[] = { &t.nPo_1, &t.nPo_2, &t.nPo_3 };
    Currency *const bi[] = { &t.nBi_1, &t.nBi_2, &t.nBi_3 };
    Currency *const im[] = { &t.nIm_1, &t.nIm_2, &t.nIm_3 };
    for (const TaxLine &l : lines) {
        const qsizetype band = rates.indexOf(l.rate);
        if (band >= 0) {
            *po[band] = l.rate;
            *bi[band] += l.base;
            *im[band] += l.tax;
        }
        t.nBi_Total += l.base;
        t.nIm_Total += l.tax;
        t.nDescuento += l.discount;
    }
    t.nTotal = t.nBi_Total + t.nIm_Total;
}

bool isEntryMovement(qint32 nIdTipoMovimiento)
{
    const QVariant v = AA_M::oAdo().GetValue(u"tipomovimiento"_s, u"nIdTipoMovimiento=?"_s,
        QVariantList { nIdTipoMovimiento }, u"bEntrada"_s);
    return flagOf(v);
}

qint32 makeNote(qint32 nCaja, const QString &sReferencia, const QString &sConcepto, qint32 dApunte,
    qint32 nIdTipoMovimiento, qint32 nIdTipoCobro, Currency nImporte, const QString &sDocumento,
    const QString &sSubcuenta, const QString &sObservaciones, qint32 nIdFactura, qint32 nIdAlbaran,
    qint32 nIdCliente, qint32 dCierre, qint32 hCierre, bool bQuiet, NoteOutcome *outcome)
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const qint32 nIdUsuario = AA_M::g().nIdUsuario;
        const QVariant writes = ado.GetValue(
            u"tipocobro"_s, u"nIdTipoCobro=?"_s, QVariantList { nIdTipoCobro }, u"bApunteCaja"_s);
        if (!flagOf(writes))
            return 0;

        qint32 box = nCaja;
        if (box < 0) {
            static const char *const uses[] = { "nCajaPara_Facturas", "nCajaPara_PagosClientes",
                "nCajaPara_EntradasCaja", "nCajaPara_SalidasCaja" };
            const qint32 use = -box - 1;
            box = 0;
            if (use < 4)
                box = wholeOf(ado.GetValue(u"usuario"_s, u"nIdUsuario=?"_s,
                    QVariantList { nIdUsuario }, QString::fromLatin1(uses[use])));
        }
        if (box == 0) {
            if (outcome)
                outcome->boxZero = true;
            // No box may wait for the user while a transaction holds its locks.
            if (!bQuiet && !ado.TransactionOn())
                XX_M_Message::message(4, 178);
        }

        Currency amount = nImporte.abs();
        if (!isEntryMovement(nIdTipoMovimiento))
            amount = -amount;
        amount = amount.round(2);

        QString conceptText = sConcepto;
        conceptText.remove(u',');
        const auto orNull = [](qint32 v) { return v == 0 ? QVariant() : QVariant(v); };
        return ado.RecInsert(u"apuntecaja"_s,
            u"nIdTipoCaja,sReferencia,sConcepto,dApunte,nIdUsuario,nIdTipoMovimiento,nImporte,"
            u"sDocumento,sSubcuenta,sObservaciones,nIdTipoCobro,nIdFactura,nIdAlbaran,"
            u"nIdCliente,dCierre,hCierre"_s,
            QVariantList { box, sReferencia.left(16), conceptText, dApunte, nIdUsuario,
                nIdTipoMovimiento, QVariant::fromValue(amount), sDocumento, sSubcuenta,
                sObservaciones, nIdTipoCobro, nIdFactura, nIdAlbaran, nIdCliente, orNull(dCierre),
                orNull(hCierre) });
    } catch (const OvError &e) {
        fail(e, u"XX_M_Conta::makeNote"_s);
    }
    return 0;
}

void remakeBalanceForClient(qint32 nIdCliente)
{
    try {
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        const QVariantList id { nIdCliente };
        platform::ado::Recordset rs;

        // The delivery notes that allow a payment (1) and those that do not (0); other flags
        // count nowhere.
        Currency a[2];
        Currency r[2];
        for (int flag = 0; flag < 2; ++flag) {
            if (ado.GetRs(u"SELECT "_s + exactSum(u"nTotal"_s) + u","_s + exactSum(u"nImpRet"_s)
                        + u" FROM albaran WHERE bAlbaranPermiteCobro="_s + QString::number(flag)
                        + u" AND nIdCliente=?"_s,
                    id, rs)) {
                a[flag] = Currency::fromStored(rs.Fields(0).Value());
                r[flag] = Currency::fromStored(rs.Fields(1).Value());
                rs.Close();
            }
        }

        // Invoices not made from a delivery note, net of their withholding.
        Currency f;
        if (ado.GetRs(u"SELECT "_s + exactSum(u"factura.nTotal-factura.nImpRet"_s)
                    + u" FROM factura LEFT JOIN albaran ON factura.nidfactura=albaran.nidfactura"
                      u" WHERE factura.nidcliente=? AND (nidalbaran=0 OR nidalbaran IS NULL)"_s,
                id, rs)) {
            f = Currency::fromStored(rs.Fields(0).Value());
            rs.Close();
        }

        const Currency c = sumOf(u"cobro"_s, u"nImporte"_s, u"nIdCliente=?"_s, id);

        // The payment with the highest id gives the date.
        qint32 lastPayment = 0;
        if (ado.GetRs(u"SELECT dCobro FROM cobro WHERE nIdCliente=? ORDER BY nIdCobro DESC"
                      u" LIMIT 1"_s,
                id, rs)) {
            lastPayment = wholeOf(rs.Fields(0).Value());
            rs.Close();
        }

        const Currency issued = a[0] + a[1] + f;
        Currency balance = c - ((a[1] - r[1]) + (a[0] - r[0]) + f);
        if (balance.abs() < Currency::fromRaw(Currency::Scale / 10))
            balance = Currency();
        ado.RecUpdate(u"cliente"_s, u"nImporteEmitido,nImporteCobrado,dUltimoCobro,nImporteSaldo"_s,
            QVariantList { QVariant::fromValue(issued), QVariant::fromValue(c), lastPayment,
                QVariant::fromValue(balance) },
            u"nIdCliente=?"_s, id);
    } catch (const OvError &e) {
        fail(e, u"XX_M_Conta::remakeBalanceForClient"_s);
    }
}

void totalsByTaxPercentage(qint32 nKind, qint32 nId, TaxTotals &totals, bool bWriteHeader)
{
    if (nKind < 0 || nKind > 6)
        platform::Err::raise(platform::errInvalidProcedureCall,
            u"Unknown document kind %1"_s.arg(nKind), u"XX_M_Conta::totalsByTaxPercentage"_s);
    try {
        const KindInfo &kind = kKinds[nKind];
        const QString table = QString::fromLatin1(kind.table);
        const QString condition = QString::fromLatin1(kind.condition);
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        QString sql = u"SELECT nBaseImp AS bi, nPorcIpto AS pim, nImpuestos AS im"_s;
        if (kind.clientLines)
            sql += u", nDescuento AS dt"_s;
        sql += u" FROM "_s + table + u" WHERE "_s + condition + u" ORDER BY nPorcIpto"_s;
        QList<TaxLine> lines;
        platform::ado::Recordset rs;
        if (ado.GetRs(sql, QVariantList { nId }, rs)) {
            while (!rs.Eof()) {
                TaxLine l;
                l.base = Currency::fromStored(rs.Fields(0).Value());
                l.rate = Currency::fromStored(rs.Fields(1).Value());
                l.tax = Currency::fromStored(rs.Fields(2).Value());
                if (kind.clientLines)
                    l.discount = Currency::fromStored(rs.Fields(3).Value());
                lines << l;
                rs.MoveNext();
            }
            rs.Close();
        }
        accumulateBands(lines, totals);

        if ((nKind == 5 || nKind == 6) && bWriteHeader) {
            const bool invoice = nKind == 5;
            const auto v = [](Currency c) { return QVariant::fromValue(c); };
            ado.RecUpdate(invoice ? u"proveedorfactura"_s : u"proveedoralbaran"_s,
                u"nBI_1,nIm_1,nBi_2,nIm_2,nBi_3,nIm_3,nBi_Total,nIm_Total,nTotal"_s,
                QVariantList { v(totals.nBi_1), v(totals.nIm_1), v(totals.nBi_2), v(totals.nIm_2),
                    v(totals.nBi_3), v(totals.nIm_3), v(totals.nBi_Total), v(totals.nIm_Total),
                    v(totals.nTotal) },
                invoice ? u"nIdProveedorFactura=?"_s : u"nIdProveedorAlbaran=?"_s,
                QVariantList { nId });
        }
    } catch (const OvError &e) {
        fail(e, u"XX_M_Conta::totalsByTaxPercentage"_s);
    }
}

} // namespace Kivora::XX_M_Conta
