// The whole schema update on real databases: a new database ends as the golden schema, a
// second update changes nothing, the register runs exactly the steps a database lacks, and
// the rename chains of the older steps carry their rows along.
#include "free_port.h"
#include "own_server.h"
#include "test_helpers.h"
#include "tool_fixture.h"

#include "schema/Baseline.h"
#include "schema/L_Structure.h"
#include "schema/L_Structure_BeforeV4.h"
#include "schema/SchemaUpdate.h"
#include "schema/StepFile.h"

#include "objects/server/MariaDbServer.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// table -> column -> "ordinal\ttype\tnullable\tdefault\textra"
using Schema = QMap<QString, QMap<QString, QString>>;

Schema parseSchema(const QStringList &lines)
{
    Schema s;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 7)
            continue;
        s[f.at(0)][f.at(2)]
            = QStringList { f.at(1), f.at(3), f.at(4), f.at(5), f.at(6) }.join(QLatin1Char('\t'));
    }
    return s;
}

Schema golden()
{
    QStringList lines;
    for (const QList<testsupport::GoldenColumn> &table : testsupport::goldenSchema())
        for (const testsupport::GoldenColumn &c : table)
            lines.append(c.line());
    return parseSchema(lines);
}

QString columnsQuery()
{
    return u"SELECT CONCAT_WS(CHAR(9), LOWER(TABLE_NAME), ORDINAL_POSITION, COLUMN_NAME, "
           u"COLUMN_TYPE, IS_NULLABLE, COALESCE(COLUMN_DEFAULT, 'NULL'), EXTRA) "
           u"FROM information_schema.COLUMNS WHERE TABLE_SCHEMA=DATABASE()"_s;
}

Schema actual(admintest::ScratchDb &db)
{
    QStringList lines;
    for (const QVariant &v : db.column(columnsQuery()))
        lines.append(v.toString());
    return parseSchema(lines);
}

// Missing, extra and different columns, one line each; empty when the two agree.
QStringList diff(const Schema &want, const Schema &got)
{
    QStringList out;
    for (auto t = want.cbegin(); t != want.cend(); ++t) {
        if (!got.contains(t.key())) {
            out << u"missing table "_s + t.key();
            continue;
        }
        const auto &have = got[t.key()];
        for (auto c = t->cbegin(); c != t->cend(); ++c) {
            if (!have.contains(c.key()))
                out << u"missing "_s + t.key() + u"."_s + c.key() + u"  ("_s + c.value() + u")"_s;
            else if (have[c.key()] != c.value())
                out << u"different "_s + t.key() + u"."_s + c.key() + u"  want ("_s + c.value()
                        + u")  got ("_s + have[c.key()] + u")"_s;
        }
        for (auto c = have.cbegin(); c != have.cend(); ++c) {
            if (!t->contains(c.key()))
                out << u"extra "_s + t.key() + u"."_s + c.key() + u"  ("_s + c.value() + u")"_s;
        }
    }
    for (auto t = got.cbegin(); t != got.cend(); ++t) {
        if (!want.contains(t.key()))
            out << u"extra table "_s + t.key();
    }
    return out;
}

QList<long> allVersions()
{
    QList<long> out;
    for (const auto &s : Admin::L_Structure_BeforeV4::stepTable() + Admin::L_Structure::stepTable())
        out << s.nVersion;
    return out;
}

bool allStepFiles()
{
    for (const QString &f :
        Admin::L_Structure_BeforeV4::stepFiles() + Admin::L_Structure::stepFiles())
        if (!Admin::StepFile::available(f))
            return false;
    return true;
}

// The version table as step 100 creates it, holding every version but the missing ones.
void registerVersions(admintest::ScratchDb &db, const QList<long> &missing)
{
    db.exec(u"CREATE TABLE _actualizacion (nIdActualizacion INT NOT NULL AUTO_INCREMENT, "
            u"dtActualizacion datetime NULL, dtPublicacion datetime NULL, nVersion int(11) "
            u"default NULL, sDestacados varchar(255) default NULL, sObservaciones text default "
            u"NULL, primary key (nIdActualizacion)) ENGINE=InnoDB"_s);
    QStringList rows;
    for (long v : allVersions()) {
        if (!missing.contains(v))
            rows << u"(now(),0,"_s + QString::number(v) + u",'')"_s;
    }
    db.exec(u"INSERT INTO _actualizacion(dtActualizacion,dtPublicacion,nVersion,sDestacados) "
            u"VALUES "_s
        + rows.join(u","_s));
}

