#include "CN_F_THosp.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "CN_ConsultationHost.h"
#include "CN_F_THospDet.h"
#include "CN_M.h"
#include "XX_F_Viewer.h"
#include "XX_M_General.h"
#include "XX_M_Informes.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"
#include "kit/Fields.h"
#include "kit/ListGrid.h"
#include "kit/Toolbar.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/ovshared/Ov_M_Format.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/PaperForms.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace Fields = kit::Fields;
namespace vb = platform::vb;

namespace {

std::optional<QDate> dateOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const qint64 n = qint64(
        vb::Val(AA_M::oUniversal()
                    .Fmt_DateTime(OvObjects::Ov_M_Format::efd_Date_StrToNum, text.trimmed())
                    .toString()));
    const QDate d(int(n / 10000), int(n / 100 % 100), int(n % 100));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// The grid and the scroll bar its grid object set beside it, over the rectangle.
void placeGrid(platform::FlexGrid *grid, const QRect &r)
{
    auto *bar = grid->parentWidget() ? grid->parentWidget()->findChild<QScrollBar *>(
                    grid->objectName() + u"_scroll"_s, Qt::FindDirectChildrenOnly)
                                     : nullptr;
    if (!bar || !bar->isVisibleTo(grid->parentWidget())) {
        grid->setGeometry(r);
        return;
    }
    const int w = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grid->setGeometry(r.adjusted(0, 0, -w, 0));
    bar->setGeometry(r.right() - w + 1, r.top(), w, r.height());
}
} // namespace

