#include "bench_calendar.h"
#include "bench_table.h"

#include "platform/widgets/calendar/Calendar.h"

#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int kGroups = 10;
constexpr int kPerGroupAndDay = 16; // half-hour events from 9:00
constexpr int kOtherYears = 987; // multi-day events of other years, loaded with every week

double medianOf(const std::function<void()> &run)
{
    for (int i = 0; i < 2; ++i)
        run();
    std::vector<double> ms;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return (ms[9] + ms[10]) / 2;
}

platform::CalendarEvent makeEvent(
    qint64 id, const platform::CalendarTime &start, const platform::CalendarTime &end, int group)
{
    platform::CalendarEvent e;
    e.id = id;
    e.startTime = start;
    e.endTime = end;
    e.subject = u"Consulta %1"_s.arg(id);
    e.body = u"(Cliente %1/Mascota)\r\nRevisión anual"_s.arg(id % 997);
    e.location = u"Sala %1"_s.arg(group);
    e.label = int(id % 11);
    e.scheduleId = group;
    e.busyStatus = 2;
    return e;
}

// What the diary loads for these days: the working days' events of every group, a few
// multi-day ones among them, and the multi-day events of other years.
std::vector<platform::CalendarEvent> loadFor(const QList<QDate> &days)
{
    std::vector<platform::CalendarEvent> events;
    qint64 id = 1;
    for (const QDate &day : days) {
        if (day.dayOfWeek() > 5)
            continue;
        for (int g = 1; g <= kGroups; ++g) {
            for (int k = 0; k < kPerGroupAndDay; ++k) {
                const QTime from = QTime(9, 0).addSecs(k * 1800);
                events.push_back(makeEvent(id++, { day, from }, { day, from.addSecs(1800) }, g));
            }
        }
        if (day.day() % 5 == 0) {
            events.push_back(makeEvent(id, { day, QTime(10, 0) }, { day.addDays(2), QTime(12, 0) },
                int(id % kGroups) + 1));
            ++id;
        }
    }
    for (int i = 0; i < kOtherYears; ++i) {
        const QDate day = QDate(2016, 1, 4).addDays(i * 3);
        events.push_back(makeEvent(
            id++, { day, QTime(9, 0) }, { day.addDays(1), QTime(18, 0) }, i % kGroups + 1));
    }
    return events;
}

struct Figures
{
    size_t events = 0;
    double fill = 0;
    double paint = 0;
    double both = 0;
};

Figures measure(platform::Calendar &calendar, int view)
{
    calendar.setViewType(view);
    const std::vector<platform::CalendarEvent> events = loadFor(calendar.shownDays());
    auto fill = [&] {
        calendar.dataProvider().removeAllEvents();
        for (const platform::CalendarEvent &e : events)
            calendar.dataProvider().addEvent(e);
    };
    // Painted as the screen would be, into an image of the calendar's size.
    QImage image(calendar.size(), QImage::Format_ARGB32_Premultiplied);
    auto paint = [&] {
        calendar.Populate();
        calendar.render(&image);
    };
    Figures f;
    f.events = events.size();
    f.fill = medianOf(fill);
    f.paint = medianOf(paint);
    f.both = medianOf([&] {
        fill();
        paint();
    });
    return f;
}

} // namespace

void benchCalendar()
{
    platform::Calendar calendar;
    QList<platform::CalendarResource> groups;
    for (int g = 1; g <= kGroups; ++g)
        groups.append({ u"Grupo %1"_s.arg(g), { g }, true });
    calendar.setResources(groups);
    calendar.setDisplayDate(QDate(2023, 3, 15));
    calendar.resize(1200, 700);
    calendar.show();
    calendar.scrollToTime(QTime(9, 0));

    std::printf("\n%-44s %9s %9s %12s %14s\n", "diary calendar (median of 20)", "events", "fill",
        "lay out+paint", "fill+lay+paint");
    const Figures week = measure(calendar, 2);
    std::printf("%-44s %9zu %6.2f ms %9.2f ms %11.2f ms  (aim: under 50 ms)\n",
        "week view, 10 columns", week.events, week.fill, week.paint, week.both);
    bench::figure("diary calendar, week view filled and painted", week.both, 0, 50);
    const Figures month = measure(calendar, 3);
    std::printf("%-44s %9zu %6.2f ms %9.2f ms %11.2f ms\n", "month view, 10 groups", month.events,
        month.fill, month.paint, month.both);
}

} // namespace bench
