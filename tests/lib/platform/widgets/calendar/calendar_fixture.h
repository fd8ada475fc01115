#pragma once

// A shown calendar over the week of Monday 2024-03-11 with two columns, "Clínica" (schedule 1)
// and "Personal" (schedule 2), and events built in one line.

#include "platform/widgets/calendar/Calendar.h"

#include <QScrollBar>
#include <QTest>

#include <memory>

namespace calendartest {

using namespace Qt::StringLiterals;

inline const QDate kMonday(2024, 3, 11);

inline platform::CalendarEvent makeEvent(qint64 id, const QDate &day, const QTime &from,
    const QDate &endDay, const QTime &to, int schedule, bool allDay = false)
{
    platform::CalendarEvent e;
    e.id = id;
    e.startTime = { day, from };
    e.endTime = { endDay, to };
    e.subject = u"Cita %1"_s.arg(id);
    e.scheduleId = schedule;
    e.allDayEvent = allDay;
    return e;
}

inline platform::CalendarEvent makeEvent(
    qint64 id, const QDate &day, const QTime &from, const QTime &to, int schedule)
{
    return makeEvent(id, day, from, day, to, schedule);
}

inline std::unique_ptr<platform::Calendar> makeCalendar(
    int view = 1, const QDate &date = kMonday, QSize size = QSize(900, 700))
{
    auto calendar = std::make_unique<platform::Calendar>();
    calendar->setResources({ { u"Clínica"_s, { 1 }, true }, { u"Personal"_s, { 2 }, true } });
    calendar->setDisplayDate(date);
    calendar->setViewType(view);
    calendar->resize(size);
    calendar->show();
    if (!QTest::qWaitForWindowExposed(calendar.get()))
        return nullptr;
    return calendar;
}

} // namespace calendartest
