// Steps 530 to 558 on a real server: the data they move (branch settings, consultation
// texts, hospitalisation notes) and the tables they leave, against the golden schema.
#include "tool_fixture.h"

#include "connection/L_Ado_Internal.h"
#include "repairs/L_Column_Password.h"
#include "schema/StepCode_530.h"
#include "schema/StepFile.h"

#include <QFile>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using admintest::ScratchDb;

namespace {

// The account operations change the server's own accounts, which every other test on the
// shared server logs in with: they are checked by their statements only.
const QSet<QString> kServerWide = { u"network-account-530"_s, u"account-passwords-547"_s };

QString resource(const QString &name)
{
    QFile f(Admin::StepFile::resourcePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool serverWide(const Admin::StepFile::Operation &op)
{
    return op.kind == u"code"_s && !op.args.isEmpty() && kServerWide.contains(op.args.at(0));
}

// Register, operations, version row, for every step of the file.
void runFile(const QString &name)
{
    for (const Admin::StepFile::Step &step : Admin::StepFile::read(resource(name), name)) {
        if (!Admin::L_Ado::RegisterStep(step.nVersion, step.nPublished, step.sNote))
            continue;
        for (const Admin::StepFile::Operation &op : step.operations)
            if (!serverWide(op))
                Admin::StepFile::runOperation(op);
        Admin::L_Ado::CompleteStep();
    }
}

// The operations of one step only, without its register row.
void runStep(long version)
{
    const QString name = u"steps_530_558.kvs"_s;
    for (const Admin::StepFile::Step &step : Admin::StepFile::read(resource(name), name))
        if (step.nVersion == version)
            for (const Admin::StepFile::Operation &op : step.operations)
                if (!serverWide(op))
                    Admin::StepFile::runOperation(op);
}

QString tableColumns(ScratchDb &db, const QString &table)
{
    const QVariantList rows = db.column(
        u"SELECT CONCAT_WS('\t', LOWER(TABLE_NAME), ORDINAL_POSITION, COLUMN_NAME, COLUMN_TYPE, "
        u"IS_NULLABLE, IFNULL(COLUMN_DEFAULT, 'NULL'), EXTRA) FROM information_schema.COLUMNS "
        u"WHERE TABLE_SCHEMA = DATABASE() AND LOWER(TABLE_NAME) = '"_s
        + table + u"' ORDER BY ORDINAL_POSITION"_s);
    QStringList out;
    for (const QVariant &r : rows)
        out.append(r.toString().trimmed());
    return out.join(u'\n');
}

QString goldenColumns(const QString &table)
{
    QStringList out;
    // The steps alone: the columns the after-update fixes add come later.
    for (const testsupport::GoldenColumn &c : testsupport::goldenSchema().value(table))
        if (!c.extra.contains(u"GENERATED"_s))
            out.append(c.line().trimmed());
    return out.join(u'\n');
}

} // namespace

class TstDbSteps530 final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tablesMatchGolden_data();
    void tablesMatchGolden();
    void accountStatementsCarryPassword();
    void branchSettingsBecomeRows();
    void branchSettingUnknownKeepsOldTables();
    void consultationTextsMove_data();
    void consultationTextsMove();
    void consultationTextsRerunKeepsPictures();
    void hospitalNotes_data();
    void hospitalNotes();

private:
    std::unique_ptr<testsupport::Installation> m_inst;
    std::unique_ptr<ScratchDb> m_road; // baseline and every step file
};

void TstDbSteps530::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test server (KIVORA_TEST_DB_PORT)");
    m_inst = admintest::installation();
    admintest::useInstallation(*m_inst);
    m_road = std::make_unique<ScratchDb>();
    QVERIFY(m_road->opened);
    const QString baseline = resource(u"baseline.sql"_s);
    QVERIFY(!baseline.isEmpty());
    for (const QString &statement : baseline.split(u';')) {
        QStringList code;
        for (const QString &line : statement.split(u'\n'))
            if (!line.trimmed().startsWith(u"--"_s))
                code.append(line);
        if (!code.join(u'\n').trimmed().isEmpty())
            m_road->exec(code.join(u'\n'));
    }
    for (const QString &file : { u"steps_100_367.kvs"_s, u"steps_400_526.kvs"_s,
             u"steps_530_558.kvs"_s, u"steps_559_706.kvs"_s }) {
        if (!Admin::StepFile::available(file))
            QSKIP(qPrintable(file + u" is not built in"_s));
        runFile(file);
    }
    // The golden file shows the account passwords as the after-update fixes widen them.
    Admin::L_Column_Password::WidenPasswordColumns();
    Admin::L_Ado::CloseConnection();
}

