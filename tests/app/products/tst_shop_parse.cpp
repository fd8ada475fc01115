// The shop-sales file read on its own: the good file's records, its encodings and line ends,
// and one fixture for each way a file is refused.
#include "IP_M_ShopFile.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
namespace Shop = Kivora::IP_M_Shop;

namespace {

QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(KIVORA_TEST_DATA_DIR) + u"/shop/"_s + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

Shop::Refusal parse(const QString &name, Shop::ShopFile &file)
{
    return Shop::parseShopFile(Shop::decodeShopText(fixture(name)), file);
}

} // namespace

class TstShopParse final : public QObject
{
    Q_OBJECT

private slots:
    void goodFile();
    void encodings_data();
    void encodings();
    void refusals_data();
    void refusals();
    void quotedFields();
    void writtenByASpreadsheet();
    void spreadsheetAndTextRules_data();
    void spreadsheetAndTextRules();
};

void TstShopParse::goodFile()
{
    Shop::ShopFile f;
    const Shop::Refusal r = parse(u"good.csv"_s, f);
    QVERIFY2(r.isNull(), qPrintable(r.reason));
    QCOMPARE(f.batch, u"B0001"_s);
    QCOMPARE(f.date, 20240315);
    QCOMPARE(f.time, 1030);
    QCOMPARE(f.clients.size(), 1);
    QCOMPARE(f.clients.at(0).name, u"Ana \"La Vet\" Perez"_s);
    QCOMPARE(f.clients.at(0).email, u"ana@example.com"_s);
    QCOMPARE(f.items.size(), 2);
    QVERIFY(f.items.at(0).product);
    QVERIFY(!f.items.at(1).product);
    QCOMPARE(f.items.at(1).price.toString(), u"0.1"_s);
    QCOMPARE(f.docs.size(), 3);
    QCOMPARE(f.docs.at(1).clientId, QString());
    QCOMPARE(f.docs.at(1).kind, 2);
    QCOMPARE(f.lines.size(), 6);
    QCOMPARE(f.lines.at(5).units.toString(), u"1.5"_s);
    QCOMPARE(f.payments.size(), 3);
    QCOMPARE(f.payments.at(0).tipoCobro, 9201);
    // What the database must know: nothing here, the file holds its clients and items.
    QVERIFY(Shop::missingClients(f).isEmpty());
    QVERIFY(Shop::missingItems(f).isEmpty());

    QVERIFY(parse(u"refuse_unknown_client.csv"_s, f).isNull());
    const QList<Shop::ShopReference> clients = Shop::missingClients(f);
    QCOMPARE(clients.size(), 1);
    QCOMPARE(clients.at(0).id, u"C9"_s);
    QCOMPARE(clients.at(0).line, 5);
    QVERIFY(parse(u"refuse_unknown_item.csv"_s, f).isNull());
    QCOMPARE(Shop::missingItems(f).size(), 1);
    QCOMPARE(Shop::missingItems(f).at(0).id, u"P9"_s);
}

void TstShopParse::encodings_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Windows-1252, CR LF") << u"accents_1252.csv"_s;
    QTest::newRow("UTF-8 with a byte-order mark") << u"accents_utf8bom.csv"_s;
    QTest::newRow("UTF-8 without a mark") << u"accents_utf8.csv"_s;
    QTest::newRow("LF line ends") << u"accents_lf.csv"_s;
}

void TstShopParse::encodings()
{
    QFETCH(QString, name);
    Shop::ShopFile f;
    const Shop::Refusal r = parse(name, f);
    QVERIFY2(r.isNull(), qPrintable(r.reason));
    QCOMPARE(f.clients.at(0).name, u"Núñez Ibáñez"_s);
    QCOMPARE(f.clients.at(0).town, u"Logroño"_s);
    QCOMPARE(f.items.at(0).name, u"Champú ñandú"_s);
}

