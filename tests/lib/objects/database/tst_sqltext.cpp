// Statement rewrites act on the statement, never inside quoted values, names or comments
// (how statement text is read is tested with the lexer, tests/lib/platform/core/sql).
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/SqlText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace OvObjects;

class TstSqltext final : public QObject
{
    Q_OBJECT

private slots:
    void rewrites_data();
    void rewrites();
};

void TstSqltext::rewrites_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("mutated");
    QTest::addColumn<QString>("lowered");

    QTest::newRow("bracketed alias")
        << u"SELECT SUM(x) AS [Total] FROM t"_s << u"SELECT SUM(x) AS 'Total' FROM t"_s
        << u"select sum(x) as [total] from t"_s;
    QTest::newRow("value kept as written") << u"SELECT * FROM t WHERE sName='Toby [Rex]'"_s
                                           << u"SELECT * FROM t WHERE sName='Toby [Rex]'"_s
                                           << u"select * from t where sname='Toby [Rex]'"_s;
    QTest::newRow("doubled quote and backslash inside a value")
        << u"UPDATE T SET a='O''Brien [x]', b='It\\'s [y]' WHERE [K]=1"_s
        << u"UPDATE T SET a='O''Brien [x]', b='It\\'s [y]' WHERE 'K'=1"_s
        << u"update t set a='O''Brien [x]', b='It\\'s [y]' where [k]=1"_s;
    QTest::newRow("double-quoted value")
        << u"SELECT \"A [B]\" AS [C]"_s << u"SELECT \"A [B]\" AS 'C'"_s
        << u"select \"A [B]\" as [c]"_s;
    QTest::newRow("quoted name lowered, brackets in it kept")
        << u"SELECT `Col [1]` FROM Tab"_s << u"SELECT `Col [1]` FROM Tab"_s
        << u"select `col [1]` from tab"_s;
    QTest::newRow("comments kept")
        << u"SELECT 1 -- Note [A]\nFROM T # Other [B]\n/* Block [C] */ WHERE [X]"_s
        << u"SELECT 1 -- Note [A]\nFROM T # Other [B]\n/* Block [C] */ WHERE 'X'"_s
        << u"select 1 -- Note [A]\nfrom t # Other [B]\n/* Block [C] */ where [x]"_s;
    QTest::newRow("unclosed value runs to the end")
        << u"SELECT 'Abc [d]"_s << u"SELECT 'Abc [d]"_s << u"select 'Abc [d]"_s;
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TstSqltext::rewrites()
{
    QFETCH(QString, sql);
    QFETCH(QString, mutated);
    QFETCH(QString, lowered);

    Ov_C_Ado ado;
    QCOMPARE(ado.SQL_Mutate(sql), mutated);
    QCOMPARE(SqlText::lowerOutsideLiterals(sql), lowered);
}

QTEST_APPLESS_MAIN(TstSqltext)
#include "tst_sqltext.moc"