CN_F_THosp::CN_F_THosp(ConsultationHost *list)
    : ConsultationPage(list, u"CN_F_THosp"_s, u"Hospitalización"_s, u"CN_F_THosp"_s, u"cnshosp"_s)
{
    tabGral->hide();
    // bnHelp, bnPrint, bnSave, bnInvoice, bnReceipt come from the shared bar.
    static const kit::Tool ownTools[] = {
        { .name = "bnPets", .caption = "Paciente", .separator = true, .module = "clientepaciente" },
        { .name = "bnVaccinations", .caption = "Vacunaciones", .module = "vacunacion" },
        { .name = "bnImagesVideos", .caption = "Imágenes y Videos", .module = "imagenvideo" },
    };
    kit::addTools(*ab, u"tbBasic"_s, ownTools);
    connect(
        ab, &platform::Bar::ToolClick, this, [this](const QString &tool) { extraToolClick(tool); });

    m_frFields = addFrame(this, 1, QString());
    auto *g = new QGridLayout(m_frFields);
    txtHospIngreso_LD = Fields::box(m_frFields, u"txtHospIngreso_LD"_s, u"dIngreso"_s);
    txtHospEgreso_LD = Fields::box(m_frFields, u"txtHospEgreso_LD"_s, u"dEgreso"_s);
    for (QLineEdit *box : { txtHospIngreso_LD, txtHospEgreso_LD }) {
        connect(box, &QLineEdit::editingFinished, this, [this] {
            try {
                setDays();
            } catch (const OvError &e) {
                XX_M_General::errorReportAndEnd(e, u"CN_F_THosp::setDays"_s);
            }
        });
    }
    lblDiasHospitalizado_NU = new QLabel(m_frFields);
    lblDiasHospitalizado_NU->setObjectName(u"lblDiasHospitalizado_NU"_s);
    lblDiasHospitalizado_NU->setAlignment(Qt::AlignCenter);
    ckActivo_TX = Fields::check(m_frFields, u"ckActivo_TX"_s, u"bDadoAlta"_s);
    ckActivo_TX->setText(u"Dado de alta"_s);
    txtUbicacion_TX = Fields::box(m_frFields, u"txtUbicacion_TX"_s, u"sUbicacion"_s);
    txtUbicacion_TX->setMaxLength(250);
    cboEstado_TX = Fields::combo(m_frFields, u"cboEstado_TX"_s, u"sEstado"_s, true);
    cboEmpleado_TX = Fields::combo(m_frFields, u"cboEmpleado_TX"_s, u"nIdEmpleado"_s, false);
    txtObservaciones_TX = Fields::memo(m_frFields, u"txtObservaciones_TX"_s, u"sObservaciones"_s);
    txtConclusiones_TX = Fields::memo(m_frFields, u"txtConclusiones_TX"_s, u"sConclusiones"_s);
    g->addWidget(new QLabel(u" Entre Fechas"_s), 0, 0);
    g->addWidget(txtHospIngreso_LD, 0, 1);
    g->addWidget(txtHospEgreso_LD, 0, 2);
    g->addWidget(lblDiasHospitalizado_NU, 0, 3);
    g->addWidget(ckActivo_TX, 0, 4);
    g->addWidget(new QLabel(u" Ubicación"_s), 1, 0);
    g->addWidget(txtUbicacion_TX, 1, 1, 1, 4);
    g->addWidget(new QLabel(u" Estado"_s), 2, 0);
    g->addWidget(cboEstado_TX, 2, 1, 1, 2);
    g->addWidget(new QLabel(u" Atendido por"_s), 2, 3);
    g->addWidget(cboEmpleado_TX, 2, 4);
    g->addWidget(new QLabel(u" Observaciones"_s), 3, 0);
    g->addWidget(txtObservaciones_TX, 3, 1, 1, 4);
    g->addWidget(new QLabel(u" Conclusiones"_s), 4, 0);
    g->addWidget(txtConclusiones_TX, 4, 1, 1, 4);

    m_frList = addFrame(this, 0, QString());
    gridHospitalizacion = new platform::FlexGrid(m_frList);
    gridHospitalizacion->setObjectName(u"gridHospitalizacion"_s);
    static const kit::Tool tools[] = {
        { "bnRefresh", "Refrescar" },
        { "bnOptions", "Opciones de despliegue" },
        { "bnList", "Listado para impresión" },
        { "bnConsult", "Consulta", nullptr, {}, true },
        { "bnEdit", "Modificación" },
        { "bnNew", "Nuevo" },
        { "bnDelete", "Eliminar" },
        { "bnLeft", "Moverse hacia la Izquierda", nullptr, {}, true },
        { "bnRight", "Moverse hacia la Derecha" },
        { "bnDown", "Moverse hacia abajo" },
        { "bnUp", "Moverse hacia arriba" },
    };
    abGrid = kit::toolbar(m_frList, u"abGrid"_s, u"tbGrid"_s, tools,
        std::bind_front(&CN_F_THosp::abGrid_ToolClick, this), u"Tabla"_s);
    abGrid->tools(u"bnNew"_s).setDescription(u"Alta"_s);
    abGrid->tools(u"bnDelete"_s).setDescription(u"Baja"_s);
}

CN_F_THosp::~CN_F_THosp() = default;

void CN_F_THosp::resizeEvent(QResizeEvent *event)
{
    ConsultationPage::resizeEvent(event);
    layoutPage();
}

void CN_F_THosp::layoutPage()
{
    if (!m_frFields || !m_frList)
        return;
    const QRect r = contentsRect().adjusted(4, 4, -4, -4);
    const int fieldsHeight = std::min(r.height() / 2, 300);
    m_frFields->setGeometry(r.left(), r.top(), r.width(), fieldsHeight);
    m_frList->setGeometry(
        r.left(), r.top() + fieldsHeight + 4, r.width(), r.height() - fieldsHeight - 4);
    placeGrid(gridHospitalizacion, m_frList->contentsRect().adjusted(4, 4, -4, -4));
}

void CN_F_THosp::fillValueLists()
{
    OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
    ado.FillControl2(cboEmpleado_TX,
        u"SELECT nIdEmpleado,sEmpleado FROM empleado WHERE bActivo=1"_s, u"sEmpleado"_s,
        u"nIdEmpleado"_s, false, false, {}, false, false);
    ado.FillControl(cboEstado_TX, u"SELECT DISTINCT sEstado FROM cnsHosp ORDER BY sEstado"_s);
    OvControls::Ov_M_Form::Ctl_LimitToColumns(this, ado, u"cnshosp"_s);
    for (QComboBox *cb : { cboEmpleado_TX, cboEstado_TX }) {
        cb->setCurrentIndex(-1);
        if (cb->isEditable())
            cb->setEditText({});
    }
}