void TstDbSteps530::cleanupTestCase()
{
    m_road.reset();
}

void TstDbSteps530::tablesMatchGolden_data()
{
    QTest::addColumn<QString>("table");
    for (const char *t : { "_actualizacion", "productoserviciotraspaso", "sucursal",
             "cnsgeneralblob", "cnsgeneralblob_bak", "presupuestoitemedi", "albaranitemedi",
             "facturaitemedi", "cnshosp", "cnshospitem", "dietarioevento", "tipocobro" })
        QTest::newRow(t) << QString::fromLatin1(t);
    QTest::newRow("empresa gone") << u"empresa"_s;
    QTest::newRow("fax gone") << u"fax"_s;
    QTest::newRow("cnshospitalizacion gone") << u"cnshospitalizacion"_s;
}

void TstDbSteps530::tablesMatchGolden()
{
    QFETCH(QString, table);
    QCOMPARE(tableColumns(*m_road, table), goldenColumns(table));
}

void TstDbSteps530::accountStatementsCarryPassword()
{
    // The password reaches the server as one literal, whatever it holds.
    const QString pwd = u"a'b\\c;d"_s;
    const QStringList create = Admin::StepCode530::networkAccountStatements(pwd, u"Kivora"_s);
    QCOMPARE(create.value(0),
        u"CREATE USER IF NOT EXISTS 'global'@'localhost' IDENTIFIED BY 'a''b\\\\c;d'"_s);
    QCOMPARE(create.value(1),
        u"GRANT SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, TRIGGER, SHOW VIEW "
        u"ON `kivora`.* TO 'global'@'localhost'"_s);
    QCOMPARE(create.value(2), u"GRANT PROCESS, SHUTDOWN ON *.* TO 'global'@'localhost'"_s);
    QVERIFY(create.contains(u"GRANT PROCESS ON *.* TO 'global'@'%'"_s));
    QCOMPARE(create.constLast(), u"ALTER USER 'global'@'%' REQUIRE SSL"_s);
    const QStringList set
        = Admin::StepCode530::accountPasswordStatements(pwd, { u"localhost"_s, u"::1"_s });
    QCOMPARE(set.value(0), u"SET PASSWORD FOR 'root'@'localhost'=PASSWORD('a''b\\\\c;d')"_s);
    QCOMPARE(set.value(1), u"SET PASSWORD FOR 'root'@'::1'=PASSWORD('a''b\\\\c;d')"_s);
    QCOMPARE(set.value(3), u"SET PASSWORD FOR 'global'@'localhost'=PASSWORD('a''b\\\\c;d')"_s);
    QCOMPARE(set.value(6), u"SET PASSWORD FOR 'global'@'%'=PASSWORD('a''b\\\\c;d')"_s);
    QCOMPARE(set.value(7), u"DROP USER 'clientuser'@'%'"_s);
}

// The old layout: one row per setting, branches from 0, company settings apart.
static void oldBranchTables(ScratchDb &db)
{
    db.exec(u"CREATE TABLE empresa (sDato varchar(100) NOT NULL, sValor varchar(255), "
            u"PRIMARY KEY (sDato))"_s);
    db.exec(u"CREATE TABLE sucursal (nIdSucursal int NOT NULL DEFAULT 0, sDato varchar(100) "
            u"NOT NULL, sValor varchar(255), PRIMARY KEY (nIdSucursal, sDato))"_s);
    db.exec(u"CREATE TABLE usuario (nIdUsuario int, nIdSucursal int)"_s);
    db.exec(u"INSERT INTO usuario VALUES (1, 0), (2, 1)"_s);
    db.exec(u"INSERT INTO empresa VALUES ('sNombre', 'Vet ''Los Pinos''; S.L.')"_s);
}

