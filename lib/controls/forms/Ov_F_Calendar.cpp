#include "controls/forms/Ov_F_Calendar.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_String.h"
#include "controls/forms/PopupSupport.h"
#include "platform/core/os/Clock.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Twips.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace OvControls {

using namespace Qt::StringLiterals;

namespace {

// The years offered around the current one.
constexpr int kYearsBefore = 6;
constexpr int kYearsAfter = 49;

QLocale localeOf(const QString &lang)
{
    return QLocale(lang.isEmpty() ? u"es"_s : lang);
}

} // namespace

Ov_F_Calendar::Ov_F_Calendar()
{
    setObjectName(u"Ov_F_Calendar"_s);
    setCaption(u"Calendario"_s);
    popups::makeDialog(this);
    m_frm = new Frm(this);
    m_close = new QTimer(this);
    m_close->setSingleShot(true);
    m_close->setInterval(kShowPickedMs);
    connect(m_close, &QTimer::timeout, this, [this] { m_frm->FormUnload(); });
    build();
}

Ov_F_Calendar::~Ov_F_Calendar() = default;

void Ov_F_Calendar::build()
{
    m_month = new QComboBox(this);
    m_month->setObjectName(u"cboMonth_SN"_s);
    m_month->setGeometry(twips::rect(90, 90, 2400, 330));
    m_year = new QComboBox(this);
    m_year->setObjectName(u"cboYear_SN"_s);
    m_year->setGeometry(twips::rect(2580, 90, 1500, 330));
    for (QComboBox *list : { m_month, m_year }) {
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->setMaxVisibleItems(12);
    }
    // A choice from the list, a search as the user types, or code: each turns the page.
    connect(m_month, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_calendar->setCurrentPage(m_calendar->yearShown(), index + 1);
    });
    connect(m_year, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        const int year = int(vb::Val(m_year->itemText(index)));
        m_calendar->setCurrentPage(year, m_calendar->monthShown());
    });

    auto *frame = new QGroupBox(this);
    frame->setObjectName(u"FrameCal"_s);
    frame->setGeometry(twips::rect(90, 510, 3990, 3180));
    m_calendar = new QCalendarWidget(frame);
    m_calendar->setObjectName(u"calendarControl"_s);
    // The lists above are its navigation.
    m_calendar->setNavigationBarVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::clicked, this,
        [this](const QDate &date) { dayPicked(date); });
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
        [this](int year, int month) { followPage(year, month); });
}

void Ov_F_Calendar::Form_Load()
{
    const Ov_M::State &s = Ov_M::state();
    m_calendar->setLocale(localeOf(s.sLang));

    const QDate today = platform::Clock::today();
    m_year->clear();
    for (int y = today.year() - kYearsBefore; y <= today.year() + kYearsAfter; ++y)
        m_year->addItem(u"%1"_s.arg(y, 4, 10, QChar(u'0')), y);
    m_year->setCurrentIndex(kYearsBefore);

    static const QString months[]
        = { u"enero"_s, u"febrero"_s, u"marzo"_s, u"abril"_s, u"mayo"_s, u"junio"_s, u"julio"_s,
              u"agosto"_s, u"septiembre"_s, u"octubre"_s, u"noviembre"_s, u"diciembre"_s };
    m_month->clear();
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(Ov_M_String::Str_ProperCase(Ov_M::Translate(months[m - 1])), m);
    m_month->setCurrentIndex(today.month() - 1);

    m_calendar->setSelectedDate(today);
    m_calendar->setCurrentPage(today.year(), today.month());
}

void Ov_F_Calendar::Setup(QWidget *oFormParent, QWidget *oControl, const QString &sTitle)
{
    Q_UNUSED(oFormParent)
    m_target = oControl;
    if (!sTitle.isEmpty())
        setCaption(sTitle);
}

QString Ov_F_Calendar::dateText(const QDate &date)
{
    const bool monthFirst = Ov_M::state().sLang.compare(u"en"_s, Qt::CaseInsensitive) == 0;
    return date.toString(monthFirst ? u"MM/dd/yyyy"_s : u"dd/MM/yyyy"_s);
}

void Ov_F_Calendar::dayPicked(const QDate &date)
{
    // One day per opening: the window is already on its way out.
    if (m_close->isActive())
        return;
    if (m_target) {
        const platform::Control c(m_target);
        const QString text = dateText(date);
        try {
            if (c.kind() == platform::ControlKind::TextBox) {
                c.setText(text);
                c.setSelStart(0);
                c.setSelLength(int(text.size()));
            } else {
                c.setValue(text);
            }
        } catch (const OvError &) {
            // A target without a value keeps what it had; the window closes all the same.
        }
    }
    // The wait runs on the window's own loop, after the click has been handled.
    m_close->start();
}

void Ov_F_Calendar::followPage(int year, int month)
{
    const QSignalBlocker monthQuiet(m_month);
    const QSignalBlocker yearQuiet(m_year);
    if (month >= 1 && month <= m_month->count())
        m_month->setCurrentIndex(month - 1);
    const int at = m_year->findData(year);
    if (at >= 0)
        m_year->setCurrentIndex(at);
}

} // namespace OvControls
