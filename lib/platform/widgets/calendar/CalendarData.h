#pragma once

#include "platform/widgets/calendar/CalendarTypes.h"

#include <QHash>

#include <vector>

// The calendar's data provider: the loaded events and nothing else, by value. The program
// empties it and adds the events of the days it loads, then asks the calendar to Populate.
namespace platform {

class CalendarData final
{
public:
    // Adds a copy. An id already held, or a start or end that is no date and time, raises
    // OvError 380 and adds nothing.
    void addEvent(const CalendarEvent &event);
    // Replaces the event of that id; 380 when there is none or the times are not valid.
    void changeEvent(const CalendarEvent &event);
    // False when there is no event of that id.
    bool removeEvent(qint64 id);
    void removeAllEvents();
    // Room for that many events, so a load adds them without growing.
    void reserve(qsizetype count);

    const CalendarEvent *event(qint64 id) const;
    const std::vector<CalendarEvent> &events() const { return m_events; }
    int eventCount() const { return int(m_events.size()); }

    // The labels 0 to 10 with their fixed colours: none, red, blue, green, grey, orange,
    // light blue, olive, purple, teal, yellow.
    static const QList<CalendarLabel> &labels();
    // The colour of a label; none outside 0 to 10.
    static std::optional<qint64> labelColor(int id);

    // Grows at every change, so the calendar knows when to lay its view out again.
    quint64 version() const { return m_version; }

private:
    static void check(const CalendarEvent &event);

    std::vector<CalendarEvent> m_events;
    QHash<qint64, qsizetype> m_index;
    quint64 m_version = 0;
};

} // namespace platform