// The versions the register wrote during the run.
struct RegisterWatch
{
    QList<long> versions;
    RegisterWatch()
    {
        static const QRegularExpression insert(
            uR"(^INSERT INTO _actualizacion\(.*VALUES\(now\(\),'\d+','(\d+)')"_s);
        Admin::L_Ado::setStatementObserver([this](const QString &sql) {
            const auto m = insert.match(sql);
            if (m.hasMatch())
                versions << m.captured(1).toLong();
        });
    }
    ~RegisterWatch() { Admin::L_Ado::setStatementObserver({}); }
};

// kivora-admin on an installation with a server of its own: step 547 gives root the
// configured password, which the shared test server must never get.
struct OwnServer
{
    const std::unique_ptr<testsupport::Installation> inst = admintest::installation(true);
    // A failing update leaves no server of its own behind.
    const testsupport::OwnServerGuard guard { inst->path(u"Data/Database/datadir"_s) };
    int port = testsupport::freePort();
    const QString password = u"schema-test-pw"_s;

    OvObjects::MariaDbServer server() const
    {
        OvObjects::MariaDbServer::Options o;
        o.binDir = inst->path(u"DataEngine/mysql/bin"_s);
        o.dataDir = inst->path(u"Data/Database/datadir"_s);
        o.port = port;
        o.bindAddress = u"127.0.0.1"_s;
        return OvObjects::MariaDbServer(o);
    }
    // The program's exit status, -1 when it did not end in time.
    int update() const
    {
        QProcess p;
        p.setProcessEnvironment(admintest::silentRunEnvironment(port, password));
        p.start(inst->path(u"Exe/kivora-admin"_s), { u"U:"_s });
        if (!p.waitForStarted(10000) || !p.waitForFinished(240000)) {
            p.kill();
            p.waitForFinished(5000);
            return -1;
        }
        qInfo("%s", p.readAllStandardOutput().trimmed().constData());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    // The columns of the database kivora, read with the server started for the look only.
    Schema columns(int *versions) const
    {
        OvObjects::MariaDbServer srv = server();
        const OvObjects::MariaDbAccount root { u"root"_s, password };
        if (!srv.start(root))
            return {};
        Schema s;
        {
            platform::ado::ConnectionParams p = testsupport::testServer(u"kivora"_s);
            p.port = port;
            p.password = password;
            platform::ado::Connection cn;
            cn.Open(p.toConnectionString());
            QStringList lines;
            auto rs = cn.Execute(columnsQuery());
            for (; rs && !rs->Eof(); rs->MoveNext())
                lines << rs->Fields(0).Value().toString();
            s = parseSchema(lines);
            rs = cn.Execute(u"SELECT COUNT(*) FROM _actualizacion"_s);
            *versions = rs && !rs->Eof() ? rs->Fields(0).Value().toInt() : -1;
        }
        srv.stop(root);
        return s;
    }
};

} // namespace

class TstDbAdminSchema final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newDatabaseEndsAsGolden();
    void baselineOnlyOnNewDatabases();
    void registerRunsMissingSteps_data();
    void registerRunsMissingSteps();
    void renameChainsCarryRows();
    void oldPicturesKept();
    void stockMovesOnlyWhenCopied_data();
    void stockMovesOnlyWhenCopied();
    void serverAccountsAfterUpdate();
    void rerunKeepsValues_data();
    void rerunKeepsValues();

private:
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstDbAdminSchema::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT)");
    m_inst = admintest::installation();
    admintest::useInstallation(*m_inst);
}

void TstDbAdminSchema::newDatabaseEndsAsGolden()
{
    if (testsupport::serverProgram(u"mariadbd"_s).isEmpty())
        QSKIP("the MariaDB server programs are not installed");
    const OwnServer own;
    QCOMPARE(own.update(), 0);
    int versions = 0;
    const Schema after = own.columns(&versions);
    QVERIFY2(!after.isEmpty(), "the database could not be read after the update");
    QCOMPARE(versions, allVersions().size());

    const QStringList d = diff(golden(), after);
    for (const QString &line : d)
        qWarning("%s", qPrintable(line));
    QVERIFY2(allStepFiles(), "a step file is missing from the build");
    QVERIFY2(d.isEmpty(),
        qPrintable(QString::number(d.size()) + u" columns differ from golden_schema.tsv"_s));
    // The tool's own list of the final tables, which a finished update is checked against.
    QCOMPARE(Admin::SchemaUpdate::finalTables(), QStringList(golden().keys()));

    // A second update runs no step and changes no column.
    QCOMPARE(own.update(), 0);
    QCOMPARE(diff(after, own.columns(&versions)), QStringList());
    QCOMPARE(versions, allVersions().size());
}

