// The access-rights table after a reset and after a plain rebuild.
#include "tool_fixture.h"

#include "L.h"
#include "repairs/AccessRights.h"
#include "schema/StepCode.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QStringList kTables {
    u"CREATE TABLE acceso (nIdAcceso int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"sAcceso varchar(50))"_s,
    u"CREATE TABLE accesogrupo (nIdAccesoGrupo int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"nIdUsuarioGrupo int, nIdAcceso int, nPermiso int)"_s,
    u"CREATE TABLE usuariogrupo (nIdUsuarioGrupo int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"sUsuarioGrupo varchar(50))"_s,
};

struct Fixture
{
    Fixture(const QList<int> &groups)
    {
        for (const QString &sql : kTables)
            db.exec(sql);
        for (int g : groups)
            db.exec(
                u"INSERT INTO usuariogrupo (nIdUsuarioGrupo, sUsuarioGrupo) VALUES (%1, 'G%1')"_s
                    .arg(g));
    }
    // A key with its rights, group -> right.
    void key(int id, const QString &name, const QList<std::pair<int, int>> &rights = {})
    {
        db.exec(u"INSERT INTO acceso (nIdAcceso, sAcceso) VALUES (%1, '%2')"_s.arg(id).arg(name));
        for (const auto &[group, right] : rights)
            db.exec(u"INSERT INTO accesogrupo (nIdUsuarioGrupo, nIdAcceso, nPermiso) VALUES "
                    u"(%1, %2, %3)"_s.arg(group)
                        .arg(id)
                        .arg(right));
    }
    QStringList keys()
    {
        QStringList out;
        for (const QVariant &v : db.column(u"SELECT sAcceso FROM acceso ORDER BY nIdAcceso"_s))
            out.append(v.toString());
        return out;
    }
    // "key:group=right" for every right whose key exists, ordered; orphans as "-:group=right".
    QStringList rights()
    {
        QStringList out;
        for (const QVariant &v :
            db.column(u"SELECT CONCAT(IFNULL(a.sAcceso,'-'),':',g.nIdUsuarioGrupo,'=',g.nPermiso) "
                      u"FROM accesogrupo g LEFT JOIN acceso a ON a.nIdAcceso=g.nIdAcceso"_s))
            out.append(v.toString());
        out.sort();
        return out;
    }

    admintest::ScratchDb db;
};

QStringList fullRights(const QStringList &keys, const QList<int> &groups)
{
    QStringList out;
    for (const QString &k : keys)
        for (int g : groups)
            out.append(k + u":"_s + QString::number(g) + u"=2"_s);
    out.sort();
    return out;
}

} // namespace

class TstDbAccessRights final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reset_data();
    void reset();
    void plainRebuildKeepsRights();
    void reachableFromTheUpdate();
    void allOrNothing_data();
    void allOrNothing();
};

void TstDbAccessRights::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT)");
}

void TstDbAccessRights::reset_data()
{
    QTest::addColumn<QList<int>>("groups");
    QTest::newRow("three groups") << QList<int> { 1, 2, 5 };
    QTest::newRow("no group") << QList<int> {};
    // Ids past the 16-bit range work like any other.
    QTest::newRow("large group id") << QList<int> { 40000 };
}

void TstDbAccessRights::reset()
{
    QFETCH(QList<int>, groups);
    Fixture fx(groups);
    QVERIFY(fx.db.opened);
    fx.key(3, u"Consulta"_s, { { 1, 0 } });
    fx.key(9, u"kvClientesMascotas"_s, { { 2, 1 } });
    fx.key(12, u"Obsoleto"_s);

    Admin::L_FixOps::PostConn_ReconstruirAcceso(true);

    // Exactly the program's keys, in its order, each with full right for every group.
    const QStringList &all = Admin::L_FixOps::accessKeys();
    QCOMPARE(all.size(), 47);
    QCOMPARE(fx.keys(), all);
    QCOMPARE(fx.rights(), fullRights(all, groups));
}

