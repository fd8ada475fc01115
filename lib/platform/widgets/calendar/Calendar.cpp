// The calendar's settings, its days and columns, the layout it keeps, hit tests and the
// places things are drawn.
#include "platform/widgets/calendar/Calendar.h"

#include "platform/core/vb/OvError.h"

#include <QLocale>
#include <QScrollBar>

#include <algorithm>

namespace platform {

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void refuse(const QString &what)
{
    Err::raise(380, u"Invalid property value: "_s + what, u"Calendar"_s);
}

QTime checkedTime(const QTime &time, const QString &what)
{
    if (!time.isValid())
        refuse(what);
    return time;
}

int minuteOf(const QTime &time)
{
    return time.hour() * 60 + time.minute();
}

} // namespace

Calendar::Calendar(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_displayDate(QDate::currentDate())
    , m_translate([](const QString &text) { return text; })
{
    // The control model knows it by this name.
    setProperty("TypeName", u"CalendarControl"_s);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setLanguage(u"es"_s);
    m_selection = { { m_displayDate, m_workStart }, { m_displayDate, m_workStart.addSecs(1800) },
        false, 0 };
}

Calendar::~Calendar() = default;

void Calendar::changed()
{
    m_dirty = true;
    viewport()->update();
}

void Calendar::Populate()
{
    relayout();
    viewport()->update();
}

void Calendar::RedrawControl()
{
    viewport()->update();
}

void Calendar::setViewType(int type)
{
    if (type < 0 || type > 3)
        refuse(u"ViewType"_s);
    if (type == m_viewType)
        return;
    const bool fromMonth = m_viewType == 3;
    m_viewType = type;
    changed();
    if (fromMonth && isVisible()) {
        // The month has no hours to keep: the working day comes back at the top.
        relayout();
        scrollToTime(m_workStart);
    }
    emit ViewChanged();
}

void Calendar::setDisplayDate(const QDate &date)
{
    if (!date.isValid())
        refuse(u"date"_s);
    const QList<QDate> before = shownDays();
    m_displayDate = date;
    viewMaybeChanged(before);
}

void Calendar::viewMaybeChanged(const QList<QDate> &before)
{
    if (shownDays() == before)
        return;
    changed();
    emit ViewChanged();
}

int Calendar::effectiveMask() const
{
    return m_workWeekMask == 0 ? 62 : m_workWeekMask;
}

QList<QDate> Calendar::shownDays() const
{
    // The first day of the week as Qt counts (Monday 1 ... Sunday 7).
    const int first = m_firstDay == 1 ? 7 : m_firstDay - 1;
    auto weekStart
        = [first](const QDate &d) { return d.addDays(-((d.dayOfWeek() - first + 7) % 7)); };
    QList<QDate> days;
    switch (m_viewType) {
    case 0:
        days.append(m_displayDate);
        break;
    case 1: {
        const QDate start = weekStart(m_displayDate);
        for (int i = 0; i < 7; ++i) {
            const QDate d = start.addDays(i);
            if (effectiveMask() & (1 << (d.dayOfWeek() % 7)))
                days.append(d);
        }
        break;
    }
    case 2: {
        const QDate start = weekStart(m_displayDate);
        for (int i = 0; i < 7; ++i)
            days.append(start.addDays(i));
        break;
    }
    default: {
        const QDate start = weekStart(QDate(m_displayDate.year(), m_displayDate.month(), 1));
        for (int i = 0; i < 42; ++i)
            days.append(start.addDays(i));
        break;
    }
    }
    return days;
}

QDate Calendar::firstShownDay() const
{
    return shownDays().constFirst();
}

QDate Calendar::lastShownDay() const
{
    return shownDays().constLast();
}

void Calendar::setWorkWeekMask(int mask)
{
    if (mask < 0 || mask > 127)
        refuse(u"WorkWeekMask"_s);
    const QList<QDate> before = shownDays();
    m_workWeekMask = mask;
    changed();
    viewMaybeChanged(before);
}

void Calendar::setFirstDayOfTheWeek(int day)
{
    if (day < 1 || day > 7)
        refuse(u"FirstDayOfTheWeek"_s);
    const QList<QDate> before = shownDays();
    m_firstDay = day;
    changed();
    viewMaybeChanged(before);
}

void Calendar::setWorkDayStartTime(const QTime &time)
{
    m_workStart = checkedTime(time, u"WorkDayStartTime"_s);
    changed();
}

void Calendar::setWorkDayEndTime(const QTime &time)
{
    m_workEnd = checkedTime(time, u"WorkDayEndTime"_s);
    changed();
}

void Calendar::setTimeScale(int minutes)
{
    if (minutes < 1 || minutes > 60 || 60 % minutes != 0)
        refuse(u"TimeScale"_s);
    m_scale = minutes;
    changed();
}

void Calendar::setTimeScaleMinTime(const QTime &time)
{
    m_minTime = checkedTime(time, u"TimeScaleMinTime"_s);
    changed();
}

void Calendar::setTimeScaleMaxTime(const QTime &time)
{
    m_maxTime = checkedTime(time, u"TimeScaleMaxTime"_s);
    changed();
}

void Calendar::setResources(const QList<CalendarResource> &resources)
{
    m_resources = resources;
    changed();
}

int Calendar::columnCount() const
{
    return layout().columnCount();
}

void Calendar::setLanguage(const QString &code)
{
    m_language = code;
    setLocale(QLocale(code));
    changed();
}

void Calendar::setTranslator(std::function<QString(const QString &)> translate)
{
    m_translate = translate ? std::move(translate) : [](const QString &text) { return text; };
    changed();
}

QString Calendar::translate(const QString &text) const
{
    return m_translate(text);
}

int Calendar::firstGridMinute() const
{
    return minuteOf(m_minTime) / m_scale * m_scale;
}

int Calendar::endGridMinute() const
{
    // The slot holding the last time shown is the last one.
    const int end = std::min(1440, (minuteOf(m_maxTime) / m_scale + 1) * m_scale);
    return std::max(end, firstGridMinute() + m_scale);
}

QString Calendar::timeText(int minute) const
{
    return QTime(minute / 60, minute % 60).toString(u"H:mm"_s);
}

const CalendarLayout &Calendar::layout() const
{
    if (m_dirty || m_laidOutVersion != m_data.version())
        relayout();
    return m_layout;
}

void Calendar::relayout() const
{
    CalendarLayout::Input in;
    in.viewType = m_viewType;
    in.days = shownDays();
    for (const CalendarResource &r : m_resources) {
        if (r.enabled)
            in.columns.append({ r.name, r.scheduleIds });
    }
    in.captions = !in.columns.isEmpty();
    in.scale = m_scale;
    in.firstMinute = firstGridMinute();
    in.endMinute = endGridMinute();
    in.lineHeight = fontMetrics().height();
    in.rulerWidth = fontMetrics().horizontalAdvance(u"00:00"_s) + 14;
    // Showing or hiding a scroll bar resizes the viewport: lay out again for the new size.
    for (int pass = 0; pass < 3; ++pass) {
        in.viewport = viewport()->size();
        m_layout.build(in, m_data.events());
        m_dirty = false;
        m_laidOutVersion = m_data.version();
        syncScrollBars();
        if (viewport()->size() == in.viewport)
            break;
    }
}

void Calendar::syncScrollBars() const
{
    const CalendarLayout &l = m_layout;
    const QSize vp = viewport()->size();
    if (l.isMonth()) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const int width = std::max(0, vp.width() - l.input().rulerWidth);
    const int height = std::max(0, vp.height() - l.gridTop());
    horizontalScrollBar()->setRange(0, std::max(0, l.contentWidth() - width));
    horizontalScrollBar()->setPageStep(std::max(1, width));
    horizontalScrollBar()->setSingleStep(l.columnWidth());
    verticalScrollBar()->setRange(0, std::max(0, l.contentHeight() - height));
    verticalScrollBar()->setPageStep(std::max(1, height));
    verticalScrollBar()->setSingleStep(l.slotHeight());
}

void Calendar::scrollToTime(const QTime &time)
{
    const CalendarLayout &l = layout();
    if (l.isMonth())
        return;
    const int slot = std::max(0, (minuteOf(time) - l.input().firstMinute) / m_scale);
    verticalScrollBar()->setValue(slot * l.slotHeight());
}

void Calendar::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_dirty = true;
}

void Calendar::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    if (!m_scrolledOnce) {
        // The working day at the top, as a diary opens.
        m_scrolledOnce = true;
        relayout();
        scrollToTime(m_workStart);
    }
}

void Calendar::scrollContentsBy(int, int)
{
    viewport()->update();
}

} // namespace platform
