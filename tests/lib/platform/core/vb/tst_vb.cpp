#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"
#include "platform/core/vb/VbDate.h"
#include "platform/core/vb/VbFormat.h"

#include "test_helpers.h"

#include <QTest>

#include <functional>

using platform::UserLocale;

using testsupport::errorOf;

namespace {

// The separators and date order of a workstation, kept in memory only.
void useLocale(const QString &decimal, const QString &shortDate = QStringLiteral("dd/MM/yyyy"))
{
    UserLocale::setStorePath(QString());
    UserLocale::reset();
    UserLocale::set(platform::LOCALE_SDECIMAL, decimal);
    UserLocale::set(platform::LOCALE_STHOUSAND,
        decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(","));
    UserLocale::set(platform::LOCALE_SSHORTDATE, shortDate);
    UserLocale::set(platform::LOCALE_SABBREVLANGNAME, QStringLiteral("ESP"));
}

} // namespace

class TstVb final : public QObject
{
    Q_OBJECT

private slots:
    void init() { useLocale(QStringLiteral(".")); }

    void val_data();
    void val();
    void roundingConversions_data();
    void roundingConversions();
    void variantConversionErrors();
    void numericReading_data();
    void numericReading();
    void textForm_data();
    void textForm();
    void currency_data();
    void currency();
    void currencyOverflow();
    void formatNumbers_data();
    void formatNumbers();
    void formatDates_data();
    void formatDates();
    void serials_data();
    void serials();
    void readDates_data();
    void readDates();
    void dateAdd_data();
    void dateAdd();
    void dateDiff_data();
    void dateDiff();
    void textSearch_data();
    void textSearch();
    void caseBlindCompare();
};

void TstVb::val_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("plain") << "2" << 2.0;
    QTest::newRow("stops at a letter") << "2x" << 2.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks anywhere") << " 1 2\t3\n4" << 1234.0;
    QTest::newRow("point only") << "3.75kg" << 3.75;
    QTest::newRow("comma stops") << "1,5" << 1.0;
    QTest::newRow("sign and exponent") << "-1.5e2" << -150.0;
    QTest::newRow("D exponent") << "12D2" << 1200.0;
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("hex") << "&HFF" << 255.0;
    QTest::newRow("hex integer wraps") << "&HFFFF" << -1.0;
    QTest::newRow("hex long") << "&H10000" << 65536.0;
    QTest::newRow("octal") << "&O17" << 15.0;
    QTest::newRow("two signs") << "--1" << 0.0;
}

void TstVb::val()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(vb::Val(text), expected);
}

void TstVb::roundingConversions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected"); // ignored when an error is expected
    QTest::addColumn<long>("error");
    QTest::newRow("CInt half down to even") << "CInt" << 2.5 << 2.0 << 0L;
    QTest::newRow("CInt half up to even") << "CInt" << 3.5 << 4.0 << 0L;
    QTest::newRow("CInt negative half") << "CInt" << -2.5 << -2.0 << 0L;
    QTest::newRow("CInt above half") << "CInt" << 2.5000001 << 3.0 << 0L;
    QTest::newRow("CInt top") << "CInt" << 32767.4 << 32767.0 << 0L;
    QTest::newRow("CInt rounds over the top") << "CInt" << 32767.5 << 0.0 << 6L;
    QTest::newRow("CInt bottom half to even") << "CInt" << -32768.5 << -32768.0 << 0L;
    QTest::newRow("CInt below") << "CInt" << -32769.0 << 0.0 << 6L;
    QTest::newRow("CLng half") << "CLng" << 1000000.5 << 1000000.0 << 0L;
    QTest::newRow("CLng over") << "CLng" << 2147483647.5 << 0.0 << 6L;
    QTest::newRow("CLng bottom") << "CLng" << -2147483648.0 << -2147483648.0 << 0L;
    QTest::newRow("CByte top") << "CByte" << 255.0 << 255.0 << 0L;
    QTest::newRow("CByte half to even") << "CByte" << 254.5 << 254.0 << 0L;
    QTest::newRow("CByte over") << "CByte" << 300.0 << 0.0 << 6L;
    QTest::newRow("CByte negative") << "CByte" << -1.0 << 0.0 << 6L;
    QTest::newRow("CByte minus half is zero") << "CByte" << -0.5 << 0.0 << 0L;
}

