// The grid's column model without a grid: type letters, cell texts, widths and empty cells.
#include "controls/grid/GridCells.h"

#include "platform/core/os/Locale.h"
#include "platform/core/vb/Vb.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvControls::GridCells;
using platform::UserLocale;

Q_DECLARE_METATYPE(QList<qint32>)
Q_DECLARE_METATYPE(OvControls::GridCells::EmptyRule)

namespace {

// "es": "," as the decimal separator; "en": ".".
void useLocale(const QString &lang)
{
    const bool spanish = lang == u"es";
    UserLocale::set(platform::LOCALE_SDECIMAL, spanish ? u","_s : u"."_s);
    UserLocale::set(platform::LOCALE_STHOUSAND, spanish ? u"."_s : u","_s);
}

const QString kYes = u"Sí"_s;
const QString kNo = u"No"_s;

} // namespace

class TstGridCells final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void typeCode_data();
    void typeCode();
    void typeCodes_data();
    void typeCodes();
    void renderCell_data();
    void renderCell();
    void renderMatrix_data();
    void renderMatrix();
    void percentListText_data();
    void percentListText();
    void percentsFromTwips_data();
    void percentsFromTwips();
    void percentValue_data();
    void percentValue();
    void twipsFromPercent_data();
    void twipsFromPercent();
    void fitToGrid();
    void hiddenList_data();
    void hiddenList();
    void cellEmpty_data();
    void cellEmpty();
};

void TstGridCells::initTestCase()
{
    UserLocale::setStorePath(QString()); // items in memory only
    UserLocale::reset();
}

void TstGridCells::cleanup()
{
    UserLocale::reset();
}

void TstGridCells::typeCode_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("code");
    const QString letters = u"tcksdlhnmpque"_s;
    for (int i = 0; i < letters.size(); ++i) {
        const QChar c = letters.at(i);
        QTest::addRow("%c", c.toLatin1()) << c << i;
        QTest::addRow("%c upper", c.toLatin1()) << c.toUpper() << i;
    }
    QTest::newRow("x") << QChar(u'x') << -1;
    QTest::newRow("blank") << QChar(u' ') << -1;
    QTest::newRow("digit") << QChar(u'1') << -1;
}

void TstGridCells::typeCode()
{
    QFETCH(QChar, letter);
    QFETCH(int, code);
    QCOMPARE(OvControls::GridCells::typeCode(letter), code);
}

void TstGridCells::typeCodes_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QList<qint32>>("previous");
    QTest::addColumn<QList<qint32>>("codes");

    // n, t, k, m give 7, 0, 2, 8 and element 5 is 0.
    QTest::newRow("ntkm") << u"ntkm"_s << QList<qint32> { 0 } << QList<qint32> { 0, 7, 0, 2, 8, 0 };
    QTest::newRow("NTKM") << u"NTKM"_s << QList<qint32> { 0 } << QList<qint32> { 0, 7, 0, 2, 8, 0 };
    QTest::newRow("all thirteen") << u"tcksdlhnmpque"_s << QList<qint32> { 0 }
                                  << QList<qint32> { 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                         0 };
    // An unknown letter keeps the element as the ReDim Preserve left it: previous's elements
    // 0 to 2 survive the first letter, everything beyond starts at 0.
    QTest::newRow("unknown letters")
        << u"nxtz"_s << QList<qint32> { 1, 5, 9, 3, 4, 6 } << QList<qint32> { 1, 7, 9, 0, 0, 0 };
    QTest::newRow("shorter list drops the old tail")
        << u"nt"_s << QList<qint32> { 0, 7, 0, 2, 8, 0 } << QList<qint32> { 0, 7, 0, 0 };
    QTest::newRow("one letter keeps element 2")
        << u"k"_s << QList<qint32> { 0, 7, 3, 2 } << QList<qint32> { 0, 2, 3 };
    QTest::newRow("empty keeps previous")
        << QString() << QList<qint32> { 0, 7, 0 } << QList<qint32> { 0, 7, 0 };
}

