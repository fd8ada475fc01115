// The grid's reading of its statement: database fields, titles, translated aliases, the
// rebuilt statement and month titles.
#include "controls/grid/GridText.h"

#include "objects/database/Ov_C_Ado.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvControls::GridText;

class TstGridText final : public QObject
{
    Q_OBJECT

private slots:
    void cutBetween_data();
    void cutBetween();
    void dbFields_data();
    void dbFields();
    void dbFieldsOfCrosstab();
    void aliases_data();
    void aliases();
    void withTitles_data();
    void withTitles();
    void build_data();
    void build();
    void buildTopTwice();
    void monthTitle_data();
    void monthTitle();
    void isCrosstab();

private:
    // The database object's own cutting of a statement (it needs no connection for it).
    OvObjects::Ov_C_Ado m_ado;
    GetPart getPart() const
    {
        auto *ado = const_cast<OvObjects::Ov_C_Ado *>(&m_ado);
        return [ado](const QString &sql, int part) { return ado->SQL_GetPart(sql, part); };
    }
};

void TstGridText::cutBetween_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<bool>("once");
    QTest::addColumn<QString>("result");

    // The two cuts of the whole-list analysis of a statement with an IF( expression.
    QTest::newRow("expression up to its alias")
        << u"T.NIDART AS [ID], IF(T.BON=1,'Y','N') AS [ON]"_s << u"IF("_s << u" AS "_s
        << u"T.BON "_s << true << u"T.NIDART AS [ID], T.BON AS [ON]"_s;
    QTest::newRow("every alias") << u"T.NIDART AS [ID], T.SNAME AS [NAME], T.BON AS [ON]"_s
                                 << u" AS "_s << u","_s << u","_s << false
                                 << u"T.NIDART, T.SNAME, T.BON"_s;
    QTest::newRow("once") << u"A AS [X], B AS [Y]"_s << u" AS "_s << u","_s << u","_s << true
                          << u"A, B AS [Y]"_s;
    QTest::newRow("any case") << u"a as [x], b as [y]"_s << u" AS "_s << u","_s << u","_s << false
                              << u"a, b"_s;
    QTest::newRow("no sTo drops the rest")
        << u"  A AS [X]  "_s << u" AS "_s << u","_s << u","_s << false << u"A"_s;
    QTest::newRow("no sFrom: trimmed")
        << u"  A, B  "_s << u" AS "_s << u","_s << u","_s << false << u"A, B"_s;
    QTest::newRow("insert holding sFrom ends")
        << u"a X b X c"_s << u"X"_s << u" "_s << u"XX "_s << false << u"a XX b XX c"_s;
}

void TstGridText::cutBetween()
{
    QFETCH(QString, source);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, insert);
    QFETCH(bool, once);
    QFETCH(QString, result);

    QString s = source;
    QCOMPARE(SQL_CutBetween(s, from, to, insert, once), result);
    QCOMPARE(s, result);
}

