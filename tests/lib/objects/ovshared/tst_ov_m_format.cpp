#include "objects/ovshared/Ov_M_Format.h"
#include "objects/ovshared/Ov_M_Library.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"

#include <QTest>

using namespace OvObjects::Ov_M_Format;
using platform::UserLocale;

namespace {

// A workstation as the library set-up leaves it: the day order follows the language.
// Null grouping: the usual one for the decimal separator.
void useWorkstation(const QString &decimal, const QString &lang, const QString &grouping = {})
{
    UserLocale::setStorePath(QString());
    UserLocale::reset();
    UserLocale::set(platform::LOCALE_SDECIMAL, decimal);
    const QString usual = decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
    UserLocale::set(platform::LOCALE_STHOUSAND, grouping.isNull() ? usual : grouping);
    UserLocale::set(platform::LOCALE_SSHORTDATE,
        lang == QLatin1String("en") ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
    OvObjects::librarySettings().lang = lang;
}

QVariant money(qint64 raw)
{
    return QVariant::fromValue(Currency::fromRaw(raw));
}

// Same type and same value.
void compareTyped(const QVariant &actual, const QVariant &expected)
{
    QCOMPARE(actual.metaType(), expected.metaType());
    if (expected.metaType() == QMetaType::fromType<Currency>())
        QCOMPARE(actual.value<Currency>().raw(), expected.value<Currency>().raw());
    else
        QCOMPARE(actual, expected);
}

} // namespace

class TstOvMFormat final : public QObject
{
    Q_OBJECT

private slots:
    void init() { platform::ui::TestHook::enable(); }
    void cleanup()
    {
        platform::ui::TestHook::clear();
        platform::ui::TestHook::disable();
    }

