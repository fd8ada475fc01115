#include "objects/ovshared/Ov_M_Library.h"
#include "objects/ovshared/Ov_M_Time.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/OvError.h"

#include "test_helpers.h"

#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace OvObjects::Ov_M_Time;
using platform::Clock;
using platform::UserLocale;

using testsupport::errorOf;

namespace {

void useLanguage(const QString &lang)
{
    UserLocale::setStorePath(QString());
    UserLocale::reset();
    UserLocale::set(platform::LOCALE_SSHORTDATE,
        lang == QLatin1String("en") ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
    OvObjects::librarySettings().lang = lang;
}

} // namespace

class TstOvMTime final : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        useLanguage(QStringLiteral("es"));
        Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(9, 7, 30)));
    }
    void cleanup() { Clock::reset(); }

    void todayAndNow_data();
    void todayAndNow();
    void dateAdd_data();
    void dateAdd();
    void dateAddErrors();
    void elapsed_data();
    void elapsed();
    void weekDay_data();
    void weekDay();
    void stopwatch();
    void stopwatchAcrossMidnight();
};

void TstOvMTime::todayAndNow_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("now");
    QTest::newRow("es") << "es"
                        << "05/01/2024"
                        << "09:07";
    QTest::newRow("en") << "en"
                        << "01/05/2024"
                        << "09:07";
}

void TstOvMTime::todayAndNow()
{
    QFETCH(QString, lang);
    QFETCH(QString, today);
    QFETCH(QString, now);
    useLanguage(lang);
    QCOMPARE(Time_Today(), today);
    QCOMPARE(Time_Today(true), QStringLiteral("20240105"));
    QCOMPARE(Time_Now().toString(), now);
    QCOMPARE(Time_Now(true).toString(), QStringLiteral("0907"));
}

void TstOvMTime::dateAdd_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("interval");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("day over new year") << "es"
                                       << "d" << 1 << "31/12/2023"
                                       << "01/01/2024";
    QTest::newRow("month to leap February") << "es"
                                            << "m" << 1 << "31/01/2024"
                                            << "29/02/2024";
    QTest::newRow("month back") << "es"
                                << "m" << -1 << "31/03/2023"
                                << "28/02/2023";
    QTest::newRow("two-digit year") << "es"
                                    << "d" << 30 << "05/01/99"
                                    << "04/02/1999";
    QTest::newRow("en") << "en"
                        << "m" << 1 << "01/31/2024"
                        << "02/29/2024";
    QTest::newRow("empty date") << "es"
                                << "d" << 1 << ""
                                << "";
}

void TstOvMTime::dateAdd()
{
    QFETCH(QString, lang);
    QFETCH(QString, interval);
    QFETCH(int, count);
    QFETCH(QString, date);
    QFETCH(QString, expected);
    useLanguage(lang);
    QCOMPARE(Time_DateAdd(interval, qint16(count), date), expected);
}

void TstOvMTime::dateAddErrors()
{
    QCOMPARE(
        errorOf([] { Time_DateAdd(QStringLiteral("xx"), 1, QStringLiteral("05/01/2024")); }), 5L);
    QCOMPARE(
        errorOf([] { Time_DateAdd(QStringLiteral("d"), 1, QStringLiteral("31/02/2024")); }), 13L);
    QCOMPARE(errorOf([] { Time_WeekDay(QVariant(QStringLiteral("soon"))); }), 13L);
}

void TstOvMTime::elapsed_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("month end to March") << "es"
                                        << "31/01/2023"
                                        << "01/03/2023" << 3 << "0a 1m 1d ";
    QTest::newRow("years months days") << "es"
                                       << "01/01/2020"
                                       << "15/03/2023" << 3 << "3a 2m 14d ";
    QTest::newRow("days only") << "es"
                               << "01/01/2020"
                               << "15/03/2023" << 0 << "14";
    QTest::newRow("months only") << "es"
                                 << "01/01/2020"
                                 << "15/03/2023" << 1 << "2";
    QTest::newRow("years only") << "es"
                                << "01/01/2020"
                                << "15/03/2023" << 2 << "3";
    QTest::newRow("en") << "en"
                        << "01/01/2020"
                        << "03/15/2023" << 3 << "3y 2m 14d ";
    QTest::newRow("to today") << "es"
                              << "05/01/2020"
                              << "Today" << 3 << "4a 0m 0d ";
    QTest::newRow("a day short of the birthday") << "es"
                                                 << "06/01/2020"
                                                 << "Today" << 3 << "3a 11m 30d ";
    QTest::newRow("today is case-sensitive") << "es"
                                             << "05/01/2020"
                                             << "today" << 3 << "";
    QTest::newRow("not a date") << "es"
                                << "31/02/2020"
                                << "Today" << 3 << "";
    QTest::newRow("unknown mode") << "es"
                                  << "05/01/2020"
                                  << "Today" << 7 << "";
}

void TstOvMTime::elapsed()
{
    QFETCH(QString, lang);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    useLanguage(lang);
    QCOMPARE(Time_Elapsed(from, to, static_cast<eTimeEllapsed>(mode)), expected);
}

void TstOvMTime::weekDay_data()
{
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Friday text") << QVariant(QStringLiteral("05/01/2024")) << "Viernes";
    QTest::newRow("Wednesday text")
        << QVariant(QStringLiteral("03/01/2024")) << QString::fromUtf8("Miércoles");
    QTest::newRow("Saturday date") << QVariant(QDate(2024, 1, 6)) << QString::fromUtf8("Sábado");
    QTest::newRow("Sunday date") << QVariant(QDate(2024, 1, 7)) << "Domingo";
    QTest::newRow("Monday serial") << QVariant(45299.0) << "Lunes";
}

void TstOvMTime::weekDay()
{
    QFETCH(QVariant, date);
    QFETCH(QString, expected);
    QCOMPARE(Time_WeekDay(date), expected);
}

void TstOvMTime::stopwatch()
{
    // Only the test moves the clock, however slowly the machine runs.
    Clock::freezeMonotonic();
    const auto unfreeze = qScopeGuard([] { Clock::reset(); });
    QCOMPARE(Time_Process(), 0.0f);
    Clock::advanceMonotonicMs(1500);
    const float measured = Time_Process();
    QVERIFY2(measured >= 1.5f && measured < 1.6f, qPrintable(QString::number(measured)));
    // A third call starts again.
    QCOMPARE(Time_Process(), 0.0f);
    Clock::advanceMonotonicMs(250);
    const float second = Time_Process();
    QVERIFY2(second >= 0.25f && second < 0.35f, qPrintable(QString::number(second)));
}

void TstOvMTime::stopwatchAcrossMidnight()
{
    Clock::freezeMonotonic();
    const auto unfreeze = qScopeGuard([] { Clock::reset(); });
    Clock::setFixed(QDateTime(QDate(2024, 1, 5), QTime(23, 59, 59)));
    QCOMPARE(Time_Process(), 0.0f);
    Clock::setFixed(QDateTime(QDate(2024, 1, 6), QTime(0, 0, 1)));
    Clock::advanceMonotonicMs(2000);
    const float measured = Time_Process();
    QVERIFY2(measured >= 2.0f && measured < 2.1f, qPrintable(QString::number(measured)));
}

QTEST_APPLESS_MAIN(TstOvMTime)
#include "tst_ov_m_time.moc"