void TstVb::roundingConversions()
{
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(double, expected);
    QFETCH(long, error);
    double result = 0;
    const long raised = errorOf([&] {
        if (kind == QLatin1String("CInt"))
            result = vb::CInt(value);
        else if (kind == QLatin1String("CLng"))
            result = vb::CLng(value);
        else
            result = vb::CByte(value);
    });
    QCOMPARE(raised, error);
    if (!error)
        QCOMPARE(result, expected);
}

void TstVb::variantConversionErrors()
{
    QCOMPARE(errorOf([] { vb::CInt(QVariant(QStringLiteral("abc"))); }), 13L);
    QCOMPARE(errorOf([] { vb::CInt(QVariant(QString())); }), 13L);
    QCOMPARE(errorOf([] { vb::CLng(vb::Null()); }), 94L);
    QCOMPARE(errorOf([] { vb::CDbl(QVariant(QStringLiteral("1e400"))); }), 6L);
    QCOMPARE(errorOf([] { vb::CStr(vb::Null()); }), 94L);
    QCOMPARE(vb::CInt(QVariant()), qint16(0));
    QCOMPARE(vb::CInt(QVariant(true)), qint16(-1));
    QCOMPARE(vb::CInt(QVariant(QStringLiteral(" 41.5 "))), qint16(42));
    // A typed null (as a database NULL arrives) is Null, not Empty.
    QVERIFY(vb::IsNull(QVariant(QMetaType::fromType<QString>())));
    QVERIFY(!vb::IsNull(QVariant()) && vb::IsEmpty(QVariant()));
}

void TstVb::numericReading_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    QTest::addColumn<double>("value");
    QTest::newRow(". plain") << "."
                             << "1234.5" << true << 1234.5;
    QTest::newRow(". grouped") << "."
                               << "1,234.5" << true << 1234.5;
    QTest::newRow(". comma is grouping") << "."
                                         << "3,5" << true << 35.0;
    QTest::newRow(". blanks and sign") << "."
                                       << "  -7 " << true << -7.0;
    QTest::newRow(". sign then blank") << "."
                                       << "- 7" << true << -7.0;
    QTest::newRow(". exponent") << "."
                                << "1.5E3" << true << 1500.0;
    QTest::newRow(". hex") << "."
                           << "&H10" << true << 16.0;
    QTest::newRow(". leading point") << "."
                                     << ".25" << true << 0.25;
    QTest::newRow(". two points") << "."
                                  << "1.2.3" << false << 0.0;
    QTest::newRow(". empty") << "."
                             << "" << false << 0.0;
    QTest::newRow(". blanks only") << "."
                                   << "   " << false << 0.0;
    QTest::newRow(". letters") << "."
                               << "12a" << false << 0.0;
    QTest::newRow(". lone point") << "."
                                  << "." << false << 0.0;
    QTest::newRow(". exponent without digits") << "."
                                               << "1e" << false << 0.0;
    QTest::newRow(". grouping at the end") << "."
                                           << "12," << false << 0.0;
    QTest::newRow(", decimal comma") << ","
                                     << "3,5" << true << 3.5;
    QTest::newRow(", point is grouping") << ","
                                         << "3.5" << true << 35.0;
    QTest::newRow(", grouped") << ","
                               << "1.234,5" << true << 1234.5;
    QTest::newRow(", two commas") << ","
                                  << "1,2,3" << false << 0.0;
    QTest::newRow(", negative") << ","
                                << "-0,75" << true << -0.75;
}

