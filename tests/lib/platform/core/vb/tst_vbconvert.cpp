// The conversions of a value to a Boolean (CBool) and of a stored amount to money.
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include "test_helpers.h"
#include "vb_locale.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::errorOf;

class TstVbConvert final : public QObject
{
    Q_OBJECT

private slots:
    void cBool_data();
    void cBool();
    void fromStored_data();
    void fromStored();
};

void TstVbConvert::cBool_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected"); // when no error
    QTest::addColumn<long>("error");
    QTest::newRow("true, any case") << u"."_s << QVariant(u"tRUE"_s) << true << 0L;
    QTest::newRow("false with blanks") << u"."_s << QVariant(u" \tFalse "_s) << false << 0L;
    QTest::newRow("zero text") << u"."_s << QVariant(u"0"_s) << false << 0L;
    QTest::newRow("minus one text") << u"."_s << QVariant(u"-1"_s) << true << 0L;
    QTest::newRow("a fraction is not zero") << u"."_s << QVariant(u"0.5"_s) << true << 0L;
    // The locale's reading: on a comma workstation "0,5" is a half, not Val's 0.
    QTest::newRow("comma fraction") << u","_s << QVariant(u"0,5"_s) << true << 0L;
    QTest::newRow("zero with decimals") << u","_s << QVariant(u"0,00"_s) << false << 0L;
    QTest::newRow("hex") << u"."_s << QVariant(u"&H10"_s) << true << 0L;
    QTest::newRow("number 0") << u"."_s << QVariant(0) << false << 0L;
    QTest::newRow("number 2") << u"."_s << QVariant(qint64(2)) << true << 0L;
    QTest::newRow("double") << u"."_s << QVariant(0.25) << true << 0L;
    QTest::newRow("currency 0") << u"."_s << QVariant::fromValue(Currency()) << false << 0L;
    QTest::newRow("boolean") << u"."_s << QVariant(true) << true << 0L;
    QTest::newRow("a date") << u"."_s << QVariant(QDateTime(QDate(2024, 5, 1), QTime(0, 0))) << true
                            << 0L;
    QTest::newRow("empty variant") << u"."_s << QVariant() << false << 0L;
    QTest::newRow("empty text") << u"."_s << QVariant(u""_s) << false << 13L;
    QTest::newRow("other word") << u"."_s << QVariant(u"Yes"_s) << false << 13L;
    QTest::newRow("Spanish word") << u"."_s << QVariant(u"Verdadero"_s) << false << 13L;
    QTest::newRow("number and word") << u"."_s << QVariant(u"1 True"_s) << false << 13L;
    QTest::newRow("leading number") << u"."_s << QVariant(u"12abc"_s) << false << 13L;
    QTest::newRow("null") << u"."_s << vb::Null() << false << 94L;
    QTest::newRow("beyond a double") << u"."_s << QVariant(u"1e400"_s) << false << 6L;
}

void TstVbConvert::cBool()
{
    QFETCH(QString, decimal);
    QFETCH(QVariant, value);
    QFETCH(bool, expected);
    QFETCH(long, error);
    useLocale(decimal);
    bool result = !expected;
    QCOMPARE(errorOf([&] { result = vb::CBool(value); }), error);
    const std::optional<bool> quiet = vb::BooleanOf(value);
    QCOMPARE(quiet.has_value(), error == 0);
    if (error == 0) {
        QCOMPARE(result, expected);
        QCOMPARE(*quiet, expected);
    }
}

void TstVbConvert::fromStored_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("raw"); // when no error
    QTest::addColumn<long>("error");
    QTest::newRow("DECIMAL text") << QVariant(u"1234.5678"_s) << qint64(12345678) << 0L;
    QTest::newRow("DECIMAL text, negative") << QVariant(u"-0.0100"_s) << qint64(-100) << 0L;
    QTest::newRow("a double's text") << QVariant(u"0.30000000000000004"_s) << qint64(3000) << 0L;
    QTest::newRow("a double's text, exponent") << QVariant(u"1.5E-3"_s) << qint64(15) << 0L;
    QTest::newRow("tie at the fifth decimal, to even")
        << QVariant(u"2.00005"_s) << qint64(20000) << 0L;
    QTest::newRow("tie at the fifth decimal, up") << QVariant(u"2.00015"_s) << qint64(20002) << 0L;
    QTest::newRow("past the tie") << QVariant(u"2.000050001"_s) << qint64(20001) << 0L;
    QTest::newRow("negative tie") << QVariant(u"-2.00015"_s) << qint64(-20002) << 0L;
    QTest::newRow("blanks around") << QVariant(u" 7 "_s) << qint64(70000) << 0L;
    QTest::newRow("empty text") << QVariant(u""_s) << qint64(0) << 0L;
    QTest::newRow("null") << vb::Null() << qint64(0) << 0L;
    QTest::newRow("empty") << QVariant() << qint64(0) << 0L;
    QTest::newRow("double") << QVariant(108.9) << qint64(1089000) << 0L;
    QTest::newRow("negative double") << QVariant(-18.9) << qint64(-189000) << 0L;
    QTest::newRow("whole number") << QVariant(qint64(-21)) << qint64(-210000) << 0L;
    QTest::newRow("currency") << QVariant::fromValue(Currency::fromRaw(5)) << qint64(5) << 0L;
    QTest::newRow("a comma is no stored decimal") << QVariant(u"1,5"_s) << qint64(0) << 13L;
    QTest::newRow("letters") << QVariant(u"abc"_s) << qint64(0) << 13L;
    QTest::newRow("past the range") << QVariant(u"1e20"_s) << qint64(0) << 6L;
    QTest::newRow("past the range, decimal") << QVariant(u"922337203685478"_s) << qint64(0) << 6L;
    QTest::newRow("a date") << QVariant(QDate(2024, 1, 1)) << qint64(0) << 13L;
}

void TstVbConvert::fromStored()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, raw);
    QFETCH(long, error);
    // A stored amount reads the same whatever the workstation's separator.
    for (const QString &decimal : { u"."_s, u","_s }) {
        useLocale(decimal);
        Currency result;
        QCOMPARE(errorOf([&] { result = Currency::fromStored(value); }), error);
        if (error == 0)
            QCOMPARE(result.raw(), raw);
    }
}

QTEST_GUILESS_MAIN(TstVbConvert)
#include "tst_vbconvert.moc"