void TstDbSteps530::branchSettingsBecomeRows()
{
    ScratchDb db;
    QVERIFY(db.opened);
    oldBranchTables(db);
    const QString awkward = u"O'Brien; \\ calle 3,\r\nbajo"_s;
    db.exec(u"INSERT INTO sucursal VALUES (0, 'sNombreSucursal', 'O''Brien; \\\\ calle 3,"
            u"\\r\\nbajo'), (0, 'nEmailPrt', '25'), (0, 'sSincronizacionPwd', 'x'), "
            u"(1, 'sNombreSucursal', 'Norte'), (1, 'sMonedaPorDefecto', NULL)"_s);
    runStep(531);

    QCOMPARE(db.column(u"SELECT nIdSucursal FROM sucursal ORDER BY 1"_s), QVariantList({ 1, 2 }));
    QCOMPARE(db.value(u"SELECT sNombreSucursal FROM sucursal WHERE nIdSucursal=1"_s).toString(),
        awkward);
    QCOMPARE(db.value(u"SELECT nEmailPrt FROM sucursal WHERE nIdSucursal=1"_s).toInt(), 25);
    QCOMPARE(db.value(u"SELECT sNombreEmpresa FROM sucursal WHERE nIdSucursal=2"_s).toString(),
        u"Vet 'Los Pinos'; S.L."_s);
    // No branch was central: the first one becomes it.
    QCOMPARE(
        db.column(u"SELECT nIdSucursal FROM sucursal WHERE bCentral=1"_s), QVariantList({ 1 }));
    QCOMPARE(db.column(u"SELECT nIdSucursal FROM usuario ORDER BY nIdUsuario"_s),
        QVariantList({ 1, 2 }));
    // Everything was carried: the old tables are gone.
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA="
                      u"DATABASE() AND TABLE_NAME IN ('empresa','empresa_bak','sucursal_bak',"
                      u"'sucursal2')"_s)
                 .toInt(),
        0);
}

void TstDbSteps530::branchSettingUnknownKeepsOldTables()
{
    ScratchDb db;
    QVERIFY(db.opened);
    oldBranchTables(db);
    db.exec(
        u"INSERT INTO sucursal VALUES (0, 'sNombreSucursal', 'Centro'), "
        u"(0, 'bCentral', '1'), (0, 'sAjusteRetirado', 'v'), (12, 'sNombreSucursal', 'Doce')"_s);
    runStep(531);

    // The known settings are carried, the branch above 10 too; the old rows are kept.
    QCOMPARE(db.column(u"SELECT sNombreSucursal FROM sucursal ORDER BY nIdSucursal"_s),
        QVariantList({ u"Centro"_s, u"Doce"_s }));
    QCOMPARE(
        db.column(u"SELECT nIdSucursal FROM sucursal WHERE bCentral=1"_s), QVariantList({ 1 }));
    QCOMPARE(
        db.value(u"SELECT sValor FROM sucursal_bak WHERE sDato='sAjusteRetirado'"_s).toString(),
        u"v"_s);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM empresa_bak"_s).toInt(), 1);
}

static void consultationTables(ScratchDb &db)
{
    db.exec(u"CREATE TABLE consulta (nIdConsulta int PRIMARY KEY, sObservaciones varchar(150))"_s);
    db.exec(u"CREATE TABLE cnsgeneralblob (nId int NOT NULL, sName varchar(15), oBlob longblob)"_s);
    db.exec(u"INSERT INTO consulta VALUES (7, 'x'), (8, 'y')"_s);
}

void TstDbSteps530::consultationTextsMove_data()
{
    QTest::addColumn<QByteArray>("blob");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Revision anual"_ba << u"Revision anual"_s;
    QTest::newRow("apostrophe and semicolon") << "It's fine; really"_ba << u"It's fine; really"_s;
    QTest::newRow("commas") << "a,b,,c"_ba << u"a<comma>b<comma><comma>c"_s;
    QTest::newRow("backslashes") << "C:\\dir\\x \\' \\\\"_ba << u"C:\\dir\\x \\' \\\\"_s;
    QTest::newRow("line breaks") << "one\r\ntwo\nthree"_ba << u"one\r\ntwo\nthree"_s;
    QTest::newRow("utf-8") << QByteArray("Otitis, \xc3\xb1"
                                         "and\xc3\xba")
                           << u"Otitis<comma> \u00f1and\u00fa"_s;
    QTest::newRow("windows-1252") << QByteArray("Pr\xf3ximo") << u"Pr\u00f3ximo"_s;
}

