#include "platform/widgets/calendar/CalendarData.h"

#include "platform/core/vb/OvError.h"

namespace platform {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kSecsPerDay = 86400;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

qint64 CalendarTime::toSecs() const
{
    return date.toJulianDay() * kSecsPerDay + time.msecsSinceStartOfDay() / 1000;
}

CalendarTime CalendarTime::fromSecs(qint64 secs)
{
    const qint64 day = floorDiv(secs, kSecsPerDay);
    return { QDate::fromJulianDay(day),
        QTime::fromMSecsSinceStartOfDay(int(secs - day * kSecsPerDay) * 1000) };
}

QString CalendarTime::toString() const
{
    return date.toString(u"yyyy-MM-dd"_s) + u' ' + time.toString(u"HH:mm:ss"_s);
}

void CalendarData::check(const CalendarEvent &event)
{
    if (!event.startTime.isValid() || !event.endTime.isValid())
        Err::raise(380, u"Invalid property value"_s, u"CalendarData"_s);
}

void CalendarData::addEvent(const CalendarEvent &event)
{
    check(event);
    if (m_index.contains(event.id))
        Err::raise(380, u"An event of id %1 is already loaded"_s.arg(event.id), u"CalendarData"_s);
    m_index.insert(event.id, qsizetype(m_events.size()));
    m_events.push_back(event);
    ++m_version;
}

void CalendarData::reserve(qsizetype count)
{
    if (count <= 0)
        return;
    m_events.reserve(size_t(count));
    m_index.reserve(count);
}

void CalendarData::changeEvent(const CalendarEvent &event)
{
    check(event);
    const auto it = m_index.constFind(event.id);
    if (it == m_index.constEnd())
        Err::raise(380, u"No event of id %1"_s.arg(event.id), u"CalendarData"_s);
    m_events[size_t(*it)] = event;
    ++m_version;
}

bool CalendarData::removeEvent(qint64 id)
{
    const auto it = m_index.constFind(id);
    if (it == m_index.constEnd())
        return false;
    const qsizetype at = *it;
    m_events.erase(m_events.begin() + at);
    m_index.remove(id);
    for (size_t i = size_t(at); i < m_events.size(); ++i)
        m_index[m_events[i].id] = qsizetype(i);
    ++m_version;
    return true;
}

void CalendarData::removeAllEvents()
{
    m_events.clear();
    m_index.clear();
    ++m_version;
}

const CalendarEvent *CalendarData::event(qint64 id) const
{
    const auto it = m_index.constFind(id);
    return it == m_index.constEnd() ? nullptr : &m_events[size_t(*it)];
}

const QList<CalendarLabel> &CalendarData::labels()
{
    // &H00BBGGRR: none (white), red, blue, green, grey, orange, light blue, olive, purple,
    // teal, yellow; light enough for black text.
    static const QList<CalendarLabel> all {
        { 0, 0xFFFFFF },
        { 1, 0x8080FF },
        { 2, 0xFFA080 },
        { 3, 0x80D080 },
        { 4, 0xC0C0C0 },
        { 5, 0x60B0FF },
        { 6, 0xF0D8A0 },
        { 7, 0x70C0C0 },
        { 8, 0xE090C0 },
        { 9, 0xC0C060 },
        { 10, 0x80F0FF },
    };
    return all;
}

std::optional<qint64> CalendarData::labelColor(int id)
{
    if (id < 0 || id >= labels().size())
        return std::nullopt;
    return labels().at(id).color;
}

} // namespace platform
