#include "platform/core/vb/VbDate.h"

#include "test_helpers.h"
#include "vb_locale.h"

#include <QTest>

using testsupport::errorOf;

class TstVbDate final : public QObject
{
    Q_OBJECT

private slots:
    void init() { useLocale(QStringLiteral(".")); }

    void serials_data();
    void serials();
    void readDates_data();
    void readDates();
    void dateAdd_data();
    void dateAdd();
    void dateDiff_data();
    void dateDiff();
};

void TstVbDate::serials_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<double>("serial");
    QTest::newRow("base") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("1900") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 2.0;
    QTest::newRow("noon") << QDateTime(QDate(2024, 1, 5), QTime(12, 0)) << 45296.5;
    QTest::newRow("before the base") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("leap day") << QDateTime(QDate(2000, 2, 29), QTime(18, 0)) << 36585.75;
}

void TstVbDate::serials()
{
    QFETCH(QDateTime, moment);
    QFETCH(double, serial);
    QCOMPARE(vb::ToSerial(moment), serial);
    QCOMPARE(vb::FromSerial(serial), moment);
    if (moment.time() == QTime(0, 0))
        QCOMPARE(vb::ToSerial(moment.date()), serial);
    // Month and day carry over.
    QCOMPARE(vb::DateSerial(2024, 13, 1), vb::ToSerial(QDate(2025, 1, 1)));
    QCOMPARE(vb::DateSerial(2024, 3, 0), vb::ToSerial(QDate(2024, 2, 29)));
}

void TstVbDate::readDates_data()
{
    QTest::addColumn<QString>("shortDate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: not a date
    const QString dayFirst = QStringLiteral("dd/MM/yyyy");
    const QString monthFirst = QStringLiteral("M/d/yyyy");
    auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    QTest::newRow("day first") << dayFirst << "05/01/2024" << day(2024, 1, 5);
    QTest::newRow("month first") << monthFirst << "01/05/2024" << day(2024, 1, 5);
    QTest::newRow("no such day") << dayFirst << "31/02/2024" << QDateTime();
    QTest::newRow("order is strict") << monthFirst << "13/05/2024" << QDateTime();
    QTest::newRow("two-digit year 99") << dayFirst << "05/01/99" << day(1999, 1, 5);
    QTest::newRow("two-digit year 50") << dayFirst << "05/01/50" << day(2050, 1, 5);
    QTest::newRow("two-digit year 51") << dayFirst << "05/01/51" << day(1951, 1, 5);
    QTest::newRow("month and year") << dayFirst << "01/2024" << day(2024, 1, 1);
    QTest::newRow("month and short year") << monthFirst << "12/24" << day(2024, 12, 1);
    QTest::newRow("no month 13") << dayFirst << "13/2024" << QDateTime();
    QTest::newRow("decimal number") << dayFirst << "3.5" << QDateTime();
    QTest::newRow("dashes and dots") << dayFirst << "5-1-2024" << day(2024, 1, 5);
    QTest::newRow("year first") << monthFirst << "2024-01-05" << day(2024, 1, 5);
    QTest::newRow("with time") << dayFirst << " 05/01/2024 09:30 "
                               << QDateTime(QDate(2024, 1, 5), QTime(9, 30));
    QTest::newRow("time PM") << monthFirst << "1/5/2024 1:15:20 PM"
                             << QDateTime(QDate(2024, 1, 5), QTime(13, 15, 20));
    QTest::newRow("time alone") << dayFirst << "23:59"
                                << QDateTime(QDate(1899, 12, 30), QTime(23, 59));
    QTest::newRow("bad time") << dayFirst << "05/01/2024 24:00" << QDateTime();
    QTest::newRow("empty") << dayFirst << "" << QDateTime();
    QTest::newRow("words") << dayFirst << "today" << QDateTime();
}

void TstVbDate::readDates()
{
    QFETCH(QString, shortDate);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    useLocale(QStringLiteral("."), shortDate);
    QCOMPARE(vb::IsDate(text), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(vb::CDateTime(text), expected);
        QCOMPARE(vb::CDate(text), expected.date());
    } else {
        QCOMPARE(errorOf([&] { vb::CDate(text); }), 13L);
    }
    // The explicit order reads the same way whatever the locale says.
    useLocale(QStringLiteral("."), QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(vb::IsDateInOrder(text, shortDate == QLatin1String("M/d/yyyy")), expected.isValid());
}

void TstVbDate::dateAdd_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<double>("number");
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("expected"); // invalid: error 5
    auto at = [](int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); };
    QTest::newRow("month to a shorter month") << "m" << 1.0 << at(2024, 1, 31) << at(2024, 2, 29);
    QTest::newRow("month back") << "m" << -1.0 << at(2023, 3, 31) << at(2023, 2, 28);
    QTest::newRow("year from leap day") << "yyyy" << 1.0 << at(2024, 2, 29) << at(2025, 2, 28);
    QTest::newRow("quarter") << "q" << 1.0 << at(2024, 11, 30) << at(2025, 2, 28);
    QTest::newRow("day over new year") << "d" << 1.0 << at(2023, 12, 31) << at(2024, 1, 1);
    QTest::newRow("upper case") << "D" << -1.0 << at(2024, 3, 1) << at(2024, 2, 29);
    QTest::newRow("number rounded") << "d" << 1.5 << at(2024, 1, 1) << at(2024, 1, 3);
    QTest::newRow("weeks") << "ww" << 2.0 << at(2024, 1, 1) << at(2024, 1, 15);
    QTest::newRow("hours past midnight") << "h" << 2.0 << at(2024, 1, 1, 23) << at(2024, 1, 2, 1);
    QTest::newRow("minutes back") << "n" << -90.0 << at(2024, 1, 1, 1)
                                  << QDateTime(QDate(2023, 12, 31), QTime(23, 30));
    QTest::newRow("unknown interval") << "x" << 1.0 << at(2024, 1, 1) << QDateTime();
    QTest::newRow("before year 100") << "yyyy" << -2000.0 << at(2024, 1, 1) << QDateTime();
}

