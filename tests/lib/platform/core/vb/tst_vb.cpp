#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include "test_helpers.h"
#include "vb_locale.h"

#include <QTest>

using testsupport::errorOf;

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
    void currencyArithmetic_data();
    void currencyArithmetic();
    void currencyArithmeticErrors();
    void currencyFromText_data();
    void currencyFromText();
    void textSearch_data();
    void textSearch();
    void caseBlindCompare();
    void integerKinds_data();
    void integerKinds();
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

// Each case: an operation on two raw values (ten-thousandths) and the exact raw result.
void TstVb::currencyArithmetic_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<qint64>("a");
    QTest::addColumn<qint64>("b");
    QTest::addColumn<qint64>("expected");
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("add") << "+" << qint64(12345) << qint64(-345) << qint64(12000);
    QTest::newRow("add at the top") << "+" << max - 1 << qint64(1) << max;
    QTest::newRow("subtract to the bottom") << "-" << min + 1 << qint64(1) << min;
    QTest::newRow("negate") << "neg" << qint64(-5) << qint64(0) << qint64(5);
    QTest::newRow("abs") << "abs" << qint64(-123456) << qint64(0) << qint64(123456);
    // 10 x 1.21 = 12.1
    QTest::newRow("multiply") << "*" << qint64(100000) << qint64(12100) << qint64(121000);
    // 0.0001 x 0.5 = 0.00005: a tie goes to the even 0.0000; 0.0003 x 0.5 = 0.00015 to 0.0002
    QTest::newRow("multiply tie down") << "*" << qint64(1) << qint64(5000) << qint64(0);
    QTest::newRow("multiply tie up") << "*" << qint64(3) << qint64(5000) << qint64(2);
    QTest::newRow("multiply negative tie") << "*" << qint64(-3) << qint64(5000) << qint64(-2);
    // A product beyond 64 bits before the scaling still comes out exact.
    QTest::newRow("multiply wide")
        << "*" << qint64(900000000000000000LL) << qint64(100000) << qint64(9000000000000000000LL);
    QTest::newRow("multiply by an integer")
        << "*n" << qint64(12345) << qint64(-3) << qint64(-37035);
    // 10 / 1.21 = 8.264462...
    QTest::newRow("divide") << "/" << qint64(100000) << qint64(12100) << qint64(82645);
    // 0.0001 / 2 and 0.0003 / 2: ties to even
    QTest::newRow("divide by integer tie down") << "/n" << qint64(1) << qint64(2) << qint64(0);
    QTest::newRow("divide by integer tie up") << "/n" << qint64(3) << qint64(2) << qint64(2);
    QTest::newRow("divide negative") << "/n" << qint64(-3) << qint64(2) << qint64(-2);
    QTest::newRow("divide by a negative")
        << "/" << qint64(10000) << qint64(-30000) << qint64(-3333);
    // round(n): 2.345 to 2 decimals is 2.34, 2.355 is 2.36, -2.345 is -2.34
    QTest::newRow("round tie even") << "round" << qint64(23450) << qint64(2) << qint64(23400);
    QTest::newRow("round tie odd") << "round" << qint64(23550) << qint64(2) << qint64(23600);
    QTest::newRow("round negative tie") << "round" << qint64(-23450) << qint64(2) << qint64(-23400);
    QTest::newRow("round above tie") << "round" << qint64(23451) << qint64(2) << qint64(23500);
    QTest::newRow("round to whole") << "round" << qint64(25000) << qint64(0) << qint64(20000);
    QTest::newRow("round 4 unchanged") << "round" << qint64(12345) << qint64(4) << qint64(12345);
}

void TstVb::currencyArithmetic()
{
    QFETCH(QString, op);
    QFETCH(qint64, a);
    QFETCH(qint64, b);
    QFETCH(qint64, expected);
    const Currency x = Currency::fromRaw(a);
    const Currency y = Currency::fromRaw(b);
    Currency r;
    if (op == QLatin1String("+"))
        r = x + y;
    else if (op == QLatin1String("-"))
        r = x - y;
    else if (op == QLatin1String("neg"))
        r = -x;
    else if (op == QLatin1String("abs"))
        r = x.abs();
    else if (op == QLatin1String("*"))
        r = x * y;
    else if (op == QLatin1String("*n"))
        r = x * std::int64_t(b);
    else if (op == QLatin1String("/"))
        r = x / y;
    else if (op == QLatin1String("/n"))
        r = x / std::int64_t(b);
    else if (op == QLatin1String("round"))
        r = x.round(int(b));
    QCOMPARE(r.raw(), expected);
}

