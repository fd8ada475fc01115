// The translation from the desktop dialect and the statement split, on statement text only.
#include "connection/L_Ado.h"
#include "connection/SqlScan.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstAdminSql final : public QObject
{
    Q_OBJECT

private slots:
    void translation_data();
    void translation();
    void split_data();
    void split();
    void blankPieces_data();
    void blankPieces();
};

void TstAdminSql::translation_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");

    QTest::newRow("truth after =")
        << u"UPDATE t SET b=TRUE WHERE c=false"_s << u"UPDATE t SET b=-1 WHERE c=0"_s;
    QTest::newRow("truth after = and a blank")
        << u"UPDATE t SET b = true, c = False"_s << u"UPDATE t SET b =-1, c =0"_s;
    QTest::newRow("truth in a list")
        << u"INSERT INTO t VALUES (1,TRUE,FALSE)"_s << u"INSERT INTO t VALUES (1,-1,0)"_s;
    QTest::newRow("truth before a comma")
        << u"INSERT INTO t VALUES (TRUE, FALSE)"_s << u"INSERT INTO t VALUES (-1,0)"_s;
    // COUNTER's own INTEGER survives; LONGBLOB is not taken for LONG.
    QTest::newRow("column types")
        << u"CREATE TABLE t (a BIT, b SHORT, c INTEGER, d MEMO, e LONG NULL, f LONGBLOB, "
           u"g COUNTER)"_s
        << u"CREATE TABLE t (a TINYINT(1) NOT NULL DEFAULT 0, b SMALLINT NOT NULL DEFAULT 0, "
           u"c INT NOT NULL DEFAULT 0, d TEXT, e INT NOT NULL DEFAULT 0 NULL, f LONGBLOB, "
           u"g INTEGER AUTO_INCREMENT)"_s;
    QTest::newRow("add and drop column, any case")
        << u"alter table t add column n long; ALTER TABLE t DROP COLUMN m"_s
        << u"alter table t ADD n INT NOT NULL DEFAULT 0; ALTER TABLE t DROP m"_s;
    QTest::newRow("delete star") << u"DELETE * FROM t WHERE a=1"_s << u"DELETE  FROM t WHERE a=1"_s;
    QTest::newRow("functions and brackets")
        << u"SELECT DISTINCTROW ucase(a), MID(b,1,2), IIF(c,1,2) FROM [t]"_s
        << u"SELECT DISTINCT UPPER(a), SUBSTRING(b,1,2), IF(c,1,2) FROM 't'"_s;
    QTest::newRow("like wildcard")
        << u"SELECT * FROM t WHERE a LIKE 'x*'"_s << u"SELECT * FROM t WHERE a LIKE 'x%'"_s;
    // The brackets' quotes make the pattern a value: its wildcard is translated too.
    QTest::newRow("like pattern in brackets")
        << u"SELECT [a*] FROM t WHERE a LIKE [x*]"_s << u"SELECT 'a*' FROM t WHERE a LIKE 'x%'"_s;
    QTest::newRow("like pattern already in %")
        << u"SELECT * FROM t WHERE a like '%x%'"_s << u"SELECT * FROM t WHERE a like '%x%'"_s;
    QTest::newRow("multiplication after a like stays")
        << u"SELECT a*2 FROM t WHERE b NOT LIKE \"*x\" AND c = 2*3"_s
        << u"SELECT a*2 FROM t WHERE b NOT LIKE \"%x\" AND c = 2*3"_s;
    QTest::newRow("star of a value after a like stays")
        << u"UPDATE t SET s='a*b' WHERE n LIKE 'x*'"_s
        << u"UPDATE t SET s='a*b' WHERE n LIKE 'x%'"_s;
    QTest::newRow("quoted values left alone")
        << u"INSERT INTO t (s, b) VALUES (' Longitud', TRUE)"_s
        << u"INSERT INTO t (s, b) VALUES (' Longitud',-1)"_s;
    QTest::newRow("brackets and truth in a value")
        << u"UPDATE t SET s='true, [x] = TRUE' WHERE b=TRUE"_s
        << u"UPDATE t SET s='true, [x] = TRUE' WHERE b=-1"_s;
    QTest::newRow("escaped quote inside a value")
        << u"INSERT INTO t VALUES ('it\\'s , TRUE, mid(', \"a \"\" memo\", FALSE)"_s
        << u"INSERT INTO t VALUES ('it\\'s , TRUE, mid(', \"a \"\" memo\",0)"_s;
    QTest::newRow("comments and quoted names left alone")
        << u"SELECT `a long`, b /* drop column, TRUE */ FROM t -- , TRUE\r\nWHERE c=TRUE"_s
        << u"SELECT `a long`, b /* drop column, TRUE */ FROM t -- , TRUE\r\nWHERE c=-1"_s;
}

void TstAdminSql::translation()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(Admin::L_Ado::SqlToMySql(sql), expected);
}

void TstAdminSql::split_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("empty") << QString() << QStringList { QString() };
    QTest::newRow("two and an empty one") << u"a;;b;"_s << QStringList { u"a"_s, {}, u"b"_s, {} };
    QTest::newRow("semicolon in a value")
        << u"INSERT INTO t VALUES ('x;y');SELECT 1"_s
        << QStringList { u"INSERT INTO t VALUES ('x;y')"_s, u"SELECT 1"_s };
    QTest::newRow("semicolon in comments and names")
        << u"SELECT 1 /* ; */;SELECT `a;b` -- ;\nFROM t"_s
        << QStringList { u"SELECT 1 /* ; */"_s, u"SELECT `a;b` -- ;\nFROM t"_s };
    QTest::newRow("double dash without a blank is no comment")
        << u"SELECT 1--;2"_s << QStringList { u"SELECT 1--"_s, u"2"_s };
    QTest::newRow("a piece of dashes alone")
        << u"SELECT 1;--;---;SELECT 2"_s
        << QStringList { u"SELECT 1"_s, u"--"_s, u"---"_s, u"SELECT 2"_s };
}

void TstAdminSql::split()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, pieces);
    QCOMPARE(Admin::SqlScan::split(sql), pieces);

    // The runner reads each piece from the one scan of the whole text: its segments must be
    // those a scan of the piece alone gives (a "--" that ends a piece is a comment there).
    for (const Admin::SqlScan::Piece &piece : Admin::SqlScan::pieces(sql)) {
        QCOMPARE(piece.segments, platform::sql::segments(piece.text));
        QCOMPARE(Admin::SqlScan::isBlank(piece), Admin::SqlScan::isBlank(piece.text));
    }
}

void TstAdminSql::blankPieces_data()
{
    QTest::addColumn<QString>("piece");
    QTest::addColumn<bool>("blank");

    QTest::newRow("blanks and line breaks") << u"  \r\n\r\n\t"_s << true;
    QTest::newRow("comments only") << u"\r\n/* note */ -- more\r\n# and more"_s << true;
    QTest::newRow("a comment before a statement") << u"/* note */ SELECT 1"_s << false;
    QTest::newRow("an empty value") << u" ''"_s << false;
}

void TstAdminSql::blankPieces()
{
    QFETCH(QString, piece);
    QFETCH(bool, blank);
    QCOMPARE(Admin::SqlScan::isBlank(piece), blank);
}

QTEST_APPLESS_MAIN(TstAdminSql)
#include "tst_admin_sql.moc"