void TstGridText::dbFields_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("incomplete");

    const QString example1 = u"SELECT t.nIdArt AS [Id], t.sName AS [Name], IF(t.bOn=1,'Y','N') "
                             "AS [On] FROM t WHERE t.nIdArt>0"_s;
    QTest::newRow("an IF( expression replaced")
        << example1 << u"T.BON"_s << QStringList { u"T.NIDART"_s, u"T.SNAME"_s, u"T.BON"_s }
        << false;
    QTest::newRow("an IF( expression without replacement")
        << example1 << QString() << QStringList { u"T.NIDART"_s, u"T.SNAME"_s, u"null"_s } << false;
    QTest::newRow("DISTINCT TOP 50 and a SUM(")
        << u"SELECT DISTINCT TOP 50 a.nId AS [Id], SUM(b.nTotal) AS [Total] FROM a INNER JOIN b "
           "ON a.nId=b.nIdA GROUP BY a.nId"_s
        << QString() << QStringList { u"A.NID"_s, u"SUM(B.NTOTAL)"_s } << false;
    QTest::newRow("an IF( of its own")
        << u"SELECT t.nId AS [Id], IF(t.b=1,'Y','N') AS [Flag] FROM t"_s << QString()
        << QStringList { u"T.NID"_s, u"null"_s } << false;

    // The mends: an item is what lies between the commas outside parentheses, quotes and
    // brackets, so nothing shifts.
    const QString nested = u"SELECT t.nId AS [Id], IF(t.b=1,IF(t.c>(t.d+1),'A','B'),'N') AS "
                           "[Flag], t.sName AS [Name] FROM t"_s;
    QTest::newRow("nested IF") << nested << QString()
                               << QStringList { u"T.NID"_s, u"null"_s, u"T.SNAME"_s } << false;
    QTest::newRow("nested IF replaced")
        << nested << u"T.B"_s << QStringList { u"T.NID"_s, u"T.B"_s, u"T.SNAME"_s } << false;
    QTest::newRow("comma alias")
        << u"SELECT t.nId AS [Id], t.sName AS [Name, first], t.nAge AS [Age] FROM t"_s << QString()
        << QStringList { u"T.NID"_s, u"T.SNAME"_s, u"T.NAGE"_s } << false;
    QTest::newRow("comma inside a quoted value")
        << u"SELECT t.nId AS [Id], CONCAT(t.a,',',t.b) AS [Both], t.c AS [C] FROM t"_s << QString()
        << QStringList { u"T.NID"_s, u"CONCAT(T.A,',',T.B)"_s, u"T.C"_s } << false;
    QTest::newRow("VAL with one entry")
        << u"SELECT t.nId AS [Id], VAL(t.sCode) AS [Code], t.sName AS [Name] FROM t"_s
        << u"T.SCODE"_s << QStringList { u"T.NID"_s, u"T.SCODE"_s, u"T.SNAME"_s } << false;
    QTest::newRow("two expressions, one entry")
        << u"SELECT t.nId AS [Id], LEFT(t.sName, 3) AS [Short], SUM(t.n) AS [Total], "
           "IF(t.b=1,'Y','N') AS [Flag] FROM t"_s
        << u"T.SNAME"_s << QStringList { u"T.NID"_s, u"T.SNAME"_s, u"SUM(T.N)"_s, u"null"_s }
        << false;
    QTest::newRow("entries beyond the expressions")
        << u"SELECT t.nId AS [Id], VAL(t.a) AS [A] FROM t"_s << u"T.A,T.B,T.C"_s
        << QStringList { u"T.NID"_s, u"T.A"_s } << false;
    QTest::newRow("empty entry")
        << u"SELECT t.nId AS [Id], VAL(t.a) AS [A], VAL(t.b) AS [B] FROM t"_s << u",t.b"_s
        << QStringList { u"T.NID"_s, QString(), u"T.B"_s } << true;
    QTest::newRow("text before the function stays")
        << u"SELECT t.nId AS [Id], t.n + SUM(t.m) AS [Total] FROM t"_s << u"T.M"_s
        << QStringList { u"T.NID"_s, u"T.N+T.M"_s } << false;
    QTest::newRow("function without alias") << u"SELECT t.nId, VAL(t.a) FROM t"_s << u"T.A"_s
                                            << QStringList { u"T.NID"_s, u"T.A"_s } << false;
    QTest::newRow("no aliases") << u"SELECT t.nId, t.sName FROM t"_s << QString()
                                << QStringList { u"T.NID"_s, u"T.SNAME"_s } << false;
    QTest::newRow("keywords in any case")
        << u"select t.nId as [Id], if(t.b=1,'Y','N') as [Flag], val(t.c) as [C] from t"_s
        << u"t.c"_s << QStringList { u"T.NID"_s, u"T.C"_s, u"VAL(T.C)"_s } << false;
    QTest::newRow("DISTINCTROW") << u"SELECT DISTINCTROW t.nId AS [Id], t.sName AS [Name] FROM t"_s
                                 << QString() << QStringList { u"T.NID"_s, u"T.SNAME"_s } << false;
    QTest::newRow("FROM inside a name, a title and a sub-select")
        << u"SELECT t.nId AS [Id], t.dFromDate AS [From], (SELECT MAX(x.n) FROM x) AS [Max] "
           "FROM t"_s
        << QString() << QStringList { u"T.NID"_s, u"T.DFROMDATE"_s, u"(SELECTMAX(X.N)FROMX)"_s }
        << false;
    QTest::newRow("line breaks") << u"SELECT t.nId AS [Id],\r\n t.sName AS [Name]\r\nFROM t"_s
                                 << QString() << QStringList { u"T.NID"_s, u"T.SNAME"_s } << false;
    QTest::newRow("AS inside the expression")
        << u"SELECT t.nId AS [Id], CAST(t.n AS CHAR) AS [N], t.s AS [S] FROM t"_s << QString()
        << QStringList { u"T.NID"_s, u"CAST(T.NASCHAR)"_s, u"T.S"_s } << false;
    QTest::newRow("TOP in a value of the condition")
        << u"SELECT t.nId AS [Id], t.s AS [S] FROM t WHERE t.s=' TOP 5 x'"_s << QString()
        << QStringList { u"T.NID"_s, u"T.S"_s } << false;
    QTest::newRow("keywords in a title")
        << u"SELECT t.nId AS [Select], t.s AS [From here] FROM t"_s << QString()
        << QStringList { u"T.NID"_s, u"T.S"_s } << false;
    QTest::newRow("without FROM") << u"SELECT 1 AS [One], 'a, b' AS [Two]"_s << QString()
                                  << QStringList { u"1"_s, u"'A,B'"_s } << false;
    QTest::newRow("empty statement") << QString() << u"T.A"_s << QStringList() << false;
    QTest::newRow("a table name") << u"cliente"_s << QString() << QStringList() << false;
}

