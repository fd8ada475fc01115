// The consultations list's statement: the filters' conditions, the two width sets, and the
// loads that keep the list empty until a criterion is given.
#include "CN_F.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_M.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace {

const QString kWidthsNoPatient = u"0,5,11,6,0,0,12,0,25,14,27"_s;
const QString kWidthsPatient = u"0,5,11,6,20,0,0,0,0,14,44"_s;

qint32 dateOf(const QLineEdit *box)
{
    if (box->text().trimmed().isEmpty())
        return 0;
    const QVariant v = AA_M::oUniversal().Fmt_DateTime(
        OvObjects::Ov_M_Format::efd_Date_StrToNum, box->text().trimmed());
    return qint32(vb::Val(v.toString()));
}

} // namespace

qint32 CN_F::numberOf(const QString &text)
{
    const double v = vb::Val(text.trimmed());
    return v >= 1 && v <= 2147483647.0 ? qint32(v) : 0;
}

QString CN_F::widths(bool patientChosen)
{
    return patientChosen ? kWidthsPatient : kWidthsNoPatient;
}

OvObjects::SqlWhere CN_F::filterConditions() const
{
    OvObjects::SqlWhere w;
    if (const qint32 idc = numberOf(lblIdCliente->text()))
        w.add(u"paciente.nIdCliente=?"_s, QVariantList { idc });
    if (const qint32 idp = numberOf(lblIdPaciente->text()))
        w.add(u"consulta.nIdPaciente=?"_s, QVariantList { idp });
    if (!cboTipo_TX->currentText().isEmpty() && cboTipo_TX->currentIndex() > 0)
        w.add(u"consulta.nIdTipoConsulta=?"_s,
            QVariantList { cboTipo_TX->itemData(cboTipo_TX->currentIndex()).toInt() });
    if (const qint32 from = dateOf(txtDesde_LD))
        w.add(u"consulta.dConsulta >= ?"_s, QVariantList { from });
    if (const qint32 to = dateOf(txtHasta_LD))
        w.add(u"consulta.dConsulta <= ?"_s, QVariantList { to });
    if (!cboEmpleado_SN->currentText().isEmpty()) {
        const qint32 employee = qint32(vb::Val(
            m_frm->CBoxProperty_Get(cboEmpleado_SN, OvControls::nCboGetItemData).toString()));
        w.add(u"consulta.nIdEmpleado=?"_s, QVariantList { employee });
    }
    if (!txtObservaciones_TX->text().isEmpty()) {
        QString text = txtObservaciones_TX->text();
        w.add(
            u"consulta.sObservaciones LIKE ?"_s, QVariantList { XX_M_General::likePattern(text) });
    }
    return w;
}

QString CN_F::statement(const OvObjects::SqlWhere &where)
{
    return u"SELECT "
           u" consulta.nIdConsulta AS [Id]"
           u",consulta.nIdSucursal AS [Suc]"
           u",consulta.dConsulta AS [Fecha]"
           u",consulta.hConsulta AS [Hora]"
           u",empleado.sEmpleado AS [Empleado]"
           u",paciente.nIdPaciente AS [Idp]"
           u",paciente.sPaciente AS [Paciente]"
           u",paciente.nIdCliente AS [Idc]"
           u",cliente.sCliente AS [Cliente]"
           u",tipoconsulta.sTipoConsulta AS [Tipo]"
           u",consulta.sObservaciones AS [Observaciones]"
           u" FROM ((((consulta "
           u" LEFT JOIN empleado ON consulta.nIdEmpleado=empleado.nIdEmpleado)"
           u" LEFT JOIN paciente ON consulta.nIdPaciente=paciente.nIdPaciente)"
           u" LEFT JOIN cliente ON cliente.nIdCliente=paciente.nIdCliente)"
           u" LEFT JOIN tipoconsulta ON tipoconsulta.nIdTipoConsulta=consulta.nIdTipoConsulta)"_s
        + where.clause() + u" ORDER BY nIdConsulta DESC"_s;
}

void CN_F::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    try {
        OvObjects::SqlWhere where = filterConditions();
        // The set changes with the patient box; a layout the user saved still comes first.
        const QString set = widths(numberOf(lblIdPaciente->text()) > 0);
        if (set != m_widths) {
            m_widths = set;
            gd->ColsWidthPercent_Define(set);
        }
        if (m_forceEmpty)
            where = OvObjects::SqlWhere(u"false"_s);
        RV_sSQL = statement(where);
        RV_vValues = where.values();
    } catch (const OvError &e) {
        // The load that asked reports it and keeps the window.
        OvObjects::Ov_M::Err_Raise(e, u"CN_F::gd_evtBuildSQL"_s, {});
    }
}

void CN_F::gd_evtCancelDisplay(bool &RV_bCancel)
{
    if (AA_M::g().bListarAlInicio || m_frm->FormCurrentState() != OvControls::fcs_Activated)
        return;
    // The employee and the observations alone are no criterion.
    for (const QString &t :
        { txtNombreCliente_XX->text().trimmed(), txtNombrePaciente_XX->text().trimmed(),
            txtDesde_LD->text(), txtHasta_LD->text(), cboTipo_TX->currentText() }) {
        if (!t.isEmpty())
            return;
    }
    XX_M_Message::message(4, 38);
    RV_bCancel = true;
}

void CN_F::forceEmptyList()
{
    if (!gd)
        return;
    m_forceEmpty = true;
    gd->SendData_Db_To_Grid_Direct();
    m_forceEmpty = false;
}

void CN_F::loadOrEmpty(bool emptyWhenNoCriterion)
{
    if (!gd)
        return;
    if (AA_M::g().bListarAlInicio) {
        gd->SendData_Db_To_Grid();
        return;
    }
    if (emptyWhenNoCriterion)
        forceEmptyList();
    else
        gd->SendData_Db_To_Grid_Direct();
}

void CN_F::reload()
{
    XX_M_General::reloadList(gd, u"CN_F::reload"_s);
}

qint32 CN_F::cellId(const QString &column)
{
    if (!gd || gd->EmptyGrid())
        return 0;
    return numberOf(gd->CellText(column));
}

qint32 CN_F::chosenId(const QLabel *label, const QString &column)
{
    const qint32 id = numberOf(label->text());
    return id > 0 ? id : cellId(column);
}

} // namespace Kivora