void CN_F_THosp::Form_Load()
{
    try {
        gd.setup(gridHospitalizacion, this,
            { .buildSql = std::bind_front(&CN_F_THosp::gd_evtBuildSQL, this),
                .recOperation = std::bind_front(&CN_F_THosp::gd_evtRecOperation, this) },
            { .types = u"nlhtt"_s, .widths = u"0,11,6,33,50"_s });
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_THosp::Form_Load"_s);
        return;
    }
    ConsultationPage::Form_Load();
    // On a page that may not write, Space and a double click consult an entry.
    gd->setPrioritizeEdition(editable());
    try {
        setDays();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_THosp::setDays"_s);
    }
    layoutPage();
}

void CN_F_THosp::Form_Activate()
{
    const bool first = frm()->FormCurrentState() != OvControls::fcs_Activated;
    if (first) {
        try {
            if (CN_M::current().nCurrentConsultation == 0)
                txtHospIngreso_LD->setText(AA_M::oUniversal().Time_Today(false));
            gd->SendData_Db_To_Grid();
            setDays();
        } catch (const OvError &e) {
            XX_M_General::errorReportAndEnd(e, u"CN_F_THosp::Form_Activate"_s);
            return;
        }
    }
    ConsultationPage::Form_Activate();
}

void CN_F_THosp::Form_Unload(int &Cancel)
{
    gd.reset();
    ConsultationPage::Form_Unload(Cancel);
}

QWidget *CN_F_THosp::firstFieldOfTab(int) const
{
    return txtHospIngreso_LD;
}

void CN_F_THosp::printReport(qint32 nIdConsulta)
{
    XX_M_Informes::CnsHosp(nIdConsulta);
}

bool CN_F_THosp::beforeSave()
{
    return frm()->DataRequired(true);
}

void CN_F_THosp::afterSave(bool bInserted)
{
    if (bInserted && gd)
        gd->SendData_Db_To_Grid();
}

std::optional<int> CN_F_THosp::stayDays(const QString &sIngreso, const QString &sEgreso)
{
    const std::optional<QDate> in = dateOf(sIngreso);
    const std::optional<QDate> out = dateOf(sEgreso);
    if (!in || !out)
        return std::nullopt;
    return int(in->daysTo(*out)) + 1;
}

void CN_F_THosp::setDays()
{
    const std::optional<int> days = stayDays(txtHospIngreso_LD->text(), txtHospEgreso_LD->text());
    if (!days) {
        lblDiasHospitalizado_NU->clear();
        return;
    }
    lblDiasHospitalizado_NU->setText(
        QString::number(*days) + u" "_s + AA_M::oAdo().Translate(u"día/s"_s));
}

void CN_F_THosp::gd_evtBuildSQL(QString &RV_sSQL, QString &, QVariantList &RV_vValues)
{
    try {
        RV_sSQL = u"SELECT cnshospitem.nIdCnsHospItem AS [Id], "_s
            + u" cnshospitem.dEstadia AS [Fecha], "_s + u" cnshospitem.hEstadia AS [Hora], "_s
            + u" cnshospitem.sPauta AS [Pauta], "_s
            + u" cnshospitem.sObservaciones AS [Observaciones] "_s + u" FROM cnshospitem "_s
            + u" WHERE cnshospitem.nIdConsulta=?"_s + u" ORDER BY dEstadia,hEstadia desc"_s;
        RV_vValues = { CN_M::current().nCurrentConsultation };
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"CN_F_THosp::gd_evtBuildSQL"_s);
    }
}

bool CN_F_THosp::consultationSaved()
{
    if (CN_M::current().nCurrentConsultation != 0)
        return true;
    XX_M_Message::message(1, 98);
    return false;
}

bool CN_F_THosp::locked() const
{
    return !cboEstado_TX->isEnabled() && AA_M::g().bConsultasInalterables;
}

void CN_F_THosp::openEntry()
{
    frm()->FormChild(new CN_F_THospDet(gd));
}

