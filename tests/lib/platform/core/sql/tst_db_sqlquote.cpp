// What the server makes of quoted values and LIKE patterns: the value itself, whatever marks
// it holds, on a server run as the system runs its own (sql_mode without
// NO_BACKSLASH_ESCAPES, utf8mb4).
#include "platform/core/sql/SqlQuote.h"

#include "platform/core/ado/OdbcConnection.h"

#include "test_server.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace sql = platform::sql;

class TstDbSqlQuote final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valuesReadBack_data();
    void valuesReadBack();
    void patternsMatchTheTextItself_data();
    void patternsMatchTheTextItself();

private:
    QVariant value(const QString &select);
    std::unique_ptr<platform::ado::Connection> m_cn;
};

void TstDbSqlQuote::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("KIVORA_TEST_DB_PORT is not set");
    m_cn = testsupport::rootSession();
}

QVariant TstDbSqlQuote::value(const QString &select)
{
    auto rs = m_cn->Execute(select);
    return rs->Fields(0).Value();
}

void TstDbSqlQuote::valuesReadBack_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("apostrophes") << u"O'Brien ''"_s;
    QTest::newRow("backslashes, one at the end") << u"C:\\Datos\\n\\"_s;
    QTest::newRow("escaped quote look-alike") << u"\\' OR 1=1 -- "_s;
    QTest::newRow("double quotes, back-quotes, comment marks") << u"\"a\" `b` /* # */ ;"_s;
    QTest::newRow("beyond Latin-1") << u"ñandú € 🐾"_s;
}

void TstDbSqlQuote::valuesReadBack()
{
    QFETCH(QString, text);
    QCOMPARE(value(u"SELECT "_s + sql::quote(text)).toString(), text);
    QCOMPARE(value(u"SELECT CONCAT('<', '"_s + sql::escape(text) + u"', '>')"_s).toString(),
        u'<' + text + u'>');
}

void TstDbSqlQuote::patternsMatchTheTextItself_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("matches");

    QTest::newRow("percent, itself") << u"50%"_s << u"50%"_s << true;
    QTest::newRow("percent is no wildcard") << u"50%"_s << u"500"_s << false;
    QTest::newRow("underscore, itself") << u"a_b"_s << u"a_b"_s << true;
    QTest::newRow("underscore is no wildcard") << u"a_b"_s << u"axb"_s << false;
    QTest::newRow("backslash, itself") << u"C:\\x"_s << u"C:\\x"_s << true;
    QTest::newRow("backslash escapes nothing") << u"C:\\x"_s << u"C:x"_s << false;
    QTest::newRow("apostrophe") << u"O'Brien"_s << u"O'Brien"_s << true;
}

void TstDbSqlQuote::patternsMatchTheTextItself()
{
    QFETCH(QString, text);
    QFETCH(QString, candidate);
    QFETCH(bool, matches);
    const QString pattern = sql::likePattern(text);
    QCOMPARE(
        value(u"SELECT "_s + sql::quote(candidate) + u" LIKE "_s + sql::quote(pattern)).toInt(),
        int(matches));
    // Inside wildcards of the caller's own, as a search builds it.
    QCOMPARE(value(u"SELECT "_s + sql::quote(u"<<"_s + candidate + u">>"_s) + u" LIKE "_s
                 + sql::quote(u'%' + pattern + u'%'))
                 .toInt(),
        int(matches));
}

QTEST_APPLESS_MAIN(TstDbSqlQuote)
#include "tst_db_sqlquote.moc"
