#include "objects/ovshared/Ov_M_FormatWords.h"

#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/OvError.h"
#include "platform/core/vb/Vb.h"

#include <QTest>

using namespace OvObjects;
using namespace OvObjects::Ov_M_Format;

namespace {

void useDecimalSeparator(const QString &separator)
{
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, separator);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND,
        separator == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(","));
}

QVariant cur(std::int64_t raw)
{
    return QVariant::fromValue(Currency::fromRaw(raw));
}

} // namespace

class TstOvMFormatwords final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void spanish_data();
    void spanish();
    void spanishLowerCasesTheCallersCurrency();
    void spanishRejectsText();
    void portuguese_data();
    void portuguese();
    void english_data();
    void english();
    void englishBeyondQuadrillions_data();
    void englishBeyondQuadrillions();
    void commaWorkstation_data();
    void commaWorkstation();
    void chosenByLibraryLanguage_data();
    void chosenByLibraryLanguage();
};

void TstOvMFormatwords::initTestCase()
{
    platform::UserLocale::setStorePath(QString()); // items in memory only
}

void TstOvMFormatwords::init()
{
    platform::UserLocale::reset();
    useDecimalSeparator(QStringLiteral("."));
    librarySettings().lang.clear();
}

void TstOvMFormatwords::spanish_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QVariant &amount, const char *expected) {
        QTest::newRow(name) << amount << QString::fromUtf8(expected);
    };
    row("0", 0, "cero euros");
    row("1", 1, "un euro");
    row("2", 2, "dos euros");
    row("16", 16, "dieciseis euros");
    row("21", 21, "veintiun euros");
    row("31", 31, "treinta y un euros");
    row("100", 100, "cien euros");
    row("101", 101, "ciento un euros");
    row("115", 115, "ciento quince euros");
    row("200", 200, "doscientos euros");
    row("1000", 1000, "mil euros");
    row("1001", 1001, "mil un euros");
    row("2000", 2000, "dos mil euros");
    row("10000", 10000, "diez mil euros");
    row("21000", 21000, "veintiun mil euros");
    row("101000", 101000, "ciento un mil euros");
    row("200000", 200000, "doscientos mil euros");
    row("1000000", 1000000, "un millón de euros");
    row("1000001", 1000001, "un millón un euros");
    row("1001000", 1001000, "un millón mil euros");
    row("2000000", 2000000, "dos millones de euros");
    row("1000000000", 1000000000, "mil millones de euros");
    row("1001000000", 1001000000, "mil un millones de euros");
    row("1234567.89", 1234567.89,
        "un millón doscientos treinta y cuatro mil quinientos sesenta y siete euros con "
        "ochenta y nueve");
    row("999999.5", 999999.5,
        "novecientos noventa y nueve mil novecientos noventa y nueve euros con cincuenta");
    row("0.5", 0.5, "cero euros con cincuenta");
    row("0.01", 0.01, "cero euros con uno");
    row("1.01", 1.01, "un euro con uno");
    row("12.05", 12.05, "doce euros con cinco");
    row("12.349 cut, not rounded", 12.349, "doce euros con treinta y cuatro");
    row("21.21", 21.21, "veintiun euros con veintiuno");
    row("999999999999", 999999999999LL,
        "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos "
        "noventa y nueve mil novecientos noventa y nueve euros");
    row("10^12 as digits", 1000000000000LL, "1000000000000");
    row("10^12 and a half as digits", 1000000000000.5, "1000000000000.5");
    row("capped", 1e20, "922337203685477");
    row("null", vb::Null(), "cero euros");
    row("empty", QVariant(), "cero euros");
    row("text", QStringLiteral("1234.5"), "mil doscientos treinta y cuatro euros con cincuenta");
    row("currency value", cur(10100), "un euro con uno");
    // The sign is read, not dropped.
    row("-5", -5, "menos cinco euros");
    row("-1.5", -1.5, "menos un euro con cincuenta");
    row("-1000000 text", QStringLiteral("-1000000"), "menos un millón de euros");
    row("-10^20 capped", -1e20, "-922337203685477");
    row("below a ten-thousandth", -0.00001, "cero euros");
    // Decimals beyond the cents alone still name the currency.
    row("12.004", 12.004, "doce euros");
}

void TstOvMFormatwords::spanish()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, expected);
    QString currency = QStringLiteral("euro");
    QCOMPARE(Fmt_AmountToTextEs(amount, currency), expected);
}

void TstOvMFormatwords::spanishLowerCasesTheCallersCurrency()
{
    QString currency = QStringLiteral("EuRo");
    QCOMPARE(Fmt_AmountToTextEs(1, currency), QStringLiteral("un euro"));
    QCOMPARE(currency, QStringLiteral("euro"));
}

