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
    QTest::newRow("decimal comma") << u"refuse_comma.csv"_s << 3 << 7 << u"number"_s;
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

QTEST_GUILESS_MAIN(TstShopParse)
#include "tst_shop_parse.moc"
