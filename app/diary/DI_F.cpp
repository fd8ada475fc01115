#include "DI_F.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "DI_F_Opcion.h"
#include "DI_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/calendar/DatePicker.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>

namespace Kivora {

using namespace Qt::StringLiterals;
namespace vb = platform::vb;
using platform::Control;

namespace {

const QString kBand = u"tbBasic"_s;
// The view tools, in the order the picker's change looks for a pressed one, with their days.
const struct
{
    const char16_t *tool;
    int days;
} kViewTools[] = {
    { u"bnDays1", 1 },
    { u"bnDays5", 5 },
    { u"bnDays7", 7 },
    { u"bnDays31", 31 },
};

} // namespace

DI_F::DI_F()
{
    setObjectName(u"DI_F"_s);
    setCaption(u"Dietario"_s);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWidth(9480);
    setHeight(6990);

    ab = new platform::Bar(this);
    ab->setObjectName(u"ab"_s);
    ab->addBand(kBand, platform::BandKind::Toolbar);
    auto tool = [this](const QString &name, const QString &caption) {
        return ab->addTool(kBand, name, caption, caption);
    };
    tool(u"bnHelp"_s, u"Ayuda"_s);
    tool(u"bnVideoTut"_s, u"Video-Tutorial"_s);
    ab->addSeparator(kBand);
    tool(u"bnLock"_s, u"Bloquear"_s).action()->setCheckable(true);
    tool(u"bnSettings"_s, u"Opciones"_s);
    tool(u"bnPrint"_s, u"Imprimir"_s);
    ab->addSeparator(kBand);
    tool(u"bnClientAppts"_s, u"Citas de Clientes"_s);
    ab->addSeparator(kBand);
    tool(u"bnNew"_s, u"Nuevo"_s);
    tool(u"bnDelete"_s, u"Eliminar"_s);
    ab->addSeparator(kBand);
    for (const auto &v : kViewTools) {
        const QString days = QString::number(v.days);
        tool(QString::fromUtf16(v.tool), days).action()->setCheckable(true);
    }
    // Tools the band does not show.
    for (const QString &hidden : { u"bnMultiShedule"_s, u"bnEdit"_s, u"bnRefresh"_s })
        ab->addTool(kBand, hidden, hidden == u"bnRefresh"_s ? u"Refrescar"_s : QString())
            .setVisible(false);
    connect(ab, &platform::Bar::ToolClick, this, &DI_F::ab_ToolClick);

    statusbar = XX_M_General::newStatusBar(this);

    Calendar_NN = new platform::Calendar(this);
    Calendar_NN->setObjectName(u"Calendar_NN"_s);
    Control(Calendar_NN).move(45, 480, 7170, 6195);

    DatePicker1_NA = new platform::DatePicker(this);
    DatePicker1_NA->setObjectName(u"DatePicker1_NA"_s);
    Control(DatePicker1_NA).move(7245, 440, 2205, 2655);

    frGrupo_NA = new QFrame(this);
    frGrupo_NA->setObjectName(u"frGrupo_NA"_s);
    frGrupo_NA->setFrameShape(QFrame::NoFrame);
    Control(frGrupo_NA).move(7370, 3240, 1995, 2955);
    lstGrupo_NN = new QListWidget(frGrupo_NA);
    lstGrupo_NN->setObjectName(u"lstGrupo_NN"_s);
    lstGrupo_NN->setProperty("Style", 1);
    lstGrupo_NN->setFrameShape(QFrame::NoFrame);
    {
        QPalette pal = lstGrupo_NN->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        lstGrupo_NN->setPalette(pal);
    }
    connect(lstGrupo_NN, &QListWidget::itemChanged, this,
        [this](QListWidgetItem *item) { lstGrupo_NN_ItemCheck(lstGrupo_NN->row(item)); });

    frCliente = new QFrame(this);
    frCliente->setObjectName(u"frCliente"_s);
    frCliente->setVisible(false);
    lblIdCliente = new QLabel(frCliente);
    lblIdCliente->setObjectName(u"lblIdCliente"_s);
    lblIdCliente->setProperty("Tag", u"nIdCliente"_s);
    txtNombreCliente_XX = new QLineEdit(frCliente);
    txtNombreCliente_XX->setObjectName(u"txtNombreCliente_XX"_s);
    txtNombreCliente_XX->setReadOnly(true);

    connect(Calendar_NN, &platform::Calendar::ViewChanged, this, &DI_F::viewChanged);
    connect(Calendar_NN, &platform::Calendar::DblClick, this, &DI_F::Calendar_NN_DblClick);
    connect(Calendar_NN, &platform::Calendar::MouseDown, this,
        [this](int, int, double, double) { hitInfo = Calendar_NN->HitTest(); });
    connect(Calendar_NN, &platform::Calendar::EventDeleted, this,
        [](const platform::CalendarEvent &e) { DI_M::delete_one_event(e); });
    connect(Calendar_NN, &platform::Calendar::EventChanged, this,
        [](const platform::CalendarEvent &e) { DI_M::modify_one_event(e); });
    connect(Calendar_NN, &platform::Calendar::BeforeEditOperation, this, &DI_F::beforeEditOperation,
        Qt::DirectConnection);
    connect(DatePicker1_NA, &platform::DatePicker::SelectionChanged, this, &DI_F::pickerChanged);

    m_frm = new OvControls::Frm(this);
    m_frm->setTimerInterval(0);
    m_frm->setF12Windows(false);
    connect(m_frm, &OvControls::Frm::evtAfterChild, this, [this](QString &sParam, bool &) {
        if (sParam == u"XX_F_Selector"_s)
            clientAppointmentsListAll();
    });
}

DI_F::~DI_F() = default;

DI_F *DI_F::instance()
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (auto *w = qobject_cast<DI_F *>(f))
            return w;
    }
    return nullptr;
}