// A new database (on the shared server, without the steps) gets exactly the baseline.
void TstDbAdminSchema::baselineOnlyOnNewDatabases()
{
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    const QString text = Admin::Baseline::text();
    const QStringList tables = Admin::Baseline::tableNames(text);
    QVERIFY(tables.contains(u"mascotas"_s));
    QVERIFY(Admin::Baseline::isNewDatabase());
    QCOMPARE(Admin::Baseline::create(), Admin::Baseline::statements(text).size());
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE "
                      u"TABLE_SCHEMA=DATABASE()"_s)
                 .toInt(),
        tables.size());
    QVERIFY(!Admin::Baseline::isNewDatabase());
    QVERIFY(!Admin::Baseline::createIfNew());
}

void TstDbAdminSchema::registerRunsMissingSteps_data()
{
    QTest::addColumn<QList<long>>("missing");
    QTest::newRow("at the last version") << QList<long> {};
    QTest::newRow("one older step") << QList<long> { 300 };
    QTest::newRow("steps of both halves") << QList<long> { 330, 400, 560 };
}

void TstDbAdminSchema::registerRunsMissingSteps()
{
    QFETCH(QList<long>, missing);
    for (long v : missing) {
        QVERIFY2(allVersions().contains(v), "a step file is missing from the build");
    }
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    registerVersions(db, missing);
    const Schema before = actual(db);
    {
        RegisterWatch watch;
        Admin::SchemaUpdate::run();
        QCOMPARE(watch.versions, missing);
    }
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM _actualizacion"_s).toInt(), allVersions().size());
    // A database with an _actualizacion is never given the baseline.
    if (missing.isEmpty())
        QCOMPARE(diff(before, actual(db)), QStringList());
}