void TstVb::numericReading()
{
    QFETCH(QString, decimal);
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QFETCH(double, value);
    useLocale(decimal);
    QCOMPARE(vb::IsNumeric(QVariant(text)), numeric);
    if (numeric)
        QCOMPARE(vb::CDbl(QVariant(text)), value);
    else
        QCOMPARE(errorOf([&] { vb::CDbl(QVariant(text)); }), 13L);
}

void TstVb::textForm_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow(". double") << "." << QVariant(1234.5) << "1234.5";
    QTest::newRow(", double") << "," << QVariant(1234.5) << "1234,5";
    QTest::newRow("15 digits") << "." << QVariant(0.1 + 0.2) << "0.3";
    QTest::newRow("large") << "." << QVariant(1e15) << "1E+15";
    QTest::newRow("largest plain") << "." << QVariant(123456789012345.0) << "123456789012345";
    QTest::newRow("small") << "." << QVariant(0.00001) << "1E-05";
    QTest::newRow("negative zero") << "." << QVariant(-0.0) << "0";
    QTest::newRow("single") << "." << QVariant(0.1f) << "0.1";
    QTest::newRow("integer") << "," << QVariant(-42) << "-42";
    QTest::newRow("boolean") << "." << QVariant(true) << "True";
    QTest::newRow(", currency") << "," << QVariant::fromValue(Currency::fromRaw(35000)) << "3,5";
    QTest::newRow("empty") << "." << QVariant() << "";
    QTest::newRow("date") << "." << QVariant(QDate(2024, 1, 5)) << "05/01/2024";
}

void TstVb::textForm()
{
    QFETCH(QString, decimal);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    useLocale(decimal);
    QCOMPARE(vb::CStr(value), expected);
}

void TstVb::currency_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("raw");
    QTest::addColumn<QString>("text");
    // Values whose scaled form is exactly a half show the rounding to even.
    QTest::newRow("half down to even") << 0.03125 << qint64(312) << "0.0312";
    QTest::newRow("half up to even") << 0.09375 << qint64(938) << "0.0938";
    QTest::newRow("negative half") << -0.03125 << qint64(-312) << "-0.0312";
    QTest::newRow("whole") << 12.0 << qint64(120000) << "12";
    QTest::newRow("trailing zeros dropped") << 1234.5 << qint64(12345000) << "1234.5";
    QTest::newRow("small negative") << -0.0005 << qint64(-5) << "-0.0005";
    QTest::newRow("largest whole")
        << 922337203685477.0 << qint64(9223372036854770000LL) << "922337203685477";
    QTest::newRow("largest with a fraction")
        << 922337203685477.5 << qint64(9223372036854775000LL) << "922337203685477.5";
}

void TstVb::currency()
{
    QFETCH(double, value);
    QFETCH(qint64, raw);
    QFETCH(QString, text);
    const Currency c = Currency::fromDouble(value);
    QCOMPARE(c.raw(), raw);
    QCOMPARE(c.toString(), text);
    QCOMPARE(
        c.toString(QLatin1Char(',')), QString(text).replace(QLatin1Char('.'), QLatin1Char(',')));
    // A Currency in a QVariant converts like a number.
    QCOMPARE(QVariant::fromValue(c).toDouble(), c.toDouble());
    QCOMPARE(vb::CCur(QVariant::fromValue(c)), c);
}

void TstVb::currencyOverflow()
{
    QCOMPARE(errorOf([] { Currency::fromDouble(1e15); }), 6L);
    QCOMPARE(errorOf([] { Currency::fromDouble(-1e15); }), 6L);
    QCOMPARE(errorOf([] { Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); }), 6L);
    QCOMPARE(Currency::fromRaw(std::numeric_limits<std::int64_t>::min()).toString(),
        QStringLiteral("-922337203685477.5808"));
}

