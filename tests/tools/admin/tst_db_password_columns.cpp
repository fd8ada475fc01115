// The after-update fixes widen every account password column narrower than VARCHAR(255),
// found by its name, keeping its rows, nullability and default, so that a long password's
// sealed form fits whole.
#include "tool_fixture.h"

#include "repairs/L_Column_Password.h"

#include "platform/core/crypto/Secret.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TstDbPasswordColumns final : public QObject
{
    Q_OBJECT

private slots:
    void widensByName_data();
    void widensByName();
    void longPasswordSealsAndOpens();
};

void TstDbPasswordColumns::widensByName_data()
{
    QTest::addColumn<QString>("definition"); // of column c
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type"); // after the fixes: COLUMN_TYPE, IS_NULLABLE, default
    QTest::newRow("varchar(100)") << u"VARCHAR(100) DEFAULT NULL"_s << u"sEmailPwd"_s
                                  << u"varchar(255) YES NULL"_s;
    QTest::newRow("varchar(128)") << u"VARCHAR(128)"_s << u"sFtpWebPwd"_s
                                  << u"varchar(255) YES NULL"_s;
    QTest::newRow("not null with a default")
        << u"VARCHAR(20) NOT NULL DEFAULT ''"_s << u"sWebKivoraPwd"_s << u"varchar(255) NO ''"_s;
    QTest::newRow("char, name in capitals")
        << u"CHAR(10)"_s << u"SSMSPWD"_s << u"varchar(255) YES NULL"_s;
    QTest::newRow("already wide enough")
        << u"VARCHAR(300)"_s << u"sOtroPwd"_s << u"varchar(300) YES NULL"_s;
    QTest::newRow("not a password by its name")
        << u"VARCHAR(20)"_s << u"sPwdPista"_s << u"varchar(20) YES NULL"_s;
    QTest::newRow("no text") << u"INT"_s << u"nPwd"_s << u"int(11) YES NULL"_s;
}

void TstDbPasswordColumns::widensByName()
{
    QFETCH(QString, definition);
    QFETCH(QString, name);
    QFETCH(QString, type);
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    db.exec(u"CREATE TABLE cuenta (nId INT PRIMARY KEY, "_s + name + u" "_s + definition + u")"_s);
    const bool text = !definition.startsWith(u"INT"_s);
    db.exec(u"INSERT INTO cuenta VALUES (1, "_s + (text ? u"'kzt5731'"_s : u"7"_s) + u")"_s);
    // Twice: a widened column is left alone.
    Admin::L_Column_Password::WidenPasswordColumns();
    Admin::L_Column_Password::WidenPasswordColumns();
    QCOMPARE(db.value(u"SELECT CONCAT_WS(' ', COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT,"
                      u" 'NULL')) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                      u" AND TABLE_NAME = 'cuenta' AND COLUMN_NAME = '"_s
                   + name + u"'"_s)
                 .toString(),
        type);
    QCOMPARE(
        db.value(u"SELECT "_s + name + u" FROM cuenta"_s).toString(), text ? u"kzt5731"_s : u"7"_s);
}

// A 100-character password sealed fits the widened column and opens to itself.
void TstDbPasswordColumns::longPasswordSealsAndOpens()
{
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    db.exec(u"CREATE TABLE sucursal (nIdSucursal INT PRIMARY KEY, sEmailPwd VARCHAR(100))"_s);
    Admin::L_Column_Password::WidenPasswordColumns();
    const QByteArray key(platform::Secret::kKeyBytes, '\x5c');
    const QString clear = u"Ñu-0123456789"_s.repeated(8).left(100);
    const QString sealed = platform::Secret::seal(clear, key);
    QVERIFY(sealed.size() > 100);
    QVERIFY(sealed.size() <= Admin::L_Column_Password::kWidth);
    db.exec(u"INSERT INTO sucursal VALUES (1, '"_s + sealed + u"')"_s);
    const QString back = db.value(u"SELECT sEmailPwd FROM sucursal"_s).toString();
    QCOMPARE(back, sealed);
    QCOMPARE(platform::Secret::open(back, key), std::optional<QString>(clear));
}

QTEST_GUILESS_MAIN(TstDbPasswordColumns)
#include "tst_db_password_columns.moc"