// Steps 325, 330 and 332 on a small older database: the sold-items table and the pets
// reach their last names with their rows, keys as counters.
void TstDbAdminSchema::renameChainsCarryRows()
{
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    registerVersions(db, { 325, 330, 332 });
    db.exec(u"CREATE TABLE MascotasProdServ (nIdMascotasProdServ int(11) NOT NULL "
            u"AUTO_INCREMENT, nIdMascota int(11) DEFAULT NULL, nIdProductoServicio int(11), "
            u"PRIMARY KEY (nIdMascotasProdServ))"_s);
    db.exec(u"INSERT INTO MascotasProdServ VALUES (7, 41, 3), (8, 42, 3)"_s);
    db.exec(u"CREATE TABLE Mascotas (nIdMascota int(11) NOT NULL AUTO_INCREMENT, sMascota "
            u"varchar(30), nIdCliente int(11), PRIMARY KEY (nIdMascota))"_s);
    db.exec(u"INSERT INTO Mascotas VALUES (41, 'Toby', 5)"_s);
    db.exec(u"CREATE TABLE Clientes (nIdCliente int(11) NOT NULL AUTO_INCREMENT, "
            u"nGradoAprecioMascotas int(11), PRIMARY KEY (nIdCliente))"_s);
    db.exec(u"INSERT INTO Clientes VALUES (5, 3)"_s);

    Admin::SchemaUpdate::run();

    const QVariantList tables
        = db.column(u"SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                    u"WHERE TABLE_SCHEMA=DATABASE() ORDER BY 1"_s);
    for (const QString &gone : { u"mascotasprodserv"_s, u"mascotasproductosservicios"_s,
             u"productosserviciosvendidos"_s, u"mascotas"_s, u"pacientes"_s, u"clientes"_s })
        QVERIFY2(!tables.contains(gone), qPrintable(gone));
    QCOMPARE(db.column(u"SELECT CONCAT(nIdProductoServicioVendido, ':', nIdCliente) FROM "
                       u"productoserviciovendido ORDER BY 1"_s),
        (QVariantList { u"7:41"_s, u"8:42"_s }));
    QCOMPARE(db.value(u"SELECT CONCAT(nIdPaciente, ':', sPaciente) FROM paciente"_s).toString(),
        u"41:Toby"_s);
    QCOMPARE(db.value(u"SELECT nGradoAprecioPacientes FROM cliente"_s).toInt(), 3);
    for (const QString &key :
        { u"productoserviciovendido.nIdProductoServicioVendido"_s, u"paciente.nIdPaciente"_s }) {
        const QStringList tc = key.split(QLatin1Char('.'));
        QCOMPARE(db.value(u"SELECT CONCAT(EXTRA, ' ', COLUMN_KEY) FROM information_schema.COLUMNS "
                          u"WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='"_s
                       + tc.at(0) + u"' AND COLUMN_NAME='"_s + tc.at(1) + u"'"_s)
                     .toString(),
            u"auto_increment PRI"_s);
    }
    // A new sale still gets its key from the server.
    db.exec(u"INSERT INTO productoserviciovendido (nIdCliente) VALUES (43)"_s);
    QCOMPARE(
        db.value(u"SELECT MAX(nIdProductoServicioVendido) FROM productoserviciovendido"_s).toInt(),
        9);
}

// Step 100 on a database that holds both the old and the new picture table: the old one
// keeps its pictures under _bak; an empty old one goes.
void TstDbAdminSchema::oldPicturesKept()
{
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    registerVersions(db, { 100 });
    for (const QString &t :
        { u"consultablob"_s, u"consultasimg"_s, u"pacienteblob"_s, u"mascotasimg"_s })
        db.exec(
            u"CREATE TABLE "_s + t + u" (nId int not null, sName varchar(15), oBlob longblob)"_s);
    db.exec(u"INSERT INTO consultasimg VALUES (3, 'rx.jpg', 'abc')"_s);
    Admin::SchemaUpdate::run();
    const QVariantList tables
        = db.column(u"SELECT LOWER(TABLE_NAME) FROM information_schema.TABLES "
                    u"WHERE TABLE_SCHEMA=DATABASE()"_s);
    QVERIFY(!tables.contains(u"consultasimg"_s));
    QVERIFY(!tables.contains(u"mascotasimg"_s));
    QVERIFY(!tables.contains(u"mascotasimg_bak"_s));
    QCOMPARE(db.value(u"SELECT CONCAT(nId, sName, oBlob) FROM consultasimg_bak"_s).toString(),
        u"3rx.jpgabc"_s);
}

// Step 350: the product columns go only when the stock rows were written.
void TstDbAdminSchema::stockMovesOnlyWhenCopied_data()
{
    QTest::addColumn<bool>("stockTable");
    QTest::newRow("copied") << true;
    QTest::newRow("copy refused") << false;
}

void TstDbAdminSchema::stockMovesOnlyWhenCopied()
{
    QFETCH(bool, stockTable);
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    registerVersions(db, { 350 });
    db.exec(u"CREATE TABLE productoservicio (nIdProductoServicio int primary key, nUltimaCanti "
            u"int, nStockActual int)"_s);
    db.exec(u"INSERT INTO productoservicio VALUES (1, 5, 2), (2, 0, 0), (3, NULL, 4)"_s);
    if (stockTable)
        db.exec(u"CREATE TABLE productoserviciostock (nIdProductoServicioStock int "
                u"auto_increment primary key, nIdProductoServicio int, nIdSucursal int, "
                u"nUltimaCanti int, nStockActual int)"_s);
    Admin::SchemaUpdate::run();
    const int columns = db.value(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE "
                                 u"TABLE_SCHEMA=DATABASE() AND TABLE_NAME='productoservicio'"_s)
                            .toInt();
    if (!stockTable) {
        QCOMPARE(columns, 3);
        QCOMPARE(db.value(u"SELECT SUM(nStockActual) FROM productoservicio"_s).toInt(), 6);
        return;
    }
    QCOMPARE(columns, 1);
    QCOMPARE(db.column(u"SELECT CONCAT_WS(':', nIdProductoServicio, nIdSucursal, "
                       u"COALESCE(nUltimaCanti, '-'), nStockActual) FROM productoserviciostock "
                       u"ORDER BY 1"_s),
        (QVariantList { u"1:0:5:2"_s, u"3:0:-:4"_s }));
}

// root's accounts without a password, by host.
QStringList openRootAccounts(platform::ado::Connection &cn)
{
    QStringList out;
    auto rs = cn.Execute(u"SELECT Host FROM mysql.user WHERE User = 'root' AND "
                         u"authentication_string = '' AND Password = '' ORDER BY Host"_s);
    for (; rs && !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).Value().toString();
    return out;
}

// The accounts and the server a full update leaves: every root account has the password,
// and the network account cannot make the server write files. An account that lost its
// password gets it back from the next update.
void TstDbAdminSchema::serverAccountsAfterUpdate()
{
    if (testsupport::serverProgram(u"mariadbd"_s).isEmpty())
        QSKIP("the MariaDB server programs are not installed");
    const OwnServer own;
    QCOMPARE(own.update(), 0);
    OvObjects::MariaDbServer srv = own.server();
    const OvObjects::MariaDbAccount root { u"root"_s, own.password };
    QVERIFY2(srv.start(root), qPrintable(srv.lastError()));
    struct Stop
    {
        OvObjects::MariaDbServer &srv;
        const OvObjects::MariaDbAccount &root;
        ~Stop() { srv.stop(root); }
    } stop { srv, root };
    const auto session = [&](const QString &user) {
        platform::ado::ConnectionParams p = testsupport::testServer();
        p.port = own.port;
        p.user = user;
        p.password = own.password;
        auto cn = std::make_unique<platform::ado::Connection>();
        cn->Open(p.toConnectionString());
        return cn;
    };

    const auto global = session(u"global"_s);
    const QString outfile
        = QDir::tempPath() + u"/"_s + testsupport::uniqueName(u"kivora-outfile-"_s);
    QVERIFY(testsupport::errorOf([&] {
        global->Execute(u"SELECT 1 INTO OUTFILE '"_s + outfile + u"'"_s);
    }) != 0);
    QVERIFY(!QFileInfo::exists(outfile));
    const auto rs = global->Execute(u"SELECT @@secure_file_priv, @@local_infile"_s);
    QCOMPARE(QFileInfo(rs->Fields(0).Value().toString()).canonicalFilePath(),
        QFileInfo(own.inst->path(u"Data/Database/files"_s)).canonicalFilePath());
    QCOMPARE(rs->Fields(1).Value().toInt(), 0);

    // The accounts are root's to read and change; the network account sees none of them.
    QVERIFY(
        testsupport::errorOf([&] { global->Execute(u"SELECT COUNT(*) FROM mysql.user"_s); }) != 0);
    global->Close();
    const auto admin = session(u"root"_s);
    const QVariant roots = admin->Execute(u"SELECT COUNT(*) FROM mysql.user WHERE User = 'root'"_s)
                               ->Fields(0)
                               .Value();
    QVERIFY2(roots.toInt() >= 3, qPrintable(roots.toString()));
    QCOMPARE(openRootAccounts(*admin), QStringList());

    admin->executeNoRecords(u"SET PASSWORD FOR 'root'@'::1' = ''"_s);
    QCOMPARE(openRootAccounts(*admin), QStringList { u"::1"_s });
    admin->Close();
    QVERIFY(srv.stop(root));
    QCOMPARE(own.update(), 0);
    QVERIFY2(srv.start(root), qPrintable(srv.lastError()));
    QCOMPARE(openRootAccounts(*session(u"root"_s)), QStringList());
}

void TstDbAdminSchema::rerunKeepsValues_data()
{
    QTest::addColumn<bool>("rerun");
    QTest::addColumn<bool>("columnThere");
    QTest::addColumn<QString>("values"); // b, c of the row after the steps

    QTest::newRow("rerun over its own work") << true << true << u"5,7"_s;
    QTest::newRow("rerun that adds the column") << true << false << u"1,7"_s;
    QTest::newRow("first run") << false << false << u"1,1"_s;
}

// Steps run again after the step table was emptied: a value a step sets is set again only
// when the same step has just made its column; a step of values alone sets none.
void TstDbAdminSchema::rerunKeepsValues()
{
    QFETCH(bool, rerun);
    QFETCH(bool, columnThere);
    QFETCH(QString, values);
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    db.exec(u"CREATE TABLE t (a int, c int)"_s);
    db.exec(u"INSERT INTO t VALUES (1, 7)"_s);
    if (columnThere) {
        db.exec(u"ALTER TABLE t ADD COLUMN b int"_s);
        db.exec(u"UPDATE t SET b = 5"_s);
    }
    const QString text = u"@step 9001 0\nexec ALTER TABLE t ADD COLUMN b int\n"
                         u"exec UPDATE t SET b = 1\n@end\n"
                         u"@step 9002 0\nexec UPDATE t SET c = 1\n@end\n"_s;
    Admin::L_Ado::setRerun(rerun);
    Admin::L_Ado::beginUpdateLog();
    for (const Admin::L_Ado::SchemaStep &step :
        Admin::StepFile::toSchemaSteps(Admin::StepFile::read(text, u"test.kvs"_s)))
        step.operations();
    Admin::L_Ado::endUpdateLog();
    Admin::L_Ado::setRerun(false);
    QCOMPARE(db.value(u"SELECT CONCAT(b, ',', c) FROM t"_s).toString(), values);
}

QTEST_GUILESS_MAIN(TstDbAdminSchema)
#include "tst_db_admin_schema.moc"