    void fmtNu_data();
    void fmtNu();
    void fmtNuCommaWithOtherGrouping_data();
    void fmtNuCommaWithOtherGrouping();
    void fmtDateTime_data();
    void fmtDateTime();
    void fmtDateTimeErrors_data();
    void fmtDateTimeErrors();
    void fmtTel_data();
    void fmtTel();
};

void TstOvMFormat::fmtNu_data()
{
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<float>("decimals");
    QTest::addColumn<bool>("sql");
    QTest::addColumn<bool>("truncate");
    QTest::addColumn<QVariant>("expected");
    const QVariant zero16 = QVariant(qint16(0));
    const QString c = QStringLiteral(",");
    const QString p = QStringLiteral(".");

    QTest::newRow("Null") << c << vb::Null() << 0.f << false << false << money(0);
    QTest::newRow("empty text, 2 decimals, comma")
        << c << QVariant(QString()) << 2.f << false << false << QVariant(QStringLiteral("0,00"));
    QTest::newRow("empty text, 2 decimals, point")
        << p << QVariant(QString()) << 2.f << false << false << QVariant(QStringLiteral("0.00"));
    QTest::newRow("not numeric, comma") << c << QVariant(QStringLiteral("abc")) << 2.f << false
                                        << false << QVariant(QStringLiteral("0,00"));
    QTest::newRow("not numeric, SQL") << c << QVariant(QStringLiteral("abc")) << 2.f << true
                                      << false << QVariant(QStringLiteral("0.00"));
    QTest::newRow("SQL, 2 decimals, comma")
        << c << QVariant(1234.5) << 2.f << true << false << QVariant(QStringLiteral("1234.50"));
    QTest::newRow("SQL, 2 decimals, point")
        << p << QVariant(1234.5) << 2.f << true << false << QVariant(QStringLiteral("1234.50"));
    QTest::newRow("SQL, no decimals, comma")
        << c << QVariant(1234.5) << 0.f << true << false << QVariant(QStringLiteral("1234.5"));
    QTest::newRow("SQL, no decimals, point")
        << p << QVariant(1234.5) << 0.f << true << false << QVariant(QStringLiteral("1234.5"));
    QTest::newRow("half away from zero")
        << c << QVariant(2.675) << 2.f << false << false << QVariant(QStringLiteral("2,68"));
    QTest::newRow("truncated") << c << QVariant(2.675) << 2.f << false << true
                               << QVariant(QStringLiteral("2,67"));
    QTest::newRow("truncated exactly")
        << p << QVariant(1.15) << 2.f << false << true << QVariant(QStringLiteral("1.15"));
    QTest::newRow("negative truncated")
        << p << QVariant(-2.675) << 2.f << false << true << QVariant(QStringLiteral("-2.67"));
    QTest::newRow("negative rounded")
        << p << QVariant(-2.675) << 2.f << false << false << QVariant(QStringLiteral("-2.68"));
    QTest::newRow("point text on a comma workstation")
        << c << QVariant(QStringLiteral("3.5")) << 0.f << false << false << money(35000);
    QTest::newRow("comma text on a comma workstation")
        << c << QVariant(QStringLiteral("3,5")) << 0.f << false << false << money(35000);
    QTest::newRow("point text on a point workstation")
        << p << QVariant(QStringLiteral(" 3.5 ")) << 0.f << false << false << money(35000);
    QTest::newRow("4 decimals kept, halves to even")
        << p << QVariant(0.03125) << 0.f << false << false << money(312);
    QTest::newRow("too large") << c << QVariant(1e20) << 0.f << false << false
                               << money(Currency::MaxWhole * Currency::Scale);
    QTest::newRow("too large as text, comma")
        << c << QVariant(QStringLiteral("1.5E+20")) << 0.f << false << false
        << money(Currency::MaxWhole * Currency::Scale);
    QTest::newRow("too large, SQL") << p << QVariant(1e20) << 0.f << true << false
                                    << QVariant(QStringLiteral("922337203685477"));
    QTest::newRow("below the range") << c << QVariant(-1e20) << 0.f << false << false << zero16;
    QTest::newRow("below the range, 2 decimals")
        << p << QVariant(-1e20) << 2.f << true << false << zero16;
    QTest::newRow("currency in") << c << money(25000) << 0.f << false << false << money(25000);
    QTest::newRow("decimals rounded")
        << p << QVariant(7) << 1.4f << false << false << QVariant(QStringLiteral("7.0"));
}

void TstOvMFormat::fmtNu()
{
    QFETCH(QString, decimal);
    QFETCH(QVariant, number);
    QFETCH(float, decimals);
    QFETCH(bool, sql);
    QFETCH(bool, truncate);
    QFETCH(QVariant, expected);
    useWorkstation(decimal, QStringLiteral("es"));
    compareTyped(Fmt_Nu(number, decimals, sql, truncate), expected);
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstOvMFormat::fmtNuCommaWithOtherGrouping_data()
{
    QTest::addColumn<QString>("grouping");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sql");
    QTest::addColumn<QVariant>("expected");
    const QString blank = QStringLiteral(" ");
    const QString none = QStringLiteral("");
    const QString nbsp = QString(QChar(0x00A0));
    const QString apostrophe = QStringLiteral("'");

    QTest::newRow("blank, point") << blank << "3.5" << false << money(35000);
    QTest::newRow("blank, comma") << blank << "3,5" << false << money(35000);
    QTest::newRow("blank, grouped comma") << blank << "1 234,5" << false << money(12345000);
    QTest::newRow("blank, grouped point") << blank << "1 234.5" << false << money(12345000);
    QTest::newRow("blank, negative point") << blank << "-0.25" << false << money(-2500);
    QTest::newRow("blank, point for SQL")
        << blank << "3.5" << true << QVariant(QStringLiteral("3.5"));
    QTest::newRow("nothing, point") << none << "3.5" << false << money(35000);
    QTest::newRow("nothing, comma") << none << "3,5" << false << money(35000);
    QTest::newRow("no-break space, point") << nbsp << " 3.5 " << false << money(35000);
    QTest::newRow("apostrophe, point") << apostrophe << "12.75" << false << money(127500);
    QTest::newRow("blank, not a number") << blank << "3.5x" << false << money(0);
}

void TstOvMFormat::fmtNuCommaWithOtherGrouping()
{
    QFETCH(QString, grouping);
    QFETCH(QString, text);
    QFETCH(bool, sql);
    QFETCH(QVariant, expected);
    useWorkstation(QStringLiteral(","), QStringLiteral("es"), grouping);
    compareTyped(Fmt_Nu(text, 0, sql), expected);
}

void TstOvMFormat::fmtDateTime_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("fmt");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");
    const QString es = QStringLiteral("es");
    const QString en = QStringLiteral("en");
    auto text = [](const char *s) { return QVariant(QString::fromUtf8(s)); };

    QTest::newRow("time to text") << es << 0 << QVariant(930) << text("09:30");
    QTest::newRow("time text in") << es << 0 << text("1745") << text("17:45");
    QTest::newRow("time zero") << es << 0 << QVariant(0) << text("");
    QTest::newRow("time from text") << es << 1 << text("09:30") << QVariant(930.0);
    QTest::newRow("time hour only") << es << 1 << text("09:") << QVariant(900.0);
    QTest::newRow("time one-digit hour") << es << 1 << text("9:30") << QVariant(0.0);
    QTest::newRow("date es") << es << 2 << QVariant(20240105) << text("05/01/2024");
    QTest::newRow("date en") << en << 2 << QVariant(20240105) << text("01/05/2024");
    QTest::newRow("date en, day above 12") << en << 2 << QVariant(20240131.0) << text("01/31/2024");
    QTest::newRow("date month 13") << es << 2 << QVariant(20241305) << text("");
    QTest::newRow("date 30 February") << es << 2 << QVariant(20240230) << text("");
    QTest::newRow("month") << es << 2 << QVariant(202405) << text("05/2024");
    QTest::newRow("date zero") << es << 2 << QVariant(0) << text("");
    QTest::newRow("date Null") << es << 2 << vb::Null() << text("");
    QTest::newRow("to number 2-digit 99") << es << 3 << text("05/01/99") << QVariant(19990105.0);
    QTest::newRow("to number 2-digit 50") << es << 3 << text("05/01/50") << QVariant(20500105.0);
    QTest::newRow("to number es") << es << 3 << text("05/01/2024") << QVariant(20240105.0);
    QTest::newRow("to number en") << en << 3 << text("01/05/2024") << QVariant(20240105.0);
    QTest::newRow("to number en, no month 13") << en << 3 << text("13/05/2024") << QVariant(0.0);
    QTest::newRow("to number month") << es << 3 << text("01/2024") << QVariant(202401.0);
    QTest::newRow("to number short month") << es << 3 << text("01/24") << QVariant(202401.0);
    QTest::newRow("to number no such day") << es << 3 << text("31/02/2024") << QVariant(0.0);
    QTest::newRow("to number other length") << es << 3 << text("5/1/2024x") << QVariant(0.0);
    QTest::newRow("to number year first") << es << 3 << text("2024-01-05") << QVariant(0.0);
    QTest::newRow("10 to 8") << es << 4 << text("05/01/2024") << text("05/01/24");
    QTest::newRow("10 to 8 invalid") << es << 4 << text("32/01/2024") << text("");
    QTest::newRow("day") << es << 5 << QVariant(20240105) << text("05");
    QTest::newRow("month field") << es << 6 << text("20240105") << text("01");
    QTest::newRow("year") << es << 7 << QVariant(20240105) << text("2024");
    QTest::newRow("year of 0") << es << 7 << QVariant(0) << QVariant(0);
    QTest::newRow("8 to 10") << es << 8 << text("05/01/99") << text("05/01/1999");
    QTest::newRow("8 to 10 en") << en << 8 << text("12/31/30") << text("12/31/2030");
    QTest::newRow("inverted es") << es << 9 << text("05/01/2024") << text("2024-01-05");
    QTest::newRow("inverted en") << en << 9 << text("01/05/2024") << text("2024-01-05");
    QTest::newRow("inverted invalid") << es << 9 << text("abc") << QVariant(0);
    QTest::newRow("unknown conversion") << es << 42 << QVariant(1) << QVariant();
}

void TstOvMFormat::fmtDateTime()
{
    QFETCH(QString, lang);
    QFETCH(int, fmt);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    // The comma workstation shows the stored numbers are read as whole texts, not decimals.
    useWorkstation(QStringLiteral(","), lang);
    compareTyped(Fmt_DateTime(fmt, input), expected);
    QVERIFY(platform::ui::TestHook::shown().isEmpty());
}

void TstOvMFormat::fmtDateTimeErrors_data()
{
    QTest::addColumn<int>("fmt");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("Null time") << int(efd_Time_NumToStr) << vb::Null() << QVariant()
                               << "94 - Invalid use of Null";
    QTest::newRow("day of a word") << int(efd_Date_Num_GetDay) << QVariant(QStringLiteral("abc"))
                                   << QVariant() << "13 - Type mismatch";
    QTest::newRow("year of empty text")
        << int(efd_Date_Num_GetYear) << QVariant(QString()) << QVariant() << "13 - Type mismatch";
    // The text is built before its month is checked, and comes back as it stands.
    QTest::newRow("letters as month")
        << int(efd_Date_NumToStr) << QVariant(QStringLiteral("2024ab05"))
        << QVariant(QStringLiteral("05/ab/2024")) << "13 - Type mismatch";
}

void TstOvMFormat::fmtDateTimeErrors()
{
    QFETCH(int, fmt);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);
    QFETCH(QString, prompt);
    useWorkstation(QStringLiteral(","), QStringLiteral("es"));
    compareTyped(Fmt_DateTime(fmt, input), expected);
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, prompt);
    QCOMPARE(shown.at(0).title, QStringLiteral("Panelkit::Fmt_DateTime"));
    QCOMPARE(shown.at(0).style, int(platform::ui::vbCritical | platform::ui::vbOKOnly));
}

void TstOvMFormat::fmtTel_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("punctuation") << "+34 (600) 12-34-56"
                                 << "34600123456";
    QTest::newRow("letters and dots") << "tel. 93.412.ab"
                                      << "93412";
    QTest::newRow("non-ASCII digits dropped") << QString::fromUtf8("6\u0661\u00B2") << "6";
    QTest::newRow("empty") << ""
                           << "";
}

void TstOvMFormat::fmtTel()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(Fmt_Tel(input), expected);
}

QTEST_APPLESS_MAIN(TstOvMFormat)
#include "tst_ov_m_format.moc"