void TstGridCells::typeCodes()
{
    QFETCH(QString, letters);
    QFETCH(QList<qint32>, previous);
    QFETCH(QList<qint32>, codes);
    QCOMPARE(OvControls::GridCells::typeCodes(letters, previous), codes);
}

void TstGridCells::renderCell_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("code");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("alignLeft");

    const QVariant null = vb::Null();
    const QVariant empty = u""_s;
    const QVariant zero = 0;
    const QVariant time = 930;
    const QVariant date = u"20240131"_s;
    const QVariant month = u"202401"_s;
    const QVariant amount = 12.5;
    const QVariant lines = u"one\r\ntwo\r\nthree"_s;

    // The row's name gets the language after it (newRow copies the name).
    const auto row = [](const QString &name, const QString &lang, int code, const QVariant &value,
                         int digits, bool write, const QString &text, bool left) {
        QTest::newRow(qPrintable(name + u' ' + lang))
            << lang << code << value << digits << write << text << left;
    };
    const QString letters = u"tcksdlhnmpque"_s;

    for (const QString &lang : { u"es"_s, u"en"_s }) {
        const bool es = lang == u"es";
        const auto name = [](const char *n) { return QString::fromUtf8(n); };
        // Text kinds: the value as text, each CR LF one blank, left-aligned.
        for (int code : { 0, 1, 3, 11 })
            row(letters.at(code) + u" lines"_s, lang, code, lines, 0, true, u"one two three"_s,
                true);
        row(name("t null"), lang, 0, null, 0, true, QString(), true);
        row(name("t empty"), lang, 0, empty, 0, true, QString(), true);
        row(name("t 0"), lang, 0, zero, 0, true, u"0"_s, true);
        row(name("t 930"), lang, 0, time, 0, true, u"930"_s, true);
        row(name("t 20240131"), lang, 0, date, 0, true, u"20240131"_s, true);
        row(name("t 12.5"), lang, 0, amount, 0, true, es ? u"12,5"_s : u"12.5"_s, true);
        row(name("t ColsNumeric 3"), lang, 0, 7, 3, true, u"7"_s, true);
        row(name("other code"), lang, 13, lines, 0, true, u"one two three"_s, true);
        row(name("no code"), lang, -1, u"x"_s, 0, true, u"x"_s, true);
        row(name("lone line feed stays"), lang, 0, u"a\nb"_s, 0, true, u"a\nb"_s, true);

        // k: Sí for a non-zero number or True, No for "", zero, Null or False, the text
        // itself otherwise.
        row(name("k 1"), lang, 2, 1, 0, true, kYes, false);
        row(name("k -1"), lang, 2, u"-1"_s, 0, true, kYes, false);
        row(name("k 930"), lang, 2, time, 0, true, kYes, false);
        row(name("k 12.5"), lang, 2, amount, 0, true, kYes, false);
        row(name("k 0"), lang, 2, zero, 0, true, kNo, false);
        row(name("k null"), lang, 2, null, 0, true, kNo, false);
        row(name("k empty"), lang, 2, empty, 0, true, kNo, false);
        row(name("k true"), lang, 2, true, 0, true, kYes, false);
        row(name("k false"), lang, 2, false, 0, true, kNo, false);
        row(name("k True text"), lang, 2, u"true"_s, 0, true, kYes, false);
        row(name("k 0.5 text"), lang, 2, u"0.5"_s, 0, true, kYes, false);
        row(name("k 0.00 text"), lang, 2, u"0.00"_s, 0, true, kNo, false);
        row(name("k 0,00 text"), lang, 2, u"0,00"_s, 0, true, kNo, false);
        row(name("k blank"), lang, 2, u" "_s, 0, true, u" "_s, false);
        row(name("k text"), lang, 2, u"quizás"_s, 0, true, u"quizás"_s, false);
        row(name("k lines"), lang, 2, lines, 0, true, lines.toString(), false);

        // d: YYYYMM as MM/YYYY; other lengths are not written.
        row(name("d 202401"), lang, 4, month, 0, true, u"01/2024"_s, false);
        row(name("d 20240131"), lang, 4, date, 0, false, QString(), false);
        row(name("d null"), lang, 4, null, 0, false, QString(), false);
        row(name("d empty"), lang, 4, empty, 0, false, QString(), false);
        row(name("d 0"), lang, 4, zero, 0, false, QString(), false);

        // l: YYYYMMDD as DD/MM/YYYY, MM/DD/YYYY in English; other lengths are not written.
        row(name("l 20240131"), lang, 5, date, 0, true, es ? u"31/01/2024"_s : u"01/31/2024"_s,
            false);
        row(name("l 20240131 number"), lang, 5, 20240131, 0, true,
            es ? u"31/01/2024"_s : u"01/31/2024"_s, false);
        row(name("l 202401"), lang, 5, month, 0, false, QString(), false);
        row(name("l 2024013"), lang, 5, u"2024013"_s, 0, false, QString(), false);
        row(name("l null"), lang, 5, null, 0, false, QString(), false);
        row(name("l empty"), lang, 5, empty, 0, false, QString(), false);
        row(name("l 0"), lang, 5, zero, 0, false, QString(), false);

        // h: Format(V, "00:00").
        row(name("h 930"), lang, 6, time, 0, true, u"09:30"_s, false);
        row(name("h 930 text"), lang, 6, u"930"_s, 0, true, u"09:30"_s, false);
        row(name("h 1745"), lang, 6, 1745, 0, true, u"17:45"_s, false);
        row(name("h 0"), lang, 6, zero, 0, true, u"00:00"_s, false);
        row(name("h null"), lang, 6, null, 0, true, QString(), false);
        row(name("h empty"), lang, 6, empty, 0, true, QString(), false);

        // n: Fmt_Nu with 0 decimals; ColsNumeric above 1 pads to that many digits.
        row(name("n null"), lang, 7, null, 0, true, u"0"_s, false);
        row(name("n empty"), lang, 7, empty, 0, true, u"0"_s, false);
        row(name("n 0"), lang, 7, zero, 0, true, u"0"_s, false);
        row(name("n 930"), lang, 7, time, 0, true, u"930"_s, false);
        row(name("n 20240131"), lang, 7, date, 0, true, u"20240131"_s, false);
        row(name("n 12.5"), lang, 7, amount, 0, true, es ? u"12,5"_s : u"12.5"_s, false);
        row(name("n 12.5 text with a point"), lang, 7, u"12.5"_s, 0, true,
            es ? u"12,5"_s : u"12.5"_s, false);
        row(name("n not a number"), lang, 7, u"abc"_s, 0, true, u"0"_s, false);
        row(name("n ColsNumeric 3"), lang, 7, 7, 3, true, u"007"_s, false);
        row(name("n ColsNumeric 3 of 930"), lang, 7, time, 3, true, u"930"_s, false);
        row(name("n ColsNumeric 3 of 12.5"), lang, 7, amount, 3, true, u"013"_s, false);
        row(name("n ColsNumeric 3 of null"), lang, 7, null, 3, true, u"000"_s, false);
        row(name("n ColsNumeric 1"), lang, 7, 7, 1, true, u"7"_s, false);

        // m, p: two decimals; q, e: three.
        const QString sep = es ? u","_s : u"."_s;
        for (int code : { 8, 9 }) {
            const auto n = [&](const char *what) -> QString {
                return letters.at(code) + u' ' + QString::fromUtf8(what);
            };
            row(n("12.5"), lang, code, amount, 0, true, u"12"_s + sep + u"50"_s, false);
            row(n("null"), lang, code, null, 0, true, u"0"_s + sep + u"00"_s, false);
            row(n("empty"), lang, code, empty, 0, true, u"0"_s + sep + u"00"_s, false);
            row(n("0"), lang, code, zero, 0, true, u"0"_s + sep + u"00"_s, false);
            row(n("930"), lang, code, time, 0, true, u"930"_s + sep + u"00"_s, false);
        }
        for (int code : { 10, 12 }) {
            const auto n = [&](const char *what) -> QString {
                return letters.at(code) + u' ' + QString::fromUtf8(what);
            };
            row(n("12.5"), lang, code, amount, 0, true, u"12"_s + sep + u"500"_s, false);
            row(n("null"), lang, code, null, 0, true, u"0"_s + sep + u"000"_s, false);
            row(n("empty"), lang, code, empty, 0, true, u"0"_s + sep + u"000"_s, false);
            row(n("0"), lang, code, zero, 0, true, u"0"_s + sep + u"000"_s, false);
            row(n("1.2345"), lang, code, 1.2345, 0, true, u"1"_s + sep + u"235"_s, false);
        }
    }
}

