// Statement text read as MariaDB reads it, and values and names written into it.
#include "platform/core/sql/SqlLexer.h"
#include "platform/core/sql/SqlQuote.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace sql = platform::sql;

namespace {

QString kindName(sql::Kind kind)
{
    switch (kind) {
    case sql::Kind::Code:
        return u"code"_s;
    case sql::Kind::Literal:
        return u"literal"_s;
    case sql::Kind::Identifier:
        return u"name"_s;
    case sql::Kind::LineComment:
        return u"line"_s;
    case sql::Kind::BlockComment:
        return u"block"_s;
    }
    return {};
}

// The segments as "kind:text", after checking that they cover the text exactly, in order.
QStringList read(const QString &text)
{
    QStringList out;
    qsizetype at = 0;
    for (const sql::Segment &seg : sql::segments(text)) {
        if (seg.start != at || seg.length <= 0)
            return { u"gap or overlap at %1"_s.arg(at) };
        out.append(kindName(seg.kind) + u':' + seg.text(text));
        at = seg.end();
    }
    if (at != text.size())
        return { u"text not covered after %1"_s.arg(at) };
    return out;
}

} // namespace

class TstSqlLexer final : public QObject
{
    Q_OBJECT

private slots:
    void segments_data();
    void segments();
    void quoting_data();
    void quoting();
    void names_data();
    void names();
    void likePatterns_data();
    void likePatterns();
};

void TstSqlLexer::segments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("code only") << u"SELECT 1"_s << QStringList { u"code:SELECT 1"_s };
    QTest::newRow("doubled quote and backslash escape")
        << u"a='O''Brien', b='It\\'s'"_s
        << QStringList { u"code:a="_s, u"literal:'O''Brien'"_s, u"code:, b="_s,
               u"literal:'It\\'s'"_s };
    QTest::newRow("escaped backslash before the closing quote")
        << u"'a\\\\' x"_s << QStringList { u"literal:'a\\\\'"_s, u"code: x"_s };
    QTest::newRow("escaped quote keeps the value open")
        << u"SELECT 'a\\';b';SELECT 2"_s
        << QStringList { u"code:SELECT "_s, u"literal:'a\\';b'"_s, u"code:;SELECT 2"_s };
    QTest::newRow("double-quoted value")
        << u"\"A \"\"B\"\" \\\"C\\\"\" x"_s
        << QStringList { u"literal:\"A \"\"B\"\" \\\"C\\\"\""_s, u"code: x"_s };
    QTest::newRow("quoted name: only a doubled back-quote inside")
        << u"`a``b\\` x"_s << QStringList { u"name:`a``b\\`"_s, u"code: x"_s };
    QTest::newRow("quotes of one kind inside another")
        << u"'a\"b`c' \"d'e\""_s
        << QStringList { u"literal:'a\"b`c'"_s, u"code: "_s, u"literal:\"d'e\""_s };
    QTest::newRow("line comments end before the line end")
        << u"SELECT 1 -- a 'b\r\n# c\nx"_s
        << QStringList { u"code:SELECT 1 "_s, u"line:-- a 'b"_s, u"code:\r\n"_s, u"line:# c"_s,
               u"code:\nx"_s };
    QTest::newRow("double dash needs a blank or a control after it")
        << u"5--x --\tc"_s << QStringList { u"code:5--x "_s, u"line:--\tc"_s };
    QTest::newRow("minus minus before a bracket is no comment")
        << u"SELECT 5--[A]"_s << QStringList { u"code:SELECT 5--[A]"_s };
    QTest::newRow("double dash at the end is a comment")
        << u"x --"_s << QStringList { u"code:x "_s, u"line:--"_s };
    QTest::newRow("block comments, a dump's conditional one too")
        << u"a/* b ' */c/*!40101 SET */"_s
        << QStringList { u"code:a"_s, u"block:/* b ' */"_s, u"code:c"_s,
               u"block:/*!40101 SET */"_s };
    QTest::newRow("comment markers inside values")
        << u"'-- a' \"/* b\" '# c'"_s
        << QStringList { u"literal:'-- a'"_s, u"code: "_s, u"literal:\"/* b\""_s, u"code: "_s,
               u"literal:'# c'"_s };
    QTest::newRow("unclosed value runs to the end")
        << u"SELECT 'Abc [d]"_s << QStringList { u"code:SELECT "_s, u"literal:'Abc [d]"_s };
    QTest::newRow("backslash ending an unclosed value")
        << u"'a\\"_s << QStringList { u"literal:'a\\"_s };
    QTest::newRow("unclosed comment runs to the end")
        << u"a /* b"_s << QStringList { u"code:a "_s, u"block:/* b"_s };
}

void TstSqlLexer::segments()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(read(text), expected);
}

void TstSqlLexer::quoting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("plain") << u"abc"_s << u"'abc'"_s;
    QTest::newRow("empty") << QString() << u"''"_s;
    QTest::newRow("apostrophe doubled") << u"O'Brien"_s << u"'O''Brien'"_s;
    QTest::newRow("backslash doubled") << u"C:\\Datos\\"_s << u"'C:\\\\Datos\\\\'"_s;
    QTest::newRow("escaped quote look-alike") << u"\\' OR 1=1 -- "_s << u"'\\\\'' OR 1=1 -- '"_s;
    QTest::newRow("other marks kept") << u"\"50%\" _ ` ; /* ñ €"_s << u"'\"50%\" _ ` ; /* ñ €'"_s;
}

void TstSqlLexer::quoting()
{
    QFETCH(QString, value);
    QFETCH(QString, quoted);
    QCOMPARE(sql::quote(value), quoted);
    QCOMPARE(sql::escape(value), quoted.mid(1, quoted.size() - 2));
    // Whatever the value, statement text reads the quoted value as one value and ends after it.
    QCOMPARE(
        read(sql::quote(value) + u" x"_s), QStringList({ u"literal:"_s + quoted, u"code: x"_s }));
}

void TstSqlLexer::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");

    QTest::newRow("plain") << u"Cliente"_s << u"`Cliente`"_s;
    QTest::newRow("back-quote doubled") << u"a`b"_s << u"`a``b`"_s;
    QTest::newRow("other marks kept") << u"a'b\\c d"_s << u"`a'b\\c d`"_s;
}

void TstSqlLexer::names()
{
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    QCOMPARE(sql::quoteName(name), quoted);
    QCOMPARE(
        read(sql::quoteName(name) + u" x"_s), QStringList({ u"name:"_s + quoted, u"code: x"_s }));
}

void TstSqlLexer::likePatterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("plain") << u"Toby"_s << u"Toby"_s;
    QTest::newRow("wildcards and the escape escaped") << u"50%_off\\"_s << u"50\\%\\_off\\\\"_s;
    QTest::newRow("quotes left to quote()") << u"O'Brien *"_s << u"O'Brien *"_s;
}

void TstSqlLexer::likePatterns()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QCOMPARE(sql::likePattern(text), pattern);
}

QTEST_APPLESS_MAIN(TstSqlLexer)
#include "tst_sqllexer.moc"
