// An update file cut into the statements that run.
#include "connection/SqlFile.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstAdminSqlfile final : public QObject
{
    Q_OBJECT

private slots:
    void prepare_data();
    void prepare();
    void completedName_data();
    void completedName();
    void repaired();
};

void TstAdminSqlfile::prepare_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("statements");

    const QStringList two { u"UPDATE t\r\nSET a=1"_s, u"SELECT 2"_s };
    QTest::newRow("line ends CR LF") << u"UPDATE t\r\nSET a=1;\r\nSELECT 2;\r\n"_s << two;
    QTest::newRow("bare line feeds") << u"UPDATE t\nSET a=1;\nSELECT 2;\n"_s << two;
    QTest::newRow("bare carriage returns") << u"UPDATE t\rSET a=1;\rSELECT 2;"_s << two;
    QTest::newRow("comment after a statement keeps it")
        << u"SELECT 1; -- note\r\n# more\r\nSELECT 2;"_s
        << QStringList { u"SELECT 1"_s, u"SELECT 2"_s };
    QTest::newRow("comment markers inside values")
        << u"INSERT INTO t VALUES ('a -- b', 'c /* d', '# e');\r\n"_s
        << QStringList { u"INSERT INTO t VALUES ('a -- b', 'c /* d', '# e')"_s };
    QTest::newRow("words stay apart across lines and comments")
        << u"SELECT a\r\nFROM t/* x\r\n y */WHERE b=1;"_s
        << QStringList { u"SELECT a\r\nFROM t WHERE b=1"_s };
    QTest::newRow("semicolon in a value")
        << u"INSERT INTO t VALUES ('x;y');"_s << QStringList { u"INSERT INTO t VALUES ('x;y')"_s };
    QTest::newRow("a dump's executable comments run")
        << u"/*!40101 SET NAMES utf8 */;\r\n/* plain */\r\nINSERT INTO t VALUES (1);\r\n"_s
        << QStringList { u"/*!40101 SET NAMES utf8 */"_s, u"INSERT INTO t VALUES (1)"_s };
    QTest::newRow("delimiter lines")
        << u"DELIMITER ;;\r\nCREATE TRIGGER a BEFORE INSERT ON t FOR EACH ROW BEGIN SET "
           u"NEW.x=1; END ;;\r\ndelimiter ;\r\nSELECT ';;';\r\n"_s
        << QStringList {
               u"CREATE TRIGGER a BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.x=1; END"_s,
               u"SELECT ';;'"_s
           };
    QTest::newRow("a word delimiter mid-line is text")
        << u"SELECT 'a' AS delimiter;\r\nSELECT 2;"_s
        << QStringList { u"SELECT 'a' AS delimiter"_s, u"SELECT 2"_s };
    QTest::newRow("last statement without semicolon")
        << u"SELECT 1;\r\nSELECT 2"_s << QStringList { u"SELECT 1"_s, u"SELECT 2"_s };
}

void TstAdminSqlfile::prepare()
{
    QFETCH(QString, text);
    QFETCH(QStringList, statements);
    QStringList run;
    for (const QString &piece : Admin::SqlFile::prepare(text)) {
        if (!Admin::SqlFile::isSkipped(piece))
            run.append(piece.trimmed());
    }
    QCOMPARE(run, statements);
}

void TstAdminSqlfile::completedName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("completed");

    QTest::newRow("suffix") << u"/k/Data/update.sql"_s << u"/k/Data/update.sqlx"_s;
    QTest::newRow("only the suffix") << u"/k/a.sql.d/update.sql"_s << u"/k/a.sql.d/update.sqlx"_s;
    QTest::newRow("suffix in capitals") << u"/k/UPDATE.SQL"_s << u"/k/UPDATE.SQLx"_s;
    QTest::newRow("another suffix") << u"/k/update.sql.bak"_s << u"/k/update.sql.bak"_s;
    QTest::newRow("done already") << u"/k/update.sqlx"_s << u"/k/update.sqlx"_s;
}

void TstAdminSqlfile::completedName()
{
    QFETCH(QString, path);
    QFETCH(QString, completed);
    QCOMPARE(Admin::SqlFile::completedName(path), completed);
}

void TstAdminSqlfile::repaired()
{
    QCOMPARE(Admin::SqlFile::repaired(u"Ã‘andÃº Âº Ã‰ Ã“ Âª"_s), u"ÑandÃº º É Ó a"_s);
}

QTEST_APPLESS_MAIN(TstAdminSqlfile)
#include "tst_admin_sqlfile.moc"
