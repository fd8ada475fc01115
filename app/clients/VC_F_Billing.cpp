// The vaccinations list's billing tools: the current vaccination becomes a delivery-note or
// invoice line waiting for its document, and the module of that document opens.
#include "VC_F.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "kit/SaveUnit.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QLabel>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
using platform::Currency;

namespace {

struct BillingKind
{
    QString lineTable;
    QString linkColumn;
    QString moduleKey;
    QString errorName;
};

const BillingKind &kindOf(bool receipt)
{
    static const BillingKind deliveryNote { u"albaranitem"_s, u"nIdAlbaranItem"_s, u"albaran"_s,
        u"VC_F::doInvoice"_s };
    static const BillingKind invoice { u"facturaitem"_s, u"nIdFacturaItem"_s, u"factura"_s,
        u"VC_F::doReceipt"_s };
    return receipt ? invoice : deliveryNote;
}

} // namespace

VC_F::BillingLine VC_F::billingLine(Currency nBi_1, Currency nPorcIpto, Currency nPorcDescuento)
{
    return XX_M_Billing::line(nBi_1, nPorcIpto, nPorcDescuento);
}

qint32 VC_F::employeeId() const
{
    const QVariant v = AA_M::oAdo().GetValue(
        u"empleado"_s, u"nIdUsuario=?"_s, QVariantList { AA_M::g().nIdUsuario }, u"nIdEmpleado"_s);
    return qint32(vb::Val(v.toString()));
}

void VC_F::doInvoice()
{
    bill(false);
}

void VC_F::doReceipt()
{
    bill(true);
}

void VC_F::bill(bool receipt)
{
    const BillingKind &kind = kindOf(receipt);
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    const qint32 id = m_gd ? m_gd->nId() : 0;
    if (id <= 0) {
        XX_M_Message::message(4, 271);
        return;
    }
    if (qint32(vb::Val(lblIdCliente()->text())) == 0) {
        cmdClientePaciente_Click(XX_M_Selector::sel_Patient);
        return;
    }
    if (vb::Val(m_gd->CellText(u"Idii"_s)) > 0) {
        XX_M_Message::message(4, 185);
        return;
    }
    const bool prepare = XX_M_Message::message(6, 219).toBool();
    // The billed patient and client are the row's, not the filter's: a client filter spans
    // all its patients.
    const QString rowPatient = QString::number(cellId(u"Idp"_s));
    const QString rowClient = QString::number(cellId(u"Idc"_s));
    auto openModule = [&] {
        XX_M_Module::ShellMod(kind.moduleKey,
            rowPatient + u"|"_s + rowClient + u"|"_s + QString::number(employeeId()));
    };
    if (!prepare) {
        openModule();
        return;
    }
    // Writing lines needs full rights here and a right on the document's module.
    if (readOnly() || XX_M_Module::shellMod_UserPermission(kind.moduleKey) <= 0) {
        XX_M_Message::message(4, 110);
        return;
    }
    const platform::ui::WaitPointer wait;
    bool found = false;
    // The line and the vaccination's link to it are one change: a failure leaves neither.
    const bool saved = SaveUnit::save(kind.errorName, [&] {
        platform::ado::Recordset rs;
        // Locked, so a second use elsewhere waits and then sees the link.
        if (ado.GetRs(u"SELECT vacunacion.nIdPaciente, paciente.nIdCliente,"
                      u" vacunacion.nIdProductoServicio, vacunacion."_s
                    + kind.linkColumn
                    + u", productoservicio.nBi_1, productoservicio.nPorcIpto,"
                      u" productoservicio.nPorcDescuento FROM vacunacion"
                      u" LEFT JOIN productoservicio ON "
                      u"productoservicio.nIdProductoServicio=vacunacion.nIdProductoServicio"
                      u" LEFT JOIN paciente ON paciente.nIdPaciente=vacunacion.nIdPaciente"
                      u" WHERE vacunacion.nIdVacunacion=? FOR UPDATE"_s,
                QVariantList { id }, rs)) {
            if (!rs.Eof()) {
                found = true;
                auto number
                    = [&rs](int f) { return qint32(vb::Val(vb::CStr(rs.Fields(f).Value()))); };
                if (number(3) == 0) {
                    const BillingLine line = billingLine(Currency::fromStored(rs.Fields(4).Value()),
                        Currency::fromStored(rs.Fields(5).Value()),
                        Currency::fromStored(rs.Fields(6).Value()));
                    const auto asValue = [](Currency c) { return QVariant::fromValue(c); };
                    const qint32 lineId = ado.RecInsert(kind.lineTable,
                        u"nIdCliente,nIdPaciente,nIdProductoServicio,sConclusion,nUnidades,nPvp,"
                        u"nBaseImp,nPorcIpto,nImpuestos,nPorcDescuento,nDescuento,nTotal"_s,
                        QVariantList { number(1), number(0), number(2), QString(), 1,
                            asValue(line.nPvp), asValue(line.nBaseImp), asValue(line.nPorcIpto),
                            asValue(line.nImpuestos), asValue(line.nPorcDescuento),
                            asValue(line.nDescuento), asValue(line.nTotal) });
                    if (lineId <= 0)
                        throw OvError { 5, u"no line id"_s, kind.errorName };
                    if (ado.RecUpdate(u"vacunacion"_s, kind.linkColumn, QVariantList { lineId },
                            u"nIdVacunacion=?"_s, QVariantList { id })
                        != 1)
                        throw OvError { 5, u"vaccination not linked"_s, kind.errorName };
                }
            }
            rs.Close();
        }
    });
    if (!saved || !found)
        return;
    // The lines are written: the module opens whether or not the list can be read again.
    XX_M_General::reloadList(m_gd, kind.errorName);
    openModule();
}

} // namespace Kivora