void TstGridText::dbFields()
{
    QFETCH(QString, sql);
    QFETCH(QString, replace);
    QFETCH(QStringList, fields);
    QFETCH(bool, incomplete);

    const DbFields r = OvControls::GridText::dbFields(sql, replace);
    QCOMPARE(r.fields, fields);
    QCOMPARE(r.incompleteReplace, incomplete);
    QVERIFY(!r.transform);
}

void TstGridText::dbFieldsOfCrosstab()
{
    const DbFields r = OvControls::GridText::dbFields(
        u"transform SUM(v.n) AS [N] SELECT v.nId AS [Id] FROM v GROUP BY v.nId PIVOT v.m"_s,
        u"T.A"_s);
    QVERIFY(r.transform);
    QVERIFY(r.fields.isEmpty());
    QVERIFY(!r.incompleteReplace);
}

void TstGridText::aliases_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("translated, & removed")
        << u"SELECT t.nIdArt AS [Id], t.sName AS [ Nombre ], IF(t.bOn=1,'Y','N') AS [&Activo] "
           "FROM t WHERE t.nIdArt>0"_s
        << QStringList { u"Id"_s, u"Name"_s, u"Active"_s };
    QTest::newRow("any case") << u"SELECT t.nId as [Id], t.x As [X] FROM t"_s
                              << QStringList { u"Id"_s, u"X"_s };
    // A piece without "[" is skipped: the titles after it move up and the tail keeps the
    // untranslated piece.
    QTest::newRow("alias without brackets shifts")
        << u"SELECT t.nId AS Id, t.sName AS [Nombre] FROM t"_s
        << QStringList { u"Name"_s, u"Id, t.sName"_s };
    QTest::newRow("field without alias shifts")
        << u"SELECT t.nId AS [Id], t.x, t.sName AS [Nombre], t.y FROM t"_s
        << QStringList { u"Id"_s, u"Name"_s };
    QTest::newRow("no alias") << u"SELECT t.nId, t.x FROM t"_s << QStringList();
    QTest::newRow("no closing bracket")
        << u"SELECT t.nId AS [Id FROM t"_s << QStringList { QString() };
    QTest::newRow("empty") << QString() << QStringList();
}