void TstGridCells::renderCell()
{
    QFETCH(QString, lang);
    QFETCH(int, code);
    QFETCH(QVariant, value);
    QFETCH(int, digits);
    QFETCH(bool, write);
    QFETCH(QString, text);
    QFETCH(bool, alignLeft);

    useLocale(lang);
    RenderContext ctx { kYes, kNo, lang == u"en", digits };
    const Rendered r = OvControls::GridCells::renderCell(code, value, ctx);
    QCOMPARE(r.write, write);
    if (write)
        QCOMPARE(r.text, text);
    QCOMPARE(r.alignLeft, alignLeft);
}

// Every letter over the same values, in Spanish ("," decimal) and English ("."): Null, "", 0,
// 930, 20240131, 202401, 12.5, a text with a line break, and 7 with ColsNumeric 3. "-": the
// cell is not written.
void TstGridCells::renderMatrix_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QStringList>("texts");

    const QStringList text { u""_s, u""_s, u"0"_s, u"930"_s, u"20240131"_s, u"202401"_s, u"12,5"_s,
        u"a b"_s, u"7"_s };
    const QStringList two { u"0,00"_s, u"0,00"_s, u"0,00"_s, u"930,00"_s, u"20240131,00"_s,
        u"202401,00"_s, u"12,50"_s, u"0,00"_s, u"7,00"_s };
    const QStringList three { u"0,000"_s, u"0,000"_s, u"0,000"_s, u"930,000"_s, u"20240131,000"_s,
        u"202401,000"_s, u"12,500"_s, u"0,000"_s, u"7,000"_s };
    const QList<std::pair<QChar, QStringList>> table {
        { u't', text },
        { u'c', text },
        { u'k', { kNo, kNo, kNo, kYes, kYes, kYes, kYes, u"a\r\nb"_s, kYes } },
        { u's', text },
        { u'd', { u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"01/2024"_s, u"-"_s, u"-"_s, u"-"_s } },
        { u'l',
            { u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"31/01/2024"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s } },
        { u'h',
            { u""_s, u""_s, u"00:00"_s, u"09:30"_s, u"202401:31"_s, u"2024:01"_s, u"00:13"_s,
                u"a\r\nb"_s, u"00:07"_s } },
        { u'n',
            { u"0"_s, u"0"_s, u"0"_s, u"930"_s, u"20240131"_s, u"202401"_s, u"12,5"_s, u"0"_s,
                u"007"_s } },
        { u'm', two },
        { u'p', two },
        { u'q', three },
        { u'u', text },
        { u'e', three },
    };
    for (const QString &lang : { u"es"_s, u"en"_s }) {
        for (const auto &[letter, es] : table) {
            QStringList texts = es;
            for (QString &t : texts) {
                if (lang == u"en") {
                    t.replace(u',', u'.');
                    if (t == u"31/01/2024")
                        t = u"01/31/2024"_s;
                }
            }
            QTest::addRow("%c %s", letter.toLatin1(), qPrintable(lang)) << lang << letter << texts;
        }
    }
}