void TstDbSteps530::consultationTextsMove()
{
    QFETCH(QByteArray, blob);
    QFETCH(QString, expected);
    ScratchDb db;
    QVERIFY(db.opened);
    consultationTables(db);
    Admin::L_Ado::detail::runQuietly(
        u"INSERT INTO cnsgeneralblob VALUES (7, NULL, ?)"_s, { QVariant(blob) });
    runStep(532);

    QCOMPARE(db.value(u"SELECT rDetalle FROM consulta WHERE nIdConsulta=7"_s).toString(), expected);
    QVERIFY(db.value(u"SELECT rDetalle FROM consulta WHERE nIdConsulta=8"_s).isNull());
    QCOMPARE(db.value(u"SELECT oBlob FROM cnsgeneralblob_bak WHERE nId=7"_s).toByteArray(), blob);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM cnsgeneralblob"_s).toInt(), 0);
}

void TstDbSteps530::consultationTextsRerunKeepsPictures()
{
    ScratchDb db;
    QVERIFY(db.opened);
    consultationTables(db);
    db.exec(u"INSERT INTO cnsgeneralblob VALUES (7, NULL, 'Nota')"_s);
    runStep(532);
    // A picture stored afterwards is no consultation text on a second run.
    db.exec(u"INSERT INTO cnsgeneralblob VALUES (7, 'foto', 'PNG...')"_s);
    runStep(532);
    QCOMPARE(
        db.value(u"SELECT rDetalle FROM consulta WHERE nIdConsulta=7"_s).toString(), u"Nota"_s);
    QCOMPARE(db.value(u"SELECT sName FROM cnsgeneralblob WHERE nId=7"_s).toString(), u"foto"_s);
}

void TstDbSteps530::hospitalNotes_data()
{
    QTest::addColumn<QVariant>("notes");
    QTest::addColumn<QVariant>("diet");
    QTest::addColumn<QVariant>("expected");
    const QVariant null;
    QTest::newRow("notes and diet")
        << QVariant(u"Reposo"_s) << QVariant(u"Blanda"_s) << QVariant(u"Reposo\nDiet: Blanda"_s);
    QTest::newRow("notes only") << QVariant(u"Reposo"_s) << null << QVariant(u"Reposo"_s);
    QTest::newRow("diet, NULL notes")
        << null << QVariant(u"Blanda"_s) << QVariant(u"Diet: Blanda"_s);
    QTest::newRow("both NULL") << null << null << null;
}

void TstDbSteps530::hospitalNotes()
{
    QFETCH(QVariant, notes);
    QFETCH(QVariant, diet);
    QFETCH(QVariant, expected);
    ScratchDb db;
    QVERIFY(db.opened);
    db.exec(u"CREATE TABLE CnsHospitalizacionTratamiento (nIdCnsHospitalizacionTratamiento int "
            u"NOT NULL AUTO_INCREMENT PRIMARY KEY, nIdConsulta int, dEstadia int, hEstadia int, "
            u"sTemp varchar(50), sDosis varchar(250), sObservacionesTratamiento text, "
            u"sDieta varchar(250))"_s);
    Admin::L_Ado::detail::runQuietly(u"INSERT INTO CnsHospitalizacionTratamiento (nIdConsulta, "
                                     u"sTemp, sDosis, sObservacionesTratamiento, sDieta) "
                                     u"VALUES (3, '38,5', '2 ml', ?, ?)"_s,
        { notes, diet });
    runStep(549);

    const QVariant got = db.value(u"SELECT sObservaciones FROM cnshospitem"_s);
    QCOMPARE(got.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(got.toString(), expected.toString());
    QCOMPARE(db.value(u"SELECT sEFG FROM cnshospitem"_s).toString(), u"38,5"_s);
    QCOMPARE(db.value(u"SELECT sMedicaciones FROM cnshospitem"_s).toString(), u"2 ml"_s);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA="
                      u"DATABASE() AND TABLE_NAME='cnshospitem' AND COLUMN_NAME IN ('sDieta',"
                      u"'sTemp','sDosis','sObservacionesTratamiento')"_s)
                 .toInt(),
        0);
}

QTEST_GUILESS_MAIN(TstDbSteps530)
#include "tst_db_steps_530.moc"