void TstGridText::aliases()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, titles);

    const Translator translate = [](const QString &text) {
        if (text == u"Nombre")
            return u"Name"_s;
        if (text == u"&Activo")
            return u"&Active"_s;
        return text;
    };
    QCOMPARE(OvControls::GridText::aliases(getPart()(sql, 0), translate), titles);
}

void TstGridText::withTitles_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("ok");

    const QString sql
        = u"SELECT t.nId AS [Id], t.sName AS [Nombre], t.nEdad AS [Edad] FROM t ORDER BY [Nombre]"_s;
    QTest::newRow("every column, the last included")
        << sql << QStringList { u"No."_s, u"Name"_s, u"Age"_s }
        << u"SELECT t.nId AS [No.], t.sName AS [Name], t.nEdad AS [Age] FROM t ORDER BY [Name]"_s
        << true;
    QTest::newRow("fewer titles") << sql << QStringList { u"No."_s }
                                  << u"SELECT t.nId AS [No.], t.sName AS [Nombre], t.nEdad AS "
                                     "[Edad] FROM t ORDER BY [Nombre]"_s
                                  << true;
    QTest::newRow("no titles") << sql << QStringList() << sql << true;
    QTest::newRow("fewer bracketed texts than titles")
        << u"SELECT t.nId AS [Id] FROM t"_s << QStringList { u"No."_s, u"Name"_s }
        << u"SELECT t.nId AS [Id] FROM t"_s << false;
    QTest::newRow("[ without ]") << u"SELECT t.nId AS [Id], t.s AS [Nombre FROM t"_s
                                 << QStringList { u"No."_s }
                                 << u"SELECT t.nId AS [Id], t.s AS [Nombre FROM t"_s << false;
}

void TstGridText::withTitles()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, titles);
    QFETCH(QString, result);
    QFETCH(bool, ok);

    bool done = !ok;
    QCOMPARE(OvControls::GridText::withTitles(sql, titles, &done), result);
    QCOMPARE(done, ok);
    QCOMPARE(OvControls::GridText::withTitles(sql, titles, nullptr), result);
}

void TstGridText::build_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("orderAfter");

    const QString sql
        = u"SELECT t.nId AS [Id], t.sName AS [Name] FROM t WHERE t.nId>0 ORDER BY t.sName"_s;
    // The parts come as SQL_GetPart gives them: " t.nId AS [Id], t.sName AS [Name] ", " t ",
    // " t.nId>0 ", " t.sName".
    QTest::newRow("as it was")
        << sql << QString() << QString() << QString()
        << u"SELECT   t.nId AS [Id], t.sName AS [Name]  FROM  t   WHERE  t.nId>0    ORDER BY  "
           "t.sName"_s
        << QString();
    QTest::newRow("a new where replaces the statement's")
        << sql << QString() << u"t.sName LIKE 'A%'"_s << QString()
        << u"SELECT   t.nId AS [Id], t.sName AS [Name]  FROM  t   WHERE t.sName LIKE 'A%'   "
           "ORDER BY  t.sName"_s
        << QString();
    QTest::newRow("a new order replaces the statement's")
        << sql << QString() << QString() << u"t.nId DESC"_s
        << u"SELECT   t.nId AS [Id], t.sName AS [Name]  FROM  t   WHERE  t.nId>0    ORDER BY "
           "t.nId DESC"_s
        << u"t.nId DESC"_s;
    QTest::newRow("an order with ( is ignored and emptied")
        << sql << QString() << QString() << u"LEFT(t.sName, 3)"_s
        << u"SELECT   t.nId AS [Id], t.sName AS [Name]  FROM  t   WHERE  t.nId>0    ORDER BY  "
           "t.sName"_s
        << QString();
    QTest::newRow("DISTINCT leaves the order")
        << sql << QString() << QString() << u"DISTINCT t.sName"_s
        << u"SELECT   t.nId AS [Id], t.sName AS [Name]  FROM  t   WHERE  t.nId>0    ORDER BY  "
           "t.sName"_s
        << u"DISTINCT t.sName"_s;
    QTest::newRow("group kept, no where, no order")
        << u"SELECT a.nId AS [Id], SUM(b.n) AS [Total] FROM a GROUP BY a.nId"_s << QString()
        << QString() << QString()
        << u"SELECT   a.nId AS [Id], SUM(b.n) AS [Total]  FROM  a    GROUP BY  a.nId "_s
        << QString();
    QTest::newRow("where on a statement without one")
        << u"SELECT a.nId AS [Id] FROM a"_s << QString() << u"a.nId=5"_s << QString()
        << u"SELECT   a.nId AS [Id]  FROM  a  WHERE a.nId=5  "_s << QString();
}