void TstGridCells::renderMatrix()
{
    QFETCH(QString, lang);
    QFETCH(QChar, letter);
    QFETCH(QStringList, texts);

    useLocale(lang);
    const QList<QVariant> values { vb::Null(), u""_s, 0, 930, u"20240131"_s, u"202401"_s, 12.5,
        u"a\r\nb"_s, 7 };
    const int code = OvControls::GridCells::typeCode(letter);
    const bool textKind = QString(u"tcsu"_s).contains(letter);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const RenderContext ctx { kYes, kNo, lang == u"en", i == 8 ? 3 : 0 };
        const Rendered r = OvControls::GridCells::renderCell(code, values.at(i), ctx);
        const QString shown = r.write ? r.text : u"-"_s;
        QVERIFY2(shown == texts.at(i),
            qPrintable(u"value %1: %2, expected %3"_s.arg(i).arg(shown, texts.at(i))));
        QCOMPARE(r.alignLeft, textKind);
    }
}

void TstGridCells::percentListText_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("stored");

    QTest::newRow("comma workstation") << u"10,20,30.5"_s << QChar(u',') << u"10;20;30,5"_s;
    QTest::newRow("point workstation") << u"10,20,30.5"_s << QChar(u'.') << u"10;20;30.5"_s;
    QTest::newRow("empty") << QString() << QChar(u',') << QString();
}