void TstVb::formatNumbers_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("leading zeros") << "." << QVariant(930) << "0000"
                                   << "0930";
    QTest::newRow("more digits than places") << "." << QVariant(12345) << "00"
                                             << "12345";
    QTest::newRow("numeric text") << "." << QVariant(QStringLiteral("930")) << "0000"
                                  << "0930";
    QTest::newRow("other text unchanged") << "." << QVariant(QStringLiteral("9:30")) << "0000"
                                          << "9:30";
    QTest::newRow(", currency half away from zero")
        << "," << QVariant::fromValue(Currency::fromRaw(26750)) << "0.00"
        << "2,68";
    QTest::newRow("double read to 15 digits") << "." << QVariant(2.675) << "0.00"
                                              << "2.68";
    QTest::newRow("double 1.005") << "." << QVariant(1.005) << "0.00"
                                  << "1.01";
    QTest::newRow("negative half") << "." << QVariant(-2.5) << "0"
                                   << "-3";
    QTest::newRow("rounds to zero, no minus") << "." << QVariant(-0.001) << "0.00"
                                              << "0.00";
    QTest::newRow("carry through nines") << "." << QVariant(9.999) << "0.00"
                                         << "10.00";
    QTest::newRow(". grouping") << "." << QVariant(-1234567.891) << "#,##0.00"
                                << "-1,234,567.89";
    QTest::newRow(", grouping") << "," << QVariant(1234567.891) << "#,##0.00"
                                << "1.234.567,89";
    QTest::newRow("optional whole digit") << "." << QVariant(0.5) << "#.00"
                                          << ".50";
    QTest::newRow("optional decimals") << "." << QVariant(5.1) << "0.##"
                                       << "5.1";
    QTest::newRow("point kept without decimals") << "." << QVariant(5) << "0."
                                                 << "5.";
    QTest::newRow("many decimals") << "," << QVariant(12) << "0.0000000"
                                   << "12,0000000";
    QTest::newRow("negative section") << "." << QVariant(-5) << "0;(0)"
                                      << "(5)";
    QTest::newRow("zero section") << "." << QVariant(0) << "0;(0);\"zero\""
                                  << "zero";
    QTest::newRow("percent") << "." << QVariant(0.256) << "0%"
                             << "26%";
    QTest::newRow("literals") << "." << QVariant(7) << "\"No. \"00\\!"
                              << "No. 07!";
    QTest::newRow("empty pattern") << "," << QVariant(1.5) << ""
                                   << "1,5";
    QTest::newRow("Fixed") << "." << QVariant(3) << "Fixed"
                           << "3.00";
    QTest::newRow("Standard") << "," << QVariant(1234) << "Standard"
                              << "1.234,00";
}

void TstVb::formatNumbers()
{
    QFETCH(QString, decimal);
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    useLocale(decimal);
    QCOMPARE(vb::Format(value, pattern), expected);
}

void TstVb::formatDates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    const QDateTime morning(QDate(2024, 1, 5), QTime(9, 7, 3));
    QTest::newRow("day first") << QVariant(QDate(2024, 1, 5)) << "dd/mm/yyyy"
                               << "05/01/2024";
    QTest::newRow("upper case") << QVariant(QDate(2024, 1, 5)) << "MM/DD/YYYY"
                                << "01/05/2024";
    QTest::newRow("stored form") << QVariant(QDate(2024, 1, 5)) << "yyyymmdd"
                                 << "20240105";
    QTest::newRow("short fields") << QVariant(QDate(2024, 1, 5)) << "d/m/yy"
                                  << "5/1/24";
    QTest::newRow("m after h is minutes") << QVariant(morning) << "hh:mm:ss"
                                          << "09:07:03";
    QTest::newRow("m before s is minutes") << QVariant(morning) << "m:ss"
                                           << "7:03";
    QTest::newRow("n minutes, AM") << QVariant(morning) << "h:nn AM/PM"
                                   << "9:07 AM";
    QTest::newRow("PM") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(13, 0))) << "h am/pm"
                        << "1 pm";
    QTest::newRow("noon is 12") << QVariant(QDateTime(QDate(2024, 1, 5), QTime(12, 30)))
                                << "hh:nn A/P"
                                << "12:30 P";
    QTest::newRow("quarter and weekday") << QVariant(QDate(2024, 5, 5)) << "q w"
                                         << "2 1";
    QTest::newRow("date text") << QVariant(QStringLiteral("05/01/2024")) << "yyyy-mm-dd"
                               << "2024-01-05";
    QTest::newRow("serial") << QVariant(45296.5) << "dd/mm/yyyy hh:nn"
                            << "05/01/2024 12:00";
    QTest::newRow("quoted letters") << QVariant(QDate(2024, 1, 5)) << "\"day\" d"
                                    << "day 5";
}

