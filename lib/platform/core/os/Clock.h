#pragma once

#include <QDateTime>

// The program's clock: the local date and time, settable in tests.
namespace platform {

class Clock final
{
public:
    static QDateTime now();
    static QDate today();
    // Seconds since midnight with fractions (VB's Timer).
    static double timer();
    // Milliseconds since the program started, monotonic (never set, never jumps).
    static qint64 monotonicMs();

    // Tests: fix the clock at a moment, or let it run from a moment on.
    static void setFixed(const QDateTime &moment);
    static void setRunningFrom(const QDateTime &moment);
    static void reset();
    // Tests: move the monotonic clock forward, as if that much time had passed.
    static void advanceMonotonicMs(qint64 ms);
    // Tests: stop the monotonic clock where it stands, so only advanceMonotonicMs moves it;
    // reset lets it run on from there.
    static void freezeMonotonic();
};

} // namespace platform