void TstOvMFormatwords::spanishRejectsText()
{
    QString currency = QStringLiteral("EURO");
    try {
        Fmt_AmountToTextEs(QStringLiteral("doce"), currency);
        QFAIL("no error raised");
    } catch (const OvError &e) {
        QCOMPARE(e.number, long(platform::errTypeMismatch));
    }
    QCOMPARE(currency, QStringLiteral("euro"));
}

void TstOvMFormatwords::portuguese_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QVariant &amount, const char *expected) {
        QTest::newRow(name) << amount << QStringLiteral("euro") << QString::fromUtf8(expected);
    };
    row("0", 0, "");
    row("1", 1, "um euro");
    row("2", 2, "dois euros");
    row("16", 16, "dezesseis euros");
    row("21", 21, "vinte e um euros");
    row("100", 100, "cem euros");
    row("101", 101, "cento e um euros");
    row("250", 250, "duzentos e cinqüenta euros");
    row("999", 999, "novecentos e noventa e nove euros");
    row("1000", 1000, "um mil, euros");
    row("1001", 1001, "um mil e um euros");
    row("1100", 1100, "um mil e cem euros");
    row("1150", 1150, "um mil, cento e cinqüenta euros");
    row("21000", 21000, "vinte e um mil, euros");
    row("1000000", 1000000, "um milhão, de euros");
    row("1000001", 1000001, "um milhão, e um euros");
    row("1001000", 1001000, "um milhão, e um mil, euros");
    row("2000000", 2000000, "dois milhões, de euros");
    row("2500000", 2500000, "dois milhões, e quinhentos mil, euros");
    row("1001500000", 1001500000, "um bilhão, um milhão, e quinhentos mil, euros");
    row("5003000000", 5003000000LL, "cinco bilhões, e três milhões, de euros");
    row("1234567.89", 1234567.89,
        "um milhão, duzentos e trinta e quatro mil, quinhentos e sessenta e sete euros e "
        "oitenta e nove centavos");
    row("1000000.5", 1000000.5, "um milhão, de euros e cinqüenta centavos");
    row("0.5", 0.5, "cinqüenta centavos");
    row("0.01", 0.01, "um centavo");
    row("1.01", 1.01, "um euro e um centavo");
    row("1.5", 1.5, "um euro e cinqüenta centavos");
    row("2.05", 2.05, "dois euros e cinco centavos");
    row("12.345", 12.345, "doze euros e trinta e quatro centavos");
    row("12.346", 12.346, "doze euros e trinta e cinco centavos");
    row("12.3449", 12.3449, "doze euros e trinta e quatro centavos");
    row("12.3451", 12.3451, "doze euros e trinta e cinco centavos");
    row("trillions", 2000001000000LL, "dois trilhões, e um milhão, de euros");
    row("capped", 1e20,
        "novecentos e vinte e dois trilhões, trezentos e trinta e sete bilhões, duzentos e "
        "três milhões, seiscentos e oitenta e cinco mil, quatrocentos e setenta e sete euros");
    row("not a number", QStringLiteral("doze"), "");
    row("null", vb::Null(), "");
    row("text", QStringLiteral("2.05"), "dois euros e cinco centavos");
    // Negative amounts say so.
    row("-2", -2, "menos dois euros");
    row("-0.5", -0.5, "menos cinqüenta centavos");
    row("-1001 text", QStringLiteral("-1001"), "menos um mil e um euros");
    // Cents that round up to a hundred make one more unit.
    row("1.996", 1.996, "dois euros");
    row("0.999", 0.999, "um euro");
    row("999.9951", 999.9951, "um mil, euros");
    // Less than half a cent is nothing to write.
    row("0.004", 0.004, "");
    QTest::newRow("currency keeps its case")
        << QVariant(2) << QStringLiteral("Euro") << QStringLiteral("dois Euros");
}

void TstOvMFormatwords::portuguese()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, currency);
    QFETCH(QString, expected);
    const QString passed = currency;
    QCOMPARE(Fmt_AmountToTextPt(amount, currency), expected);
    QCOMPARE(currency, passed);
}