void TstVb::formatDates()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(vb::Format(value, pattern), expected);
}

void TstVb::serials_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<double>("serial");
    QTest::newRow("base") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("1900") << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << 2.0;
    QTest::newRow("noon") << QDateTime(QDate(2024, 1, 5), QTime(12, 0)) << 45296.5;
    QTest::newRow("before the base") << QDateTime(QDate(1899, 12, 29), QTime(6, 0)) << -1.25;
    QTest::newRow("leap day") << QDateTime(QDate(2000, 2, 29), QTime(18, 0)) << 36585.75;
}

void TstVb::serials()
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

void TstVb::readDates_data()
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

void TstVb::readDates()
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

void TstVb::dateAdd_data()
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

void TstVb::dateAdd()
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

void TstVb::dateDiff_data()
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

void TstVb::dateDiff()
{
    QFETCH(QString, interval);
    QFETCH(QDateTime, a);
    QFETCH(QDateTime, b);
    QFETCH(qlonglong, expected);
    QCOMPARE(vb::DateDiff(interval, a, b), expected);
}

void TstVb::textSearch_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("textCompare");
    QTest::addColumn<int>("expected"); // -5: error 5
    QTest::newRow("InStr found") << "InStr" << 1 << "a;b;c"
                                 << ";" << false << 2;
    QTest::newRow("InStr from start") << "InStr" << 3 << "a;b;c"
                                      << ";" << false << 4;
    QTest::newRow("InStr past the end") << "InStr" << 6 << "a;b;c"
                                        << ";" << false << 0;
    QTest::newRow("InStr empty find") << "InStr" << 2 << "abc"
                                      << "" << false << 2;
    QTest::newRow("InStr case counts") << "InStr" << 1 << "ABC"
                                       << "b" << false << 0;
    QTest::newRow("InStr case-blind") << "InStr" << 1 << "ABC"
                                      << "b" << true << 2;
    QTest::newRow("InStr start 0") << "InStr" << 0 << "abc"
                                   << "b" << false << -5;
    QTest::newRow("InStrRev last") << "InStrRev" << -1 << "abcabc"
                                   << "bc" << false << 5;
    QTest::newRow("InStrRev within start") << "InStrRev" << 5 << "abcabc"
                                           << "bc" << false << 2;
    QTest::newRow("InStrRev none") << "InStrRev" << -1 << "abc"
                                   << "x" << false << 0;
}

void TstVb::textSearch()
{
    QFETCH(QString, call);
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(bool, textCompare);
    QFETCH(int, expected);
    int result = 0;
    const long error = errorOf([&] {
        result = call == QLatin1String("InStr") ? vb::InStr(start, text, find, textCompare)
                                                : vb::InStrRev(text, find, start, textCompare);
    });
    if (expected == -5)
        QCOMPARE(error, 5L);
    else
        QCOMPARE(result, expected);
}

void TstVb::caseBlindCompare()
{
    QCOMPARE(vb::StrCompText(QStringLiteral("Ñandú"), QStringLiteral("ñANDÚ")), 0);
    QCOMPARE(vb::StrCompText(QStringLiteral("abc"), QStringLiteral("ABD")), -1);
    QCOMPARE(vb::StrCompText(QStringLiteral("b"), QStringLiteral("A")), 1);
}

QTEST_APPLESS_MAIN(TstVb)
#include "tst_vb.moc"