void TstShopParse::refusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown kind") << u"refuse_unknown_kind.csv"_s << 16 << 1 << u"unknown"_s;
    QTest::newRow("field count") << u"refuse_field_count.csv"_s << 2 << 0 << u"fields"_s;
    QTest::newRow("KVSHOP not first") << u"refuse_kvshop_not_first.csv"_s << 1 << 1 << u"KVSHOP"_s;
    QTest::newRow("KVSHOP twice") << u"refuse_kvshop_twice.csv"_s << 2 << 1 << u"KVSHOP"_s;
    QTest::newRow("END missing") << u"refuse_end_missing.csv"_s << 16 << 0 << u"END missing"_s;
    QTest::newRow("END wrong") << u"refuse_end_wrong.csv"_s << 17 << 2 << u"END counts"_s;
    QTest::newRow("exponent") << u"refuse_exponent.csv"_s << 3 << 7 << u"number"_s;
    QTest::newRow("five decimals") << u"refuse_five_decimals.csv"_s << 3 << 7 << u"number"_s;
    QTest::newRow("30 February") << u"refuse_bad_date.csv"_s << 5 << 5 << u"date"_s;
    QTest::newRow("time 2460") << u"refuse_bad_time.csv"_s << 5 << 6 << u"time"_s;
    QTest::newRow("11-character id") << u"refuse_long_id.csv"_s << 2 << 2 << u"1 to 10"_s;
    QTest::newRow("repeated id") << u"refuse_repeated_id.csv"_s << 4 << 2 << u"repeated"_s;
    QTest::newRow("total not base + tax")
        << u"refuse_line_total.csv"_s << 8 << 12 << u"base + tax"_s;
    QTest::newRow("document unequal to its lines")
        << u"refuse_doc_unequal.csv"_s << 5 << 8 << u"differs"_s;
    QTest::newRow("cut inside a line") << u"refuse_cut.csv"_s << 11 << 0 << u"fields"_s;
    QTest::newRow("point and comma") << u"refuse_point_and_comma.csv"_s << 3 << 7 << u"both"_s;
    QTest::newRow("escape sequence") << u"refuse_control.csv"_s << 2 << 6 << u"U+001B"_s;
    QTest::newRow("year 1") << u"refuse_year.csv"_s << 5 << 5 << u"1900 and 2100"_s;
}

void TstShopParse::refusals()
{
    QFETCH(QString, name);
    QFETCH(int, line);
    QFETCH(int, field);
    QFETCH(QString, reason);
    Shop::ShopFile f;
    const Shop::Refusal r = parse(name, f);
    QVERIFY(!r.isNull());
    QVERIFY2(r.reason.contains(reason), qPrintable(r.reason));
    QCOMPARE(r.line, line);
    QCOMPARE(r.field, field);
    QVERIFY(f.docs.isEmpty());
}

void TstShopParse::quotedFields()
{
    const QString head = u"KVSHOP;1;B1;20240101;0000\r\n"_s;
    Shop::ShopFile f;
    // Separators inside quotes, spaces trimmed, a text cut to its column.
    QVERIFY(Shop::parseShopFile(head + u"CLI;C1;\"a;b\";  x  ;;;;;;;;\r\nEND;3\r\n"_s, f).isNull());
    QCOMPARE(f.clients.at(0).name, u"a;b"_s);
    QCOMPARE(f.clients.at(0).dni, u"x"_s);
    QVERIFY(Shop::parseShopFile(
        head + u"CLI;C1;n;"_s + QString(20, u'9') + u";;;;;;;;\r\nEND;3\r\n"_s, f)
                .isNull());
    QCOMPARE(f.clients.at(0).dni.size(), 15);
    QCOMPARE(Shop::parseShopFile(head + u"CLI;C1;\"open;;;;;;;;;;\r\nEND;3\r\n"_s, f).reason,
        u"unclosed quote"_s);
    QCOMPARE(Shop::parseShopFile(head + u"CLI;C1;\"a\"b;;;;;;;;;\r\nEND;3\r\n"_s, f).reason,
        u"text after a closing quote"_s);
}

// Saved by LibreOffice Calc from tests/data/shop/calc_sheet.fods as CSV with "," (its
// default): every row padded to the widest, amounts in Spanish "4,2" inside quotes, a time
// typed as 930, and a postcode typed as a number that lost its leading zero.
void TstShopParse::writtenByASpreadsheet()
{
    Shop::ShopFile f;
    const Shop::Refusal r = parse(u"calc_comma.csv"_s, f);
    QVERIFY2(
        r.isNull(), qPrintable(u"line %1 field %2: %3"_s.arg(r.line).arg(r.field).arg(r.reason)));
    QCOMPARE(f.batch, u"S0930"_s);
    QCOMPARE(f.time, 930);
    QCOMPARE(f.clients.at(0).name, u"Núñez Ibáñez, Ana"_s);
    QCOMPARE(f.clients.at(0).postcode, u"08001"_s);
    QCOMPARE(f.clients.at(1).postcode, u"8001"_s); // why the format asks for text
    QCOMPARE(f.items.at(0).price.toString(), u"10.5"_s);
    QCOMPARE(f.docs.at(0).time, 930);
    QCOMPARE(f.docs.at(0).total.toString(), u"25.41"_s);
    QCOMPARE(f.lines.at(1).total.toString(), u"4.2"_s);
    QCOMPARE(f.payments.at(1).amount.toString(), u"4.2"_s);
    // A ";" file takes its decimal comma unquoted.
    Shop::ShopFile g;
    QVERIFY(parse(u"decimal_comma.csv"_s, g).isNull());
    QCOMPARE(g.items.at(0).price.toString(), u"12.5"_s);
}