void TstGridCells::percentListText()
{
    QFETCH(QString, host);
    QFETCH(QChar, separator);
    QFETCH(QString, stored);
    QCOMPARE(OvControls::GridCells::percentListText(host, separator), stored);
}

void TstGridCells::percentsFromTwips_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("widths");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<bool>("ofOwnSum");
    QTest::addColumn<QStringList>("percents");

    const QStringList widths { u"220"_s, u"1500"_s, u"0"_s, u"3000"_s };
    for (const QString &lang : { u"es"_s, u"en"_s }) {
        const QByteArray l = lang.toLatin1();
        // A grid 9000 wide: reference 8580, and 4500 of their own sum.
        QTest::addRow("grid width %s", l.constData())
            << lang << widths << 9000 << false
            << QStringList { u"17.4825"_s, u"0"_s, u"34.9650"_s };
        QTest::addRow("own sum %s", l.constData())
            << lang << widths << 9000 << true << QStringList { u"33.3333"_s, u"0"_s, u"66.6667"_s };
    }
    QTest::newRow("negative and empty entries give 0")
        << u"es"_s << QStringList { u"220"_s, u"-1"_s, QString(), u"4500"_s } << 9000 << true
        << QStringList { u"0"_s, u"0"_s, u"100.0000"_s };
    QTest::newRow("own sum without a width")
        << u"es"_s << QStringList { u"220"_s, u"0"_s, u"0"_s } << 9000 << true << QStringList();
    QTest::newRow("only the selector column")
        << u"es"_s << QStringList { u"220"_s } << 9000 << false << QStringList();
    QTest::newRow("grid without usable width")
        << u"es"_s << widths << 420 << false << QStringList();
}

void TstGridCells::percentsFromTwips()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, widths);
    QFETCH(int, gridWidth);
    QFETCH(bool, ofOwnSum);
    QFETCH(QStringList, percents);

    useLocale(lang);
    QCOMPARE(OvControls::GridCells::percentsFromTwips(widths, gridWidth, ofOwnSum), percents);
}

void TstGridCells::percentValue_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<double>("value");

    QTest::newRow("point") << u"17.4825"_s << 17.4825;
    QTest::newRow("four decimals") << u"34.9650"_s << 34.965;
    QTest::newRow("short form") << u"34.965"_s << 34.965;
    QTest::newRow("comma") << u"30,5"_s << 30.5;
    QTest::newRow("blanks around") << u" 12,5 "_s << 12.5;
    QTest::newRow("whole") << u"15"_s << 15.0;
    QTest::newRow("zero") << u"0"_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("unreadable") << u"abc"_s << 0.0;
    QTest::newRow("not a number") << u"nan"_s << 0.0;
}

