#include "platform/core/vb/Currency.h"
#include "platform/core/vb/VbFormat.h"

#include "vb_locale.h"

#include <QTest>

class TstVbFormat final : public QObject
{
    Q_OBJECT

private slots:
    void init() { useLocale(QStringLiteral(".")); }

    void formatNumbers_data();
    void formatNumbers();
    void formatDates_data();
    void formatDates();
};

void TstVbFormat::formatNumbers_data()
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

void TstVbFormat::formatNumbers()
{
    QFETCH(QString, decimal);
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    useLocale(decimal);
    QCOMPARE(vb::Format(value, pattern), expected);
}

void TstVbFormat::formatDates_data()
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

void TstVbFormat::formatDates()
{
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(vb::Format(value, pattern), expected);
}

QTEST_APPLESS_MAIN(TstVbFormat)
#include "tst_vbformat.moc"