void TstShopParse::spreadsheetAndTextRules_data()
{
    QTest::addColumn<QString>("body"); // the lines between KVSHOP and END
    QTest::addColumn<int>("field"); // the refused field, 0 when the file reads
    QTest::addColumn<QString>("expected"); // the reason's piece, or the client's name and DNI
    const QString cli = u"CLI;C1;%1;%2;;;;;;;;"_s;
    QTest::newRow("padding after each record")
        << cli.arg(u"Ana"_s, u"1X"_s) + u";;;"_s << 0 << u"Ana|1X"_s;
    QTest::newRow("a filled field past the record")
        << cli.arg(u"Ana"_s, u"1X"_s) + u";x"_s << 0 << u"fields"_s;
    const QString ps = u"PS;P1;C;N;1;21;%1"_s;
    QTest::newRow("decimal comma, \";\" file") << ps.arg(u"12,5"_s) << 0 << u"12.5|"_s;
    QTest::newRow("decimal comma quoted") << ps.arg(u"\"12,5\""_s) << 0 << u"12.5|"_s;
    QTest::newRow("point and comma") << ps.arg(u"\"1.250,5\""_s) << 7 << u"both"_s;
    const QString doc = u"DOC;D1;1;N;%1;%2;;0;0;0"_s;
    QTest::newRow("time typed as a number")
        << doc.arg(u"20240101"_s, u"930"_s) << 0 << u"20240101 930|"_s;
    QTest::newRow("year 1") << doc.arg(u"00010101"_s, u"0930"_s) << 5 << u"1900 and 2100"_s;
    QTest::newRow("year 2101") << doc.arg(u"21010101"_s, u"0930"_s) << 5 << u"1900 and 2100"_s;
    QTest::newRow("year 1900") << doc.arg(u"19000101"_s, u"0930"_s) << 0 << u"19000101 930|"_s;
    QTest::newRow("tab kept") << cli.arg(u"Ana\tB"_s, u"1X"_s) << 0 << u"Ana\tB|1X"_s;
    QTest::newRow("control character") << cli.arg(u"Ana\u0001"_s, u"1X"_s) << 3 << u"U+0001"_s;
    QTest::newRow("NUL") << cli.arg(u"Ana"_s, QString(QChar(0))) << 4 << u"U+0000"_s;
    QTest::newRow("right-to-left override")
        << cli.arg(u"Ana\u202Etxt.exe"_s, u"1X"_s) << 3 << u"U+202E"_s;
    QTest::newRow("C1 control") << cli.arg(u"Ana\u0085"_s, u"1X"_s) << 3 << u"U+0085"_s;
    QTest::newRow("emoji at the cut kept whole")
        << cli.arg(u"Ana"_s, QString(14, u'x') + u"\U0001F600y"_s) << 0
        << u"Ana|"_s + QString(14, u'x') + u"\U0001F600"_s;
    QTest::newRow("accent at the cut goes with its letter") << cli.arg(
        u"Ana"_s, QString(14, u'x') + u"e\u0301"_s) << 0 << u"Ana|"_s + QString(14, u'x');
}

// What spreadsheets write and what no shop text may hold, each refusal at its field.
void TstShopParse::spreadsheetAndTextRules()
{
    QFETCH(QString, body);
    QFETCH(int, field);
    QFETCH(QString, expected);
    const QString text = u"KVSHOP;1;B1;20240101;0000\r\n"_s + body + u"\r\nEND;3\r\n"_s;
    Shop::ShopFile f;
    const Shop::Refusal r = Shop::parseShopFile(text, f);
    if (expected.contains(u'|')) {
        QVERIFY2(r.isNull(), qPrintable(r.reason));
        const QString read = !f.clients.isEmpty()
            ? f.clients.at(0).name + u'|' + f.clients.at(0).dni
            : !f.items.isEmpty() ? f.items.at(0).price.toString() + u'|'
                                 : u"%1 %2|"_s.arg(f.docs.at(0).date).arg(f.docs.at(0).time);
        QCOMPARE(read, expected);
        return;
    }
    QVERIFY(!r.isNull());
    QVERIFY2(r.reason.contains(expected), qPrintable(r.reason));
    QCOMPARE(r.line, 2);
    QCOMPARE(r.field, field);
}

QTEST_GUILESS_MAIN(TstShopParse)
#include "tst_shop_parse.moc"
