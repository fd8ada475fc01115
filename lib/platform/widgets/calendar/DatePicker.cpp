#include "platform/widgets/calendar/DatePicker.h"

#include "platform/core/vb/OvError.h"
#include "platform/widgets/calendar/Calendar.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include <utility>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

// Sets a flag for the life of a scope, so that changes made by code are told from the user's.
class ByCode final
{
public:
    explicit ByCode(bool &flag)
        : m_flag(flag)
        , m_was(std::exchange(flag, true))
    { }
    ~ByCode() { m_flag = m_was; }
    ByCode(const ByCode &) = delete;
    ByCode &operator=(const ByCode &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

} // namespace

DatePicker::DatePicker(QWidget *parent)
    : QWidget(parent)
    , m_month(new QCalendarWidget(this))
    , m_today(new QPushButton(u"Hoy"_s, this))
    , m_picked(QDate::currentDate())
{
    // The control model knows it by this name.
    setProperty("TypeName", u"DatePicker"_s);
    m_month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The picker is narrow: one letter a day, as month calendars print them.
    m_month->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_month->setSelectedDate(m_picked);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(m_month, 1);
    box->addWidget(m_today);
    connect(m_month, &QCalendarWidget::selectionChanged, this, [this] {
        if (!m_byCode)
            pick(m_month->selectedDate());
    });
    connect(m_today, &QPushButton::clicked, this, [this] { pick(QDate::currentDate()); });
}

DatePicker::~DatePicker() = default;

void DatePicker::attachToCalendar(Calendar *calendar)
{
    if (m_calendar) {
        disconnect(m_calendar, nullptr, this, nullptr);
        m_calendar->removeEventFilter(this);
    }
    m_calendar = calendar;
    if (calendar) {
        connect(calendar, &Calendar::ViewChanged, this, &DatePicker::refresh);
        // A language set later comes as the calendar's change of locale.
        calendar->installEventFilter(this);
        m_picked = calendar->displayDate();
    }
    refresh();
}

QString DatePicker::todayButtonText() const
{
    return m_today->text();
}

void DatePicker::setTodayButtonText(const QString &text)
{
    m_today->setText(text);
}

void DatePicker::setSelectedDate(const QDate &date)
{
    if (!date.isValid())
        Err::raise(380, u"Invalid property value"_s, u"DatePicker"_s);
    showRange(date);
}

void DatePicker::pick(const QDate &date)
{
    showRange(date);
    emit SelectionChanged();
}

void DatePicker::showRange(const QDate &date)
{
    m_picked = date;
    if (m_calendar) {
        const ByCode byCode(m_byCode);
        m_calendar->setDisplayDate(date);
    }
    refresh();
}

QList<QDate> DatePicker::selectedDays() const
{
    return m_calendar ? m_calendar->shownDays() : QList<QDate> { m_picked };
}

QDate DatePicker::selectionBegin() const
{
    return selectedDays().constFirst();
}

QDate DatePicker::selectionEnd() const
{
    return selectedDays().constLast();
}

void DatePicker::refresh()
{
    const ByCode byCode(m_byCode);
    if (m_calendar) {
        m_month->setLocale(m_calendar->locale());
        const int first = m_calendar->firstDayOfTheWeek();
        m_month->setFirstDayOfWeek(Qt::DayOfWeek(first == 1 ? 7 : first - 1));
        m_picked = m_calendar->displayDate();
    }
    if (m_month->selectedDate() != m_picked)
        m_month->setSelectedDate(m_picked);
    // The whole range in the highlight's colour, the picked day as the month's own selection.
    m_month->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat range;
    range.setBackground(palette().highlight().color().lighter(170));
    for (const QDate &day : selectedDays())
        m_month->setDateTextFormat(day, range);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a calendar being destroyed still sends events, and comparing it to the
    // guarded pointer would cast an object that is no longer a Calendar.
    if (event->type() == QEvent::LocaleChange && watched == m_calendar)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void DatePicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

} // namespace platform