void TstGridText::build()
{
    QFETCH(QString, sql);
    QFETCH(QString, top);
    QFETCH(QString, where);
    QFETCH(QString, order);
    QFETCH(QString, result);
    QFETCH(QString, orderAfter);

    QString orderBy = order;
    QCOMPARE(OvControls::GridText::build(sql, top, where, orderBy, getPart()), result);
    QCOMPARE(orderBy, orderAfter);
}

// TOP 100 before the list of a statement without TOP, then TOP 20 on that result
// replaces the 100 and keeps every field.
void TstGridText::buildTopTwice()
{
    const QString sql = u"SELECT t.nId AS [Id], t.sName AS [Name], t.nAge AS [Age] FROM t WHERE "
                        "t.nId>0 ORDER BY t.sName"_s;
    QString order;
    const QString first = OvControls::GridText::build(sql, u" TOP 100 "_s, {}, order, getPart());
    QCOMPARE(first,
        u"SELECT  TOP 100   t.nId AS [Id], t.sName AS [Name], t.nAge AS [Age]  FROM  t   WHERE  "
        "t.nId>0    ORDER BY  t.sName"_s);
    const QString second = OvControls::GridText::build(first, u"TOP 20"_s, {}, order, getPart());
    // The parts keep their blanks, so each rebuild adds some around them.
    QCOMPARE(second,
        u"SELECT TOP 20    t.nId AS [Id], t.sName AS [Name], t.nAge AS [Age] FROM   t     WHERE   "
        "t.nId>0       ORDER BY   t.sName"_s);
    // The fields as the analysis reads them are those of the first statement.
    QCOMPARE(OvControls::GridText::dbFields(second, {}).fields,
        OvControls::GridText::dbFields(sql, {}).fields);
    // No new count keeps the old one.
    const QString third = OvControls::GridText::build(second, {}, {}, order, getPart());
    QVERIFY2(third.startsWith(u"SELECT  TOP 20    t.nId AS [Id], t.sName AS [Name], t.nAge AS "
                              "[Age]  FROM"_s),
        qPrintable(third));
}

void TstGridText::monthTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("month");

    const QStringList months { u"Ene"_s, u"Feb"_s, u"Mar"_s, u"Abr"_s, u"May"_s, u"Jun"_s, u"Jul"_s,
        u"Ago"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dic"_s };
    for (int m = 1; m <= 12; ++m)
        QTest::addRow("%d", m) << QString::number(m) << months.at(m - 1);
    QTest::newRow("leading zero") << u"01"_s << u"Ene"_s;
    QTest::newRow("13") << u"13"_s << u"13"_s;
    QTest::newRow("0") << u"0"_s << u"0"_s;
    QTest::newRow("1.5") << u"1.5"_s << u"1.5"_s;
    QTest::newRow("-1") << u"-1"_s << u"-1"_s;
    QTest::newRow("a name") << u"Total"_s << u"Total"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TstGridText::monthTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, month);
    QCOMPARE(OvControls::GridText::monthTitle(title), month);
}

void TstGridText::isCrosstab()
{
    QVERIFY(OvControls::GridText::isCrosstab(u"TRANSFORM SUM(n) SELECT a FROM t PIVOT b"_s));
    QVERIFY(OvControls::GridText::isCrosstab(u"transform x"_s));
    QVERIFY(!OvControls::GridText::isCrosstab(u"SELECT a FROM t"_s));
    QVERIFY(!OvControls::GridText::isCrosstab(QString()));
}

QTEST_GUILESS_MAIN(TstGridText)
#include "tst_grid_text.moc"