void TstVb::currencyArithmeticErrors()
{
    const Currency top = Currency::fromRaw(std::numeric_limits<qint64>::max());
    const Currency bottom = Currency::fromRaw(std::numeric_limits<qint64>::min());
    QCOMPARE(errorOf([&] { (void)(top + Currency::fromRaw(1)); }), 6L);
    QCOMPARE(errorOf([&] { (void)(bottom - Currency::fromRaw(1)); }), 6L);
    QCOMPARE(errorOf([&] { (void)(-bottom); }), 6L);
    QCOMPARE(errorOf([&] { (void)bottom.abs(); }), 6L);
    QCOMPARE(errorOf([&] { (void)(top * Currency::whole(2)); }), 6L);
    QCOMPARE(errorOf([&] { (void)(top * std::int64_t(2)); }), 6L);
    QCOMPARE(errorOf([&] { (void)(top / Currency::fromRaw(5000)); }), 6L);
    QCOMPARE(errorOf([&] { (void)(top / Currency()); }), 11L);
    QCOMPARE(errorOf([&] { (void)(top / std::int64_t(0)); }), 11L);
    QCOMPARE(errorOf([&] { (void)top.round(-1); }), 5L);
    // Rounding the top to whole units goes past the range.
    QCOMPARE(errorOf([&] { (void)top.round(0); }), 6L);
    QVERIFY(Currency().isZero());
    QVERIFY(!Currency::fromRaw(-1).isZero());
    QVERIFY(Currency::fromRaw(1) > Currency::fromRaw(-1));
    QCOMPARE(Currency::whole(21).raw(), qint64(210000));
    // Amounts written to a DOUBLE column come back exactly below 5E11.
    QCOMPARE(Currency::fromDouble(Currency::fromRaw(4999999999999999LL).toDouble()).raw(),
        qint64(4999999999999999LL));
}

void TstVb::currencyFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("raw");
    QTest::newRow("plain") << "21,5"
                           << "," << true << qint64(215000);
    QTest::newRow("point") << "21.5"
                           << "." << true << qint64(215000);
    QTest::newRow("other separator") << "21.5"
                                     << "," << false << qint64(0);
    QTest::newRow("negative") << " -0,0001 "
                              << "," << true << qint64(-1);
    QTest::newRow("plus") << "+3"
                          << "," << true << qint64(30000);
    QTest::newRow("no whole part") << ",5"
                                   << "," << true << qint64(5000);
    QTest::newRow("no decimals after") << "7,"
                                       << "," << true << qint64(70000);
    QTest::newRow("tie down") << "0,00005"
                              << "," << true << qint64(0);
    QTest::newRow("tie up") << "0,00015"
                            << "," << true << qint64(2);
    QTest::newRow("negative tie") << "-0,00015"
                                  << "," << true << qint64(-2);
    QTest::newRow("above tie") << "0,000050001"
                               << "," << true << qint64(1);
    QTest::newRow("top") << "922337203685477,5807"
                         << "," << true << std::numeric_limits<qint64>::max();
    QTest::newRow("bottom") << "-922337203685477,5808"
                            << "," << true << std::numeric_limits<qint64>::min();
    QTest::newRow("past the top") << "922337203685477,5808"
                                  << "," << false << qint64(0);
    QTest::newRow("far past the top") << "99999999999999999999999999999999"
                                      << "," << false << qint64(0);
    QTest::newRow("long fraction exact") << "499999999999,99994999999999999"
                                         << "," << true << qint64(4999999999999999LL);
    QTest::newRow("exponent") << "1e3"
                              << "," << false << qint64(0);
    QTest::newRow("two separators") << "1.2.3"
                                    << "." << false << qint64(0);
    QTest::newRow("grouping") << "1.234,5"
                              << "," << false << qint64(0);
    QTest::newRow("empty") << ""
                           << "," << false << qint64(0);
    QTest::newRow("sign alone") << "-"
                                << "," << false << qint64(0);
    QTest::newRow("letters") << "abc"
                             << "," << false << qint64(0);
    QTest::newRow("inner space") << "1 000"
                                 << "," << false << qint64(0);
}

void TstVb::currencyFromText()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, ok);
    QFETCH(qint64, raw);
    bool read = !ok;
    const Currency c = Currency::fromText(text, separator.at(0), &read);
    QCOMPARE(read, ok);
    QCOMPARE(c.raw(), raw);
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

// Five callers (number reading, Format, parameters, copies, workbooks) share this answer.
void TstVb::integerKinds_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    const int none = int(vb::IntegerKind::None);
    const int sig = int(vb::IntegerKind::Signed);
    const int uns = int(vb::IntegerKind::Unsigned);

    QTest::newRow("int") << QVariant(-7) << sig;
    QTest::newRow("long long") << QVariant(qlonglong(-9000000000LL)) << sig;
    QTest::newRow("short") << QVariant::fromValue(short(3)) << sig;
    QTest::newRow("char") << QVariant::fromValue(char(65)) << sig;
    QTest::newRow("byte") << QVariant::fromValue(uchar(250)) << uns;
    QTest::newRow("unsigned int") << QVariant(4000000000u) << uns;
    QTest::newRow("unsigned long long") << QVariant(qulonglong(18000000000000000000ULL)) << uns;
    QTest::newRow("boolean") << QVariant(true) << none;
    QTest::newRow("double") << QVariant(2.0) << none;
    QTest::newRow("currency") << QVariant::fromValue(Currency::fromRaw(10000)) << none;
    QTest::newRow("text of digits") << QVariant(QStringLiteral("12")) << none;
    QTest::newRow("empty") << QVariant() << none;
}

void TstVb::integerKinds()
{
    QFETCH(QVariant, value);
    QFETCH(int, kind);
    QCOMPARE(int(vb::integerKind(value)), kind);
}

QTEST_APPLESS_MAIN(TstVb)
#include "tst_vb.moc"
