#include "platform/core/os/Clock.h"

#include <QElapsedTimer>
#include <QMutex>

namespace platform {

namespace {

enum class Mode { System, Fixed, Running };

struct State
{
    QMutex mutex;
    Mode mode = Mode::System;
    QDateTime moment;
    QElapsedTimer sinceSet;
    qint64 monotonicOffset = 0;
    bool monotonicFrozen = false;
    qint64 monotonicFrozenAt = 0;
};

State &state()
{
    static State s;
    return s;
}

QElapsedTimer &monotonic()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

QDateTime Clock::now()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    switch (s.mode) {
    case Mode::Fixed:
        return s.moment;
    case Mode::Running:
        return s.moment.addMSecs(s.sinceSet.elapsed());
    case Mode::System:
        break;
    }
    return QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

double Clock::timer()
{
    return now().time().msecsSinceStartOfDay() / 1000.0;
}

qint64 Clock::monotonicMs()
{
    const qint64 elapsed = monotonic().elapsed();
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.monotonicFrozen)
        return s.monotonicFrozenAt;
    return elapsed + s.monotonicOffset;
}

void Clock::setFixed(const QDateTime &moment)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.mode = Mode::Fixed;
    s.moment = moment;
}

void Clock::setRunningFrom(const QDateTime &moment)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.mode = Mode::Running;
    s.moment = moment;
    s.sinceSet.start();
}

void Clock::reset()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.mode = Mode::System;
    s.moment = {};
    // The monotonic offset stays: that clock never runs backwards. A frozen one runs on from
    // where it stood.
    if (s.monotonicFrozen) {
        s.monotonicOffset = s.monotonicFrozenAt - monotonic().elapsed();
        s.monotonicFrozen = false;
    }
}

void Clock::advanceMonotonicMs(qint64 ms)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (ms <= 0)
        return;
    if (s.monotonicFrozen)
        s.monotonicFrozenAt += ms;
    else
        s.monotonicOffset += ms;
}

void Clock::freezeMonotonic()
{
    const qint64 elapsed = monotonic().elapsed();
    State &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.monotonicFrozen)
        return;
    s.monotonicFrozenAt = elapsed + s.monotonicOffset;
    s.monotonicFrozen = true;
}

} // namespace platform