void TstVbDate::dateAdd()
{
    QFETCH(QString, interval);
    QFETCH(double, number);
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, expected);
    if (expected.isValid())
        QCOMPARE(vb::DateAdd(interval, number, from), expected);
    else
        QCOMPARE(errorOf([&] { vb::DateAdd(interval, number, from); }), 5L);
}

void TstVbDate::dateDiff_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QDateTime>("a");
    QTest::addColumn<QDateTime>("b");
    QTest::addColumn<qlonglong>("expected");
    auto at = [](int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); };
    QTest::newRow("month boundary") << "m" << at(2024, 1, 31) << at(2024, 2, 1) << 1LL;
    QTest::newRow("same month") << "m" << at(2024, 1, 1) << at(2024, 1, 31) << 0LL;
    QTest::newRow("months back") << "m" << at(2024, 3, 15) << at(2023, 12, 1) << -3LL;
    QTest::newRow("year boundary") << "yyyy" << at(2023, 12, 31) << at(2024, 1, 1) << 1LL;
    QTest::newRow("days by date") << "d" << at(2024, 1, 1, 23) << at(2024, 1, 2, 1) << 1LL;
    QTest::newRow("hours") << "h" << at(2024, 1, 1, 23) << at(2024, 1, 2, 1) << 2LL;
    QTest::newRow("Sundays passed") << "ww" << at(2024, 1, 6) << at(2024, 1, 7) << 1LL;
    QTest::newRow("whole weeks") << "w" << at(2024, 1, 6) << at(2024, 1, 12) << 0LL;
}

void TstVbDate::dateDiff()
{
    QFETCH(QString, interval);
    QFETCH(QDateTime, a);
    QFETCH(QDateTime, b);
    QFETCH(qlonglong, expected);
    QCOMPARE(vb::DateDiff(interval, a, b), expected);
}

QTEST_APPLESS_MAIN(TstVbDate)
#include "tst_vbdate.moc"
