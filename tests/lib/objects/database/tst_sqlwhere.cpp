// The condition of one statement: joined parts, their values in marker order, the OR that
// must not take another part with it, and the text with its values written in.
#include "objects/database/SqlWhere.h"

#include <QTest>

using namespace Qt::StringLiterals;
using OvObjects::SqlWhere;

class TstSqlWhere final : public QObject
{
    Q_OBJECT

private slots:
    void joining_data();
    void joining();
    void valuesInMarkerOrder();
    void inlined();
};

void TstSqlWhere::joining_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("andClause");
    QTest::newRow("none") << QStringList {} << QString() << QString();
    QTest::newRow("blank parts add nothing")
        << QStringList { u"  "_s, QString() } << QString() << QString();
    QTest::newRow("one") << QStringList { u"a=1"_s } << u"a=1"_s << u" AND a=1"_s;
    QTest::newRow("two") << QStringList { u"a=1"_s, u" b LIKE ? "_s } << u"a=1 AND b LIKE ?"_s
                         << u" AND a=1 AND b LIKE ?"_s;
    QTest::newRow("an OR is kept together")
        << QStringList { u"a=1 OR b=2"_s, u"c=3"_s } << u"(a=1 OR b=2) AND c=3"_s
        << u" AND (a=1 OR b=2) AND c=3"_s;
    QTest::newRow("a lone OR after the caller's own")
        << QStringList { u"a=1 or b=2"_s } << u"a=1 or b=2"_s << u" AND (a=1 or b=2)"_s;
    QTest::newRow("OR inside parentheses, a value, a name")
        << QStringList { u"(a=1 OR b=2)"_s, u"s='x OR y'"_s, u"`OR`=1"_s, u"sColor=1"_s }
        << u"(a=1 OR b=2) AND s='x OR y' AND `OR`=1 AND sColor=1"_s
        << u" AND (a=1 OR b=2) AND s='x OR y' AND `OR`=1 AND sColor=1"_s;
}

void TstSqlWhere::joining()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, text);
    QFETCH(QString, andClause);
    SqlWhere w;
    for (const QString &p : parts)
        w.add(p);
    QCOMPARE(w.text(), text);
    QCOMPARE(w.andClause(), andClause);
    QCOMPARE(w.clause(), text.isEmpty() ? QString() : u" WHERE "_s + text);
    QCOMPARE(w.isEmpty(), text.isEmpty());
}

void TstSqlWhere::valuesInMarkerOrder()
{
    SqlWhere w(u"nIdCliente = ?"_s, { 7 });
    w.add(QString(), { 99 }); // dropped with its empty condition
    SqlWhere more(u"sCliente LIKE ?"_s, { u"gar%"_s });
    more.add(u"dAlta BETWEEN ? AND ?"_s, { 20240101, 20241231 });
    w.add(more);
    QCOMPARE(w.text(), u"nIdCliente = ? AND sCliente LIKE ? AND dAlta BETWEEN ? AND ?"_s);
    QCOMPARE(w.values(), (QVariantList { 7, u"gar%"_s, 20240101, 20241231 }));
    w.clear();
    QVERIFY(w.isEmpty());
    QVERIFY(w.values().isEmpty());
}

void TstSqlWhere::inlined()
{
    SqlWhere w(u"s = '?' AND n = ? /* ? */"_s, { 5 });
    w.add(u"t = ?"_s, { u"O'Brien \\ x"_s });
    w.add(u"u = ?"_s, { QVariant() });
    w.add(u"b = ?"_s, { true });
    QCOMPARE(w.inlined(),
        u"s = '?' AND n = 5 /* ? */ AND t = 'O''Brien \\\\ x' AND u = NULL AND b = 1"_s);
}

QTEST_GUILESS_MAIN(TstSqlWhere)
#include "tst_sqlwhere.moc"