platform::CalendarData &DI_F::pData()
{
    return Calendar_NN->dataProvider();
}

void DI_F::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        AA_M::State &s = AA_M::g();
        OvObjects::Ov_C_Universal &u = AA_M::oUniversal();
        const QString param = s.sModuleParam;
        s.nCurrentPatient = qint32(vb::Val(u.Str_SplitAndGet(param, u"|"_s, 0)));
        s.nCurrentClient = qint32(vb::Val(u.Str_SplitAndGet(param, u"|"_s, 1)));
        s.nCurrentEmployee = qint32(vb::Val(u.Str_SplitAndGet(param, u"|"_s, 2)));
        // Day and month names follow the user's language; the calendar's own words go
        // through the translation table.
        OvObjects::Ov_C_Ado &ado = AA_M::oAdo();
        Calendar_NN->setLanguage(ado.Lang());
        Calendar_NN->setTranslator(
            [](const QString &text) { return AA_M::oAdo().Translate(text); });
        settingsLoad();
        DatePicker1_NA->attachToCalendar(Calendar_NN);
        DatePicker1_NA->setTodayButtonText(XX_M_Message::messageText(54));
        setView(5);
        ab->tools(u"bnLock"_s).action()->setChecked(true);
        setSchedules();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F::Form_Load"_s);
    }
}

void DI_F::Form_Activate()
{
    try {
        if (m_frm->FormCurrentState() != OvControls::fcs_Activated) {
            XX_M_General::setFormSize(this, 100, 100);
            // No minimise or maximise box; the window keeps its sizing border.
            if (QMdiSubWindow *sub = subWindow()) {
                sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
                sub->show();
            }
        }
        if (fillGroups() == 0) {
            m_frm->Ctls_Enable(QString(), -1, false);
            ab->setEnabled(false);
            XX_M_Message::message(4, 44);
        }
        ListUpdate();
        AA_M::shell().loadingModule(this, false);
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F::Form_Activate"_s);
    }
}