void CN_F_THosp::gd_evtRecOperation(int op, bool &RV_bSuccess)
{
    try {
        if (frm()->nUserPermission == OvControls::up_readonly && op != OvControls::rop_Consult) {
            XX_M_Message::message(4, 110);
            return;
        }
        if (!consultationSaved())
            return;
        switch (op) {
        case OvControls::rop_Insert:
        case OvControls::rop_Edit:
            if (locked()) {
                XX_M_Message::message(4, 145);
                return;
            }
            openEntry();
            RV_bSuccess = true;
            break;
        case OvControls::rop_Consult:
            openEntry();
            RV_bSuccess = true;
            break;
        case OvControls::rop_Delete: {
            const qint32 id = gd->nId(OvControls::rp_Current);
            if (id <= 0)
                return;
            if (locked()) {
                XX_M_Message::message(4, 145);
                return;
            }
            if (!XX_M_Message::message(6, 144).toBool())
                return;
            AA_M::oAdo().Execute(
                u"DELETE FROM cnshospitem WHERE nIdCnsHospItem=?"_s, QVariantList { id });
            RV_bSuccess = true;
            break;
        }
        default:
            break;
        }
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"CN_F_THosp::gd_evtRecOperation"_s);
        RV_bSuccess = false;
    }
}

void CN_F_THosp::extraToolClick(const QString &tool)
{
    // The patient of the consultation, never the list's current row: after a new
    // consultation that row is the empty insertion row.
    const QString p = QString::number(AA_M::g().nCurrentPatient);
    if (tool == u"bnPets"_s) {
        if (consultationSaved())
            XX_M_Module::ShellMod(u"clientepaciente"_s, p);
    } else if (tool == u"bnVaccinations"_s) {
        if (consultationSaved())
            XX_M_Module::ShellMod(u"vacunacion"_s, p);
    } else if (tool == u"bnImagesVideos"_s) {
        if (consultationSaved())
            XX_M_Module::ShellMod(u"imagenvideo"_s,
                p + u"|"_s + QString::number(CN_M::current().nCurrentConsultation));
    }
}

void CN_F_THosp::abGrid_ToolClick(const QString &tool)
{
    try {
        if (tool == u"bnRefresh"_s) {
            gd->DoAction(OvControls::ga_refresh);
        } else if (tool == u"bnOptions"_s) {
            gd->DoAction(OvControls::ga_options);
        } else if (tool == u"bnList"_s) {
            const AA_M::State &s = AA_M::g();
            QString title = u"Hospitalización"_s;
            gd->SendData_Grid_To_VsPrinter(XX_F_Viewer::vp(),
                platform::printing::currentPrinterName(), title,
                s.sNombreSucursal + u" ("_s + QString::number(s.nIdSucursal) + u")"_s, {}, {},
                false, false, false, u"Arial"_s, 8, u"1"_s, 10000, 4);
        } else if (tool == u"bnConsult"_s) {
            if (consultationSaved())
                gd->DoAction(OvControls::ga_consult);
        } else if (tool == u"bnEdit"_s) {
            if (consultationSaved())
                gd->DoAction(OvControls::ga_edit);
        } else if (tool == u"bnNew"_s) {
            if (consultationSaved())
                gd->DoAction(OvControls::ga_add);
        } else if (tool == u"bnDelete"_s) {
            if (consultationSaved())
                gd->DoAction(OvControls::ga_delete);
        } else if (tool == u"bnLeft"_s) {
            gd->DoAction(OvControls::ga_scrollleft);
        } else if (tool == u"bnRight"_s) {
            gd->DoAction(OvControls::ga_scrollright);
        } else if (tool == u"bnUp"_s) {
            gd->DoAction(OvControls::ga_scrollup);
        } else if (tool == u"bnDown"_s) {
            gd->DoAction(OvControls::ga_scrolldown);
        } else if (tool == u"bnHelp"_s) {
            AA_M::oUniversal().App_HtmlHelp(u"Consulta.htm"_s);
        }
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"CN_F_THosp::abGrid_ToolClick"_s);
    }
}

} // namespace Kivora