void TstOvMFormatwords::english_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char *name, const QVariant &amount, const char *expected) {
        QTest::newRow(name) << amount << QString::fromUtf8(expected);
    };
    row("0", 0, "zero euros and zero cents");
    row("1", 1, "one euro and zero cents");
    row("21", 21, "twenty one euros and zero cents");
    row("101", 101, "one hundred one euros and zero cents");
    row("123", 123, "one hundred twenty three euros and zero cents");
    row("1000", 1000, "one thousand euros and zero cents");
    row("1001", 1001, "one thousand one euros and zero cents");
    row("1000000", 1000000, "one million euros and zero cents");
    row("2500000", 2500000, "two million five hundred thousand euros and zero cents");
    row("1234567.89", 1234567.89,
        "one million two hundred thirty four thousand five hundred sixty seven euros and "
        "eighty nine cents");
    row("0.5", 0.5, "zero euros and fifty cents");
    row("0.01", 0.01, "zero euros and one cent");
    row("1.01", 1.01, "one euro and one cent");
    row("12.05", 12.05, "twelve euros and five cents");
    row("10^15", 1e15, "one quadrillion euros and zero cents");
    row("10^18 - 1", 999999999999999999LL,
        "nine hundred ninety nine quadrillion nine hundred ninety nine trillion nine hundred "
        "ninety nine billion nine hundred ninety nine million nine hundred ninety nine "
        "thousand nine hundred ninety nine euros and zero cents");
    row("currency value", cur(120500), "twelve euros and five cents");
    row("text", QStringLiteral("1001.5"), "one thousand one euros and fifty cents");
    row("not a number", QStringLiteral("twelve"), "");
    row("null", vb::Null(), "");
    row("empty", QVariant(), "zero euros and zero cents");
    row("half a cent to even", 0.125, "zero euros and twelve cents");
    // Negative amounts say so.
    row("-5.25", -5.25, "minus five euros and twenty five cents");
    row("-1 currency", cur(-10000), "minus one euro and zero cents");
    // Cents are rounded whole, carrying into the units.
    row("0.999", 0.999, "one euro and zero cents");
    row("41.996", 41.996, "forty two euros and zero cents");
    row("5.001", 5.001, "five euros and zero cents");
}

void TstOvMFormatwords::english()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, expected);
    const QString currency = QStringLiteral("Euro");
    QCOMPARE(Fmt_AmountToTextEn(amount, currency), expected);
}

void TstOvMFormatwords::englishBeyondQuadrillions_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<long>("error");
    QTest::newRow("10^18") << QVariant(1e18) << long(platform::errSubscriptOutOfRange);
    QTest::newRow("10^18 whole") << QVariant(1000000000000000000LL)
                                 << long(platform::errSubscriptOutOfRange);
    QTest::newRow("-10^18") << QVariant(-1e18) << long(platform::errSubscriptOutOfRange);
    QTest::newRow("10^30") << QVariant(1e30) << long(platform::errOverflow);
}

void TstOvMFormatwords::englishBeyondQuadrillions()
{
    QFETCH(QVariant, amount);
    QFETCH(long, error);
    try {
        Fmt_AmountToTextEn(amount, QStringLiteral("euro"));
        QFAIL("no error raised");
    } catch (const OvError &e) {
        QCOMPARE(e.number, error);
    }
}

void TstOvMFormatwords::commaWorkstation_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("expected");
    QTest::newRow("es comma text") << QStringLiteral("es") << QVariant(QStringLiteral("12,5"))
                                   << QStringLiteral("doce euros con cincuenta");
    QTest::newRow("es point text") << QStringLiteral("es") << QVariant(QStringLiteral("3.5"))
                                   << QStringLiteral("tres euros con cincuenta");
    QTest::newRow("es number") << QStringLiteral("es") << QVariant(2.05)
                               << QStringLiteral("dos euros con cinco");
    QTest::newRow("es digits") << QStringLiteral("es") << QVariant(1000000000000.5)
                               << QStringLiteral("1000000000000,5");
    QTest::newRow("pt comma text") << QStringLiteral("pt") << QVariant(QStringLiteral("-12,5"))
                                   << QStringLiteral("menos doze euros e cinqüenta centavos");
    QTest::newRow("pt point text") << QStringLiteral("pt") << QVariant(QStringLiteral("3.5"))
                                   << QStringLiteral("três euros e cinqüenta centavos");
    QTest::newRow("en comma text") << QStringLiteral("en") << QVariant(QStringLiteral("12,5"))
                                   << QStringLiteral("twelve euros and fifty cents");
}

void TstOvMFormatwords::commaWorkstation()
{
    QFETCH(QString, lang);
    QFETCH(QVariant, amount);
    QFETCH(QString, expected);
    useDecimalSeparator(QStringLiteral(","));
    librarySettings().lang = lang;
    QString currency = QStringLiteral("euro");
    QCOMPARE(Fmt_AmountToText(amount, currency), expected);
}

void TstOvMFormatwords::chosenByLibraryLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("currencyAfter");
    const auto row = [](const char *lang, const char *expected, const char *currencyAfter) {
        QTest::newRow(*lang ? lang : "before set-up") << QString::fromUtf8(
            lang) << QString::fromUtf8(expected) << QString::fromUtf8(currencyAfter);
    };
    row("es", "dos euros", "euro");
    row("pt", "dois Euros", "Euro");
    row("en", "two euros and zero cents", "Euro");
    row("ES", "", "Euro"); // codes compare exactly
    row("ca", "", "Euro");
    row("", "", "Euro");
}

void TstOvMFormatwords::chosenByLibraryLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, expected);
    QFETCH(QString, currencyAfter);
    librarySettings().lang = lang;
    QString currency = QStringLiteral("Euro");
    QCOMPARE(Fmt_AmountToText(2, currency), expected);
    QCOMPARE(currency, currencyAfter);
}

QTEST_APPLESS_MAIN(TstOvMFormatwords)
#include "tst_ov_m_formatwords.moc"
