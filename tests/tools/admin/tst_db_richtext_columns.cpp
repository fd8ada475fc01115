// The after-update fixes widen the rich-text columns of the consultations from TEXT to
// MEDIUMTEXT, keeping what they hold, and leave them alone once widened.
#include "tool_fixture.h"

#include "repairs/L_Column_RichText.h"
#include "repairs/PostConnFixes.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstDbRichTextColumns final : public QObject
{
    Q_OBJECT

private slots:
    void textColumnsBecomeMediumText()
    {
        admintest::ScratchDb db;
        QVERIFY(db.opened);
        db.exec(u"CREATE TABLE consulta (nIdConsulta INT NOT NULL PRIMARY KEY, rDetalle TEXT,"
                u" mComentarios TEXT)"_s);
        db.exec(u"CREATE TABLE n_cns_template (inCnsTemplate CHAR(10) NOT NULL DEFAULT '',"
                u" txName VARCHAR(50), txContent TEXT, PRIMARY KEY (inCnsTemplate))"_s);
        db.exec(u"INSERT INTO consulta VALUES (1, '{\\\\rtf1 uno<comma> dos}', 'nota')"_s);
        db.exec(u"INSERT INTO n_cns_template VALUES ('1', 'Perro', '{\\\\rtf1 perro}')"_s);
        Admin::L_FixOps::PostConn_Fixes(false);
        Admin::L_FixOps::PostConn_Fixes(false);
        for (const QString &entry : Admin::L_Column_RichText::richTextColumns()) {
            const QString type = db.value(u"SELECT column_type FROM information_schema.columns"
                                          u" WHERE table_schema = DATABASE() AND table_name = '"_s
                                       + entry.section(u'|', 0, 0) + u"' AND column_name = '"_s
                                       + entry.section(u'|', 1, 1) + u"'"_s)
                                     .toString();
            QCOMPARE(type, u"mediumtext"_s);
        }
        // The comment is no rich text: it stays as it was.
        QCOMPARE(db.value(u"SELECT column_type FROM information_schema.columns"
                          u" WHERE table_schema = DATABASE() AND table_name = 'consulta'"
                          u" AND column_name = 'mComentarios'"_s)
                     .toString(),
            u"text"_s);
        QCOMPARE(db.value(u"SELECT rDetalle FROM consulta WHERE nIdConsulta = 1"_s).toString(),
            u"{\\rtf1 uno<comma> dos}"_s);
        QCOMPARE(
            db.value(u"SELECT txContent FROM n_cns_template"_s).toString(), u"{\\rtf1 perro}"_s);
        // What a TEXT column would cut now fits whole.
        db.exec(u"UPDATE consulta SET rDetalle = REPEAT('a', 70000) WHERE nIdConsulta = 1"_s);
        QCOMPARE(db.value(u"SELECT LENGTH(rDetalle) FROM consulta"_s).toLongLong(), 70000);
    }
};

QTEST_GUILESS_MAIN(TstDbRichTextColumns)
#include "tst_db_richtext_columns.moc"