void TstGridCells::percentValue()
{
    QFETCH(QString, entry);
    QFETCH(double, value);
    for (const QString &lang : { u"es"_s, u"en"_s }) {
        useLocale(lang);
        QCOMPARE(OvControls::GridCells::percentValue(entry), value);
    }
}

void TstGridCells::twipsFromPercent_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("usable");
    QTest::addColumn<int>("twips");

    QTest::newRow("inverse of 17.4825") << 17.4825 << 8580 << 1500;
    QTest::newRow("inverse of 34.965") << 34.965 << 8580 << 3000;
    QTest::newRow("30.5 of 8580") << 30.5 << 8580 << 2617;
    QTest::newRow("zero hides") << 0.0 << 8580 << 0;
    QTest::newRow("half down to even") << 50.0 << 5 << 2;
    QTest::newRow("half up to even") << 50.0 << 3 << 2;
    QTest::newRow("fifteen") << 15.0 << 8580 << 1287;
}

void TstGridCells::twipsFromPercent()
{
    QFETCH(double, percent);
    QFETCH(int, usable);
    QFETCH(int, twips);
    QCOMPARE(OvControls::GridCells::twipsFromPercent(percent, usable), twips);
}

// ColsToFullSize: the widths as percentages of their own sum, applied over the usable width
// of a 9000-twip grid, give 2860, 0 and 5720.
void TstGridCells::fitToGrid()
{
    for (const QString &lang : { u"es"_s, u"en"_s }) {
        useLocale(lang);
        const QStringList percents = OvControls::GridCells::percentsFromTwips(
            { u"220"_s, u"1500"_s, u"0"_s, u"3000"_s }, 9000, true);
        // Stored as the grid stores a list, then read back.
        const QString stored = OvControls::GridCells::percentListText(
            percents.join(u','), UserLocale::decimalSeparator());
        QList<int> twips;
        for (const QString &entry : stored.split(u';'))
            twips.append(OvControls::GridCells::twipsFromPercent(
                OvControls::GridCells::percentValue(entry), 9000 - 200 - 220));
        QCOMPARE(twips, (QList<int> { 2860, 0, 5720 }));
    }
}

void TstGridCells::hiddenList_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QString>("hidden");

    QTest::newRow("columns 0 and 3") << QList<int> { 0, 1500, 800, 0 } << u"00,03"_s;
    QTest::newRow("none") << QList<int> { 220, 1500 } << QString();
    QTest::newRow("two digits") << QList<int> { 220, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0 }
                                << u"12"_s;
    QTest::newRow("no columns") << QList<int>() << QString();
}

void TstGridCells::hiddenList()
{
    QFETCH(QList<int>, widths);
    QFETCH(QString, hidden);
    QCOMPARE(OvControls::GridCells::hiddenList(widths), hidden);
}

void TstGridCells::cellEmpty_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("required");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<bool>("openCell");

    QTest::newRow("empty") << QString() << true << true << true;
    QTest::newRow("No") << kNo << true << true << true;
    QTest::newRow("no in any case") << u"NO"_s << true << true << true;
    QTest::newRow("0") << u"0"_s << false << true << true;
    QTest::newRow("0,00") << u"0,00"_s << false << false << true;
    QTest::newRow("0.00") << u"0.00"_s << false << false << true;
    QTest::newRow("Sí") << kYes << false << false << false;
    QTest::newRow("blank") << u" "_s << false << false << false;
    QTest::newRow("text") << u"Toby"_s << false << false << false;
}

void TstGridCells::cellEmpty()
{
    QFETCH(QString, text);
    QFETCH(bool, required);
    QFETCH(bool, lock);
    QFETCH(bool, openCell);
    QCOMPARE(OvControls::GridCells::cellEmpty(text, kNo, EmptyRule::Required), required);
    QCOMPARE(OvControls::GridCells::cellEmpty(text, kNo, EmptyRule::Lock), lock);
    QCOMPARE(OvControls::GridCells::cellEmpty(text, kNo, EmptyRule::OpenCell), openCell);
}

QTEST_GUILESS_MAIN(TstGridCells)
#include "tst_grid_cells.moc"
