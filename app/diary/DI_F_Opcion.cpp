#include "DI_F_Opcion.h"

#include "AA_M.h"
#include "AA_Shell.h"
#include "DI_F.h"
#include "DI_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "controls/forms/Frm.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/calendar/Calendar.h"
#include "platform/widgets/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include <optional>

namespace Kivora {

using namespace Qt::StringLiterals;
using platform::Control;

namespace {

// The days in the order of the check boxes: caption, mask bit, day number, list message.
const struct
{
    const char16_t *caption;
    int bit;
    int number;
    int message;
} kDays[] = {
    { u"Domingo", 1, 1, 53 },
    { u"Lunes", 2, 2, 47 },
    { u"Martes", 4, 3, 48 },
    { u"Miércoles", 8, 4, 49 },
    { u"Jueves", 16, 5, 50 },
    { u"Viernes", 32, 6, 51 },
    { u"Sábado", 64, 7, 52 },
};

// A box's time of day: "hh:mm", also with seconds or a one-digit hour.
std::optional<QTime> timeOf(const QLineEdit *box)
{
    const QString t = box->text().trimmed();
    for (const QString &format : { u"H:mm"_s, u"H:mm:ss"_s }) {
        const QTime time = QTime::fromString(t, format);
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

platform::Calendar *diaryCalendar()
{
    DI_F *w = DI_F::instance();
    return w ? w->Calendar_NN : nullptr;
}

} // namespace

DI_F_Opcion::DI_F_Opcion()
{
    setObjectName(u"DI_F_Opcion"_s);
    setCaption(u"Opciones"_s);
    setBorderStyle(3);
    setMDIChild(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWidth(4300);
    setHeight(4300);

    // A small dialog of the form manager: 4300 twips square, the button across the bottom.
    tabGral = new QTabWidget(this);
    tabGral->setObjectName(u"tabGral"_s);
    Control(tabGral).move(0, 0, 4230, 3420);
    fr1 = new QFrame;
    fr1->setObjectName(u"fr1"_s);
    fr2 = new QFrame;
    fr2->setObjectName(u"fr2"_s);
    tabGral->addTab(fr1, u"Semana Laboral"_s);
    tabGral->addTab(fr2, u"Impresión"_s);

    auto label = [](QWidget *parent, const QString &caption, int left, int top, int width) {
        auto *l = new QLabel(caption, parent);
        Control(l).move(left, top, width, 285);
        return l;
    };
    auto timeBox
        = [&](QWidget *parent, const QString &name, const QString &caption, int left, int top) {
              label(parent, caption, left, top + 30, 840);
              auto *tx = new QLineEdit(parent);
              tx->setObjectName(name);
              tx->setMaxLength(8);
              Control(tx).move(left + 840, top, 780, 315);
              return tx;
          };
    txtInicio_HR = timeBox(fr1, u"txtInicio_HR"_s, u" Inicio"_s, 60, 120);
    txtFin_HR = timeBox(fr1, u"txtFin_HR"_s, u" Fin"_s, 60, 500);
    txtMin_HR = timeBox(fr1, u"txtMin_HR"_s, u" Mínimo"_s, 60, 880);
    txtMax_HR = timeBox(fr1, u"txtMax_HR"_s, u" Máximo"_s, 60, 1260);
    label(fr1, u" Escala"_s, 1860, 150, 900);
    cmbTimeScale_TX = new QComboBox(fr1);
    cmbTimeScale_TX->setObjectName(u"cmbTimeScale_TX"_s);
    Control(cmbTimeScale_TX).move(2760, 120, 1320, 315);
    label(fr1, u" Primer día de la semana"_s, 1860, 530, 2220);
    cmbFirstDayOfWeek_TX = new QComboBox(fr1);
    cmbFirstDayOfWeek_TX->setObjectName(u"cmbFirstDayOfWeek_TX"_s);
    Control(cmbFirstDayOfWeek_TX).move(1860, 850, 2220, 315);
    for (int i = 0; i < 7; ++i) {
        auto *ck = new QCheckBox(QString::fromUtf16(kDays[i].caption), fr1);
        ck->setObjectName(u"chkWorkDay"_s);
        ck->setProperty(platform::kIndexProperty, i);
        const int column = i < 4 ? 0 : 1;
        const int row = i < 4 ? i : i - 4;
        Control(ck).move(60 + column * 1800, 1740 + row * 285, 1740, 285);
        chkWorkDay << ck;
    }

    txtImpresionInicio_HR = timeBox(fr2, u"txtImpresionInicio_HR"_s, u" Inicio"_s, 60, 120);
    txtImpresionFin_HR = timeBox(fr2, u"txtImpresionFin_HR"_s, u" Fin"_s, 60, 500);
    chkLandscape = new QCheckBox(u"Horizontal"_s, fr2);
    chkLandscape->setObjectName(u"chkLandscape"_s);
    Control(chkLandscape).move(60, 960, 2400, 285);

    cmdOK = new QPushButton(u"Aceptar"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    Control(cmdOK).move(0, 3470, 4230, 390);
    connect(cmdOK, &QPushButton::clicked, this, &DI_F_Opcion::cmdOK_Click);

    m_frm = new OvControls::Frm(this);
    m_frm->setTimerInterval(0);
}

DI_F_Opcion::~DI_F_Opcion() = default;

void DI_F_Opcion::Form_Load()
{
    try {
        AA_M::shell().loadingModule(this, true);
        m_frm->setStartupPosition(OvControls::sp_centerrelative);
        const platform::Calendar *c = diaryCalendar();
        if (!c)
            return;
        for (int n : { 5, 6, 10, 15, 30, 60 })
            AddTimeScale(n);
        for (int i = 0; i < 7; ++i)
            AddCalendarDay(
                i, kDays[i].bit, XX_M_Message::messageText(kDays[i].message), kDays[i].number);
        auto show = [](QLineEdit *box, const QTime &t) {
            box->setText(t.isValid() ? DI_M::time_part(t.toString(u"H:mm:ss"_s)) : QString());
        };
        show(txtInicio_HR, c->workDayStartTime());
        show(txtFin_HR, c->workDayEndTime());
        show(txtMin_HR, c->timeScaleMinTime());
        show(txtMax_HR, c->timeScaleMaxTime());
        // Print hours not set yet show empty: the print takes the working day then.
        show(txtImpresionInicio_HR, c->printStartTime());
        show(txtImpresionFin_HR, c->printEndTime());
        chkLandscape->setChecked(c->printLandscape());
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F_Opcion::Form_Load"_s);
    }
}

void DI_F_Opcion::Form_Activate()
{
    if (QMdiSubWindow *sub = subWindow(); sub && !m_borderFixed) {
        // A fixed dialog: no minimise or maximise box, no resizing.
        m_borderFixed = true;
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        sub->setFixedSize(sub->size());
        sub->show();
    }
    AA_M::shell().loadingModule(this, false);
}

void DI_F_Opcion::AddTimeScale(int nMinutes)
{
    Control list(cmbTimeScale_TX);
    list.addItem(QString::number(nMinutes) + u" '"_s);
    list.setItemData(list.newIndex(), nMinutes);
    const platform::Calendar *c = diaryCalendar();
    if (c && c->timeScale() == nMinutes)
        list.setListIndex(list.newIndex());
}

void DI_F_Opcion::AddCalendarDay(int nIndex, int nDayBit, const QString &sCaption, int nDayNumber)
{
    const platform::Calendar *c = diaryCalendar();
    if (!c)
        return;
    chkWorkDay.at(nIndex)->setChecked((c->workWeekMask() & nDayBit) != 0);
    Control list(cmbFirstDayOfWeek_TX);
    list.addItem(sCaption);
    if (c->firstDayOfTheWeek() == nDayNumber)
        list.setListIndex(list.newIndex());
}

void DI_F_Opcion::ApplyCalendarDay(int nIndex, int nDayBit, int nDayNumber)
{
    platform::Calendar *c = diaryCalendar();
    if (chkWorkDay.at(nIndex)->isChecked())
        m_mask |= nDayBit;
    if (c && cmbFirstDayOfWeek_TX->currentIndex() == nIndex)
        c->setFirstDayOfTheWeek(nDayNumber);
}

void DI_F_Opcion::refuse(QLineEdit *box)
{
    XX_M_Message::message(4, 191);
    // The box may lie on the other tab.
    tabGral->setCurrentWidget(box->parentWidget());
    m_frm->Focus(box, true);
}

bool DI_F_Opcion::checkBoxes()
{
    for (QLineEdit *box : { txtInicio_HR, txtFin_HR, txtMin_HR, txtMax_HR }) {
        if (!timeOf(box)) {
            refuse(box);
            return false;
        }
    }
    if (*timeOf(txtFin_HR) < *timeOf(txtInicio_HR)) {
        refuse(txtFin_HR);
        return false;
    }
    if (*timeOf(txtMax_HR) <= *timeOf(txtMin_HR)) {
        refuse(txtMax_HR);
        return false;
    }
    // The print hours may both stay empty: then none is set.
    const bool noPrintHours = txtImpresionInicio_HR->text().trimmed().isEmpty()
        && txtImpresionFin_HR->text().trimmed().isEmpty();
    if (!noPrintHours) {
        for (QLineEdit *box : { txtImpresionInicio_HR, txtImpresionFin_HR }) {
            if (!timeOf(box)) {
                refuse(box);
                return false;
            }
        }
        if (*timeOf(txtImpresionFin_HR) <= *timeOf(txtImpresionInicio_HR)) {
            refuse(txtImpresionFin_HR);
            return false;
        }
    }
    return true;
}

void DI_F_Opcion::cmdOK_Click()
{
    try {
        DI_F *w = DI_F::instance();
        if (!w || !checkBoxes())
            return;
        platform::Calendar &c = *w->Calendar_NN;
        const int view = c.viewType();
        m_mask = 0;
        for (int i = 0; i < 7; ++i)
            ApplyCalendarDay(i, kDays[i].bit, kDays[i].number);
        c.setWorkWeekMask(m_mask);
        if (cmbTimeScale_TX->currentIndex() >= 0)
            c.setTimeScale(Control(cmbTimeScale_TX).itemData(cmbTimeScale_TX->currentIndex()));
        c.setWorkDayStartTime(*timeOf(txtInicio_HR));
        c.setWorkDayEndTime(*timeOf(txtFin_HR));
        c.setTimeScaleMinTime(*timeOf(txtMin_HR));
        c.setTimeScaleMaxTime(*timeOf(txtMax_HR));
        c.setPrintStartTime(timeOf(txtImpresionInicio_HR).value_or(QTime()));
        c.setPrintEndTime(timeOf(txtImpresionFin_HR).value_or(QTime()));
        c.setPrintLandscape(chkLandscape->isChecked());
        c.setViewType(view);
        w->settingsSave();
        c.RedrawControl();
        m_frm->FormUnload();
    } catch (const OvError &e) {
        XX_M_General::errorReportAndEnd(e, u"DI_F_Opcion::cmdOK_Click"_s);
    }
}

} // namespace Kivora