void TstDbAccessRights::plainRebuildKeepsRights()
{
    const QList<int> groups { 1, 2 };
    Fixture fx(groups);
    fx.key(1, u"kvClientesMascotas"_s, { { 1, 1 }, { 2, 0 } });
    fx.key(2, u"kvFacturacion"_s, { { 1, 0 } });
    fx.key(3, u"Facturacion_abonos"_s, { { 2, 1 } });
    fx.key(4, u"kvFax"_s, { { 1, 1 } }); // renamed to a key the program no longer has
    fx.key(5, u"kvAntiguo"_s, { { 2, 0 } }); // no new name: dropped, its right stays behind
    fx.key(6, u"Consulta"_s, { { 1, 0 } });
    fx.key(7, u"Factura_importes"_s); // a key without rows counts as full right

    Admin::L_FixOps::PostConn_ReconstruirAcceso(false);

    const QStringList &all = Admin::L_FixOps::accessKeys();
    QStringList keys = fx.keys();
    QCOMPARE(keys.mid(0, 4),
        QStringList({ u"ClientePaciente"_s, u"Factura"_s, u"Factura_abonos"_s, u"Fax"_s }));
    QCOMPARE(keys.mid(4, 2), QStringList({ u"Consulta"_s, u"Factura_importes"_s }));
    keys.sort();
    QStringList expectedKeys = all + QStringList { u"Fax"_s };
    expectedKeys.sort();
    QCOMPARE(keys, expectedKeys);

    const QStringList kept { u"ClientePaciente:1=1"_s, u"ClientePaciente:2=0"_s, u"Factura:1=0"_s,
        u"Factura_abonos:2=1"_s, u"Fax:1=1"_s, u"-:2=0"_s, u"Consulta:1=0"_s };
    QStringList added;
    for (const QString &k : all)
        if (!QStringList({ u"ClientePaciente"_s, u"Factura"_s, u"Factura_abonos"_s, u"Consulta"_s,
                             u"Factura_importes"_s })
                 .contains(k))
            added.append(k);
    QStringList expected = kept + fullRights(added, groups);
    expected.sort();
    const QStringList after = fx.rights();
    QCOMPARE(after, expected);

    // A second run finds every key and changes nothing.
    Admin::L_FixOps::PostConn_ReconstruirAcceso(false);
    QCOMPARE(fx.rights(), after);
    QCOMPARE(fx.keys().size(), all.size() + 1);
}

void TstDbAccessRights::reachableFromTheUpdate()
{
    Fixture fx({ 1 });
    fx.key(1, u"Consulta"_s, { { 1, 0 } });
    const Admin::StepCode::Operation step = Admin::StepCode::lookup(u"access-rights-rebuild"_s);
    QVERIFY(step);
    step();
    // The plain rebuild: the denied right stays, the other keys come with full right.
    QVERIFY(fx.rights().contains(u"Consulta:1=0"_s));
    QVERIFY(fx.rights().contains(u"Venta:1=2"_s));
    QCOMPARE(fx.keys().size(), 47);
}

void TstDbAccessRights::allOrNothing_data()
{
    QTest::addColumn<bool>("reset");
    QTest::newRow("reset") << true;
    QTest::newRow("plain rebuild") << false;
}

// The 100th insert of the rebuild fails: the rights and keys stay as they were.
void TstDbAccessRights::allOrNothing()
{
    QFETCH(bool, reset);
    Fixture fx({ 1, 2, 5 });
    QVERIFY(fx.db.opened);
    fx.key(3, u"Consulta"_s, { { 1, 0 } });
    fx.key(9, u"kvClientesMascotas"_s, { { 2, 1 } });
    const QStringList keys = fx.keys();
    const QStringList rights = fx.rights();
    // The count lives in the tool's session: the fixture's inserts above are not counted.
    fx.db.exec(u"CREATE TRIGGER refuse_100 BEFORE INSERT ON accesogrupo FOR EACH ROW BEGIN "
               u"SET @kv_inserts = IFNULL(@kv_inserts, 0) + 1; IF @kv_inserts = 100 THEN "
               u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'the 100th'; END IF; END"_s);
    platform::ui::TestHook::enable();
    platform::ui::TestHook::clear();
    int ended = -1;
    Admin::L::setEndHandler([&ended](int status) { ended = status; });
    Admin::L_FixOps::PostConn_ReconstruirAcceso(reset);
    Admin::L::setEndHandler({});
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    platform::ui::TestHook::disable();

    QCOMPARE(ended, int(Admin::L::exitFailed));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(fx.keys(), keys);
    QCOMPARE(fx.rights(), rights);
    QCOMPARE(fx.db.value(u"SELECT COUNT(*) FROM accesogrupo"_s).toInt(), 2);
}

QTEST_GUILESS_MAIN(TstDbAccessRights)
#include "tst_db_access_rights.moc"