void DI_F::setView(int nDays)
{
    switch (nDays) {
    case 1:
        Calendar_NN->setViewType(0);
        break;
    case 5:
        Calendar_NN->setViewType(1);
        break;
    case 7:
        Calendar_NN->setViewType(2);
        break;
    case 31:
        Calendar_NN->setViewType(3);
        break;
    default:
        break;
    }
    if (m_frm->FormCurrentState() == OvControls::fcs_Activated)
        DI_M::load_week_events();
}

bool DI_F::toolDown(const QString &tool) const
{
    QAction *a = ab->tools(tool).action();
    return a && a->isChecked();
}

void DI_F::pickerChanged()
{
    for (const auto &v : kViewTools) {
        if (toolDown(QString::fromUtf16(v.tool))) {
            setView(v.days);
            return;
        }
    }
}

void DI_F::pressViewTool(int viewType)
{
    for (int i = 0; i < 4; ++i)
        ab->tools(QString::fromUtf16(kViewTools[i].tool)).action()->setChecked(i == viewType);
}

void DI_F::viewChanged()
{
    pressViewTool(Calendar_NN->viewType());
}

void DI_F::lockToggle()
{
    // The tool has toggled itself already.
    if (!toolDown(u"bnLock"_s))
        XX_M_Message::message(2, 18);
}

void DI_F::beforeEditOperation(int kind, bool &cancel)
{
    const bool drag = kind == platform::EditDragMove || kind == platform::EditDragResize;
    if (drag && toolDown(u"bnLock"_s)) {
        cancel = true;
    } else if (drag) {
        cancel = !mayWrite();
    } else if (kind == platform::EditDelete) {
        cancel = !confirmDelete();
    }
}

void DI_F::ab_ToolClick(const QString &tool)
{
    try {
        if (tool == u"bnSettings"_s) {
            m_frm->FormChild(new DI_F_Opcion());
        } else if (tool == u"bnLock"_s) {
            lockToggle();
        } else if (tool == u"bnMultiShedule"_s) {
            setSchedules();
        } else if (tool == u"bnHelp"_s) {
            AA_M::oUniversal().App_HtmlHelp(u"Dietario.htm"_s);
        } else if (tool == u"bnVideoTut"_s) {
            XX_M_General::showVideoTutorial(u"di-1"_s);
        } else if (tool == u"bnPrint"_s) {
            printCalendar();
        } else if (tool == u"bnClientAppts"_s) {
            clientAppointmentsChooseClient();
        } else if (tool == u"bnNew"_s) {
            if (mayWrite()) {
                hitInfo = {};
                Calendar_NN_DblClick();
            }
        } else if (tool == u"bnEdit"_s) {
            mayWrite();
        } else if (tool == u"bnDelete"_s) {
            if (mayWrite()) {
                Calendar_NN->setFocus();
                Calendar_NN->DeleteSelectedEvent();
            }
        } else {
            for (const auto &v : kViewTools) {
                if (tool == QString::fromUtf16(v.tool)) {
                    setView(v.days);
                    // A click on the shown view's tool would have released it.
                    pressViewTool(Calendar_NN->viewType());
                }
            }
        }
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"DI_F::ab_ToolClick"_s, u"Tool="_s + tool);
    }
}

void DI_F::Form_Resize()
{
    // The picker and the group frame move sideways with the form manager's resizer; the
    // calendar and the list take the rest.
    const int pickerWidth = Control(DatePicker1_NA).width();
    const int pickerHeight = Control(DatePicker1_NA).height();
    const int calendarWidth = std::max(0, Width() - pickerWidth - 330);
    const int calendarHeight = std::max(0, Height() - 1550);
    Control(Calendar_NN)
        .move(
            Control(Calendar_NN).left(), Control(Calendar_NN).top(), calendarWidth, calendarHeight);
    Control frame(frGrupo_NA);
    frame.move(
        frame.left(), frame.top(), frame.width(), std::max(0, calendarHeight - pickerHeight));
    Control(lstGrupo_NN).move(-40, -20, frame.width() + 100, frame.height() + 250);
}

void DI_F::Form_Unload(int &)
{
    hitInfo = {};
    Calendar_NN->dataProvider().removeAllEvents();
    Calendar_NN->setResources({});
}

} // namespace Kivora
