// The schema steps 559 to 706 on a database in the shape those steps find: what they move,
// the tables they create (against the golden schema), a second run, and a late database.
#include "tool_fixture.h"

#include "repairs/L_Column_Password.h"
#include "repairs/L_Column_RichText.h"
#include "schema/StepFile.h"

#include "platform/core/files/TextFile.h"
#include "platform/core/os/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kFile = u"steps_559_706.kvs"_s;

// The tables the steps change, as the earlier steps leave them (only the columns that
// matter here), with a few rows.
const QStringList kFixture {
    u"CREATE TABLE _actualizacion (nIdActualizacion int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"dtActualizacion datetime, dtPublicacion datetime, nVersion int, sDestacados text)"_s,
    u"CREATE TABLE empleado (nIdEmpleado int NOT NULL AUTO_INCREMENT PRIMARY KEY, dAlta int, "
    u"dBaja int)"_s,
    u"CREATE TABLE consulta (nIdConsulta int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"nIdTipoConsulta int, nIdEmpleado int)"_s,
    u"CREATE TABLE visita (nIdVisita int NOT NULL AUTO_INCREMENT PRIMARY KEY, nIdConsulta int, "
    u"nIdEmpleado int)"_s,
    u"CREATE TABLE paciente (nIdPaciente int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"sPaciente varchar(50), bReproduccion tinyint(1) NOT NULL DEFAULT 0, sNroRabia varchar(20), "
    u"nIdTipoHabitat int, sReferencia varchar(50))"_s,
    u"CREATE TABLE cnshosp (nIdCnsHosp int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"sUbicacion varchar(250), sEstado varchar(250))"_s,
    u"CREATE TABLE contador (nIdContador int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"sId varchar(50), nContador int)"_s,
    u"CREATE TABLE sucursal (nIdSucursal int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"bActivo tinyint(1) default 1, bFiltroFechas tinyint(1), bBusquedaMensajes tinyint(1), "
    u"bAlbaranPermiteCobro tinyint(1) default 0, bUsarDesc tinyint(1), sNotasIni varchar(500), "
    u"sNotasFin varchar(500))"_s,
    u"CREATE TABLE productoservicio (nIdProductoServicio int NOT NULL AUTO_INCREMENT PRIMARY "
    u"KEY, nIdSubtipoProductoServicio int, sProductoServicio varchar(100))"_s,
    u"CREATE TABLE vacunacion (nIdVacunacion int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"dProximaVacuna int, sSerie varchar(50))"_s,
    u"CREATE TABLE recordatorio (nIdRecordatorio int NOT NULL AUTO_INCREMENT PRIMARY KEY)"_s,
    u"CREATE TABLE cliente (nIdCliente int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"nIdTipoCliente int, sNombre varchar(50))"_s,
    u"CREATE TABLE asiento (nIdAsiento int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"nImpuestos double, nRecargoEquivalencia double)"_s,
    u"CREATE TABLE albaran (nIdAlbaran int NOT NULL AUTO_INCREMENT PRIMARY KEY, nTotal double, "
    u"nDescuento double, sObservaciones varchar(250))"_s,
    u"CREATE TABLE factura (nIdFactura int NOT NULL AUTO_INCREMENT PRIMARY KEY, nTotal double, "
    u"nDescuento double, sObservaciones varchar(250))"_s,
    u"CREATE TABLE facturaitem (nIdFacturaItem int NOT NULL AUTO_INCREMENT PRIMARY KEY)"_s,
    u"CREATE TABLE facturaitemedi (nIdFacturaItem int NOT NULL)"_s,
    u"CREATE TABLE presupuestoitem (nIdPresupuestoItem int NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    u"nUnidades int)"_s,
    u"CREATE TABLE presupuestoitemedi (nIdPresupuestoItem int NOT NULL, nUnidades int)"_s,
    u"CREATE TABLE presupuestoitempredef (nIdPresupuestoItemPredef int NOT NULL AUTO_INCREMENT "
    u"PRIMARY KEY, nUnidades int)"_s,
    u"INSERT INTO empleado (nIdEmpleado) VALUES (7),(8)"_s,
    u"INSERT INTO consulta (nIdConsulta, nIdEmpleado) VALUES (1, NULL), (2, 8), (3, NULL)"_s,
    u"INSERT INTO visita (nIdConsulta, nIdEmpleado) VALUES (1, 7), (2, 7)"_s,
    u"INSERT INTO paciente (sPaciente, sNroRabia) VALUES ('Toby', 'R-1234')"_s,
    u"INSERT INTO cnshosp (sUbicacion) VALUES ('Box 2')"_s,
    u"INSERT INTO contador (sId, nContador) VALUES ('cnt_budget', 11), "
    u"('cnt_deliverynote', 22), ('cnt_invoice', 33), ('cnt_other', 44)"_s,
    u"INSERT INTO sucursal (nIdSucursal, bUsarDesc) VALUES (1, 1)"_s,
    u"INSERT INTO vacunacion (dProximaVacuna) VALUES (20111107), (20111108), (20111109), (NULL)"_s,
    u"INSERT INTO albaran (nTotal) VALUES (121.5), (NULL)"_s,
    u"INSERT INTO factura (nTotal) VALUES (60)"_s,
    u"INSERT INTO presupuestoitem (nUnidades) VALUES (3)"_s,
};

// Tables the steps create, compared in full with the golden schema.
const QStringList kCreated { u"mutual"_s, u"mutualps"_s, u"n_analysis"_s, u"n_analysis_det"_s,
    u"t_analysis"_s, u"xx_shop_i_reg"_s, u"xx_shop_id"_s, u"xx_shop_n_client"_s, u"xx_shop_n_ps"_s,
    u"xx_shop_n_com"_s, u"xx_shop_n_com_item"_s, u"xx_shop_n_ps_stock"_s, u"xx_shop_n_cash"_s,
    u"xx_shop_n_payment"_s, u"xx_shop_n_sale"_s, u"i_user_action"_s, u"n_cns_template"_s,
    u"archivo"_s, u"archivoblob"_s, u"pacientedescblob"_s };

// Columns the steps add or change in older tables: their definitions as the golden schema
// gives them (their place depends on the older tables).
const QList<std::pair<QString, QString>> kChanged {
    { u"empleado"_s, u"dAlta"_s },
    { u"empleado"_s, u"dBaja"_s },
    { u"paciente"_s, u"dMutual"_s },
    { u"paciente"_s, u"nIdMutual"_s },
    { u"paciente"_s, u"sPasaporte"_s },
    { u"paciente"_s, u"sReferencia2"_s },
    { u"paciente"_s, u"sReferencia3"_s },
    { u"paciente"_s, u"nIdCeCliente"_s },
    { u"paciente"_s, u"dCeLlegada"_s },
    { u"paciente"_s, u"sCeFacturarAl"_s },
    { u"paciente"_s, u"sMarcas"_s },
    { u"cnshosp"_s, u"bDadoAlta"_s },
    { u"sucursal"_s, u"bUsarDescTicket"_s },
    { u"sucursal"_s, u"bUsarDescGral"_s },
    { u"sucursal"_s, u"nRetencionACuenta"_s },
    { u"sucursal"_s, u"bBusquedaRecordatorios"_s },
    { u"sucursal"_s, u"sFtpWebPwd"_s },
    { u"productoservicio"_s, u"bDesactivaPaciente"_s },
    { u"productoservicio"_s, u"bEsterilizacion"_s },
    { u"productoservicio"_s, u"nCodFac"_s },
    { u"vacunacion"_s, u"bProximaVacunaAplicada"_s },
    { u"recordatorio"_s, u"sEmail"_s },
    { u"cliente"_s, u"nIdReferente"_s },
    { u"asiento"_s, u"nPorcIpto"_s },
    { u"albaran"_s, u"nPorcRet"_s },
    { u"albaran"_s, u"nTotalFinal"_s },
    { u"factura"_s, u"nImpRet"_s },
    { u"consulta"_s, u"nIdSucursal"_s },
    { u"facturaitem"_s, u"sObservaciones"_s },
    { u"facturaitemedi"_s, u"sObservaciones"_s },
    { u"presupuestoitem"_s, u"nUnidades"_s },
    { u"presupuestoitemedi"_s, u"nUnidades"_s },
    { u"presupuestoitempredef"_s, u"nUnidades"_s },
};

// A database of its own in the shape above, an installation for the settings file, and
// the update log on while the steps run.
struct Fixture
{
    Fixture()
    {
        admintest::useInstallation(*inst);
        platform::text::writeAtomic(inst->path(u"Data/Kivora.ini"_s),
            u"[Database]\r\nServer=localhost\r\n[SE_F_grid]\r\nc1=10\r\n[CC_F_grid]\r\nc1=20\r\n"
            u"[gridListadoCorreo2]\r\nc1=30\r\n[VC_F_grid]\r\nc1=40\r\n"_s);
        for (const QString &sql : kFixture)
            db.exec(sql);
    }
    ~Fixture()
    {
        Admin::L::setPaths({});
        Admin::L::setLanguage(QString());
    }
    // Runs the file; the number of statements the server refused.
    int run()
    {
        Admin::L_Ado::beginUpdateLog();
        Admin::L_Ado::RunSteps(Admin::StepFile::load(kFile));
        return Admin::L_Ado::endUpdateLog();
    }
    QString log() const
    {
        QFile f(inst->path(u"Data/AdminUpdate.log"_s));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QStringList columns(const QString &table)
    {
        QStringList out;
        for (const QVariant &v : db.column(u"SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                           u"WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='"_s
                 + table + u"' ORDER BY ORDINAL_POSITION"_s))
            out.append(v.toString());
        return out;
    }

    const std::unique_ptr<testsupport::Installation> inst = admintest::installation();
    admintest::ScratchDb db;
};

// table -> its columns as name, type, nullable, default, extra, from the golden file.
QHash<QString, QList<QStringList>> golden()
{
    QHash<QString, QList<QStringList>> out;
    for (const QList<testsupport::GoldenColumn> &table : testsupport::goldenSchema())
        for (const testsupport::GoldenColumn &c : table)
            out[c.table].append(QStringList {
                c.name, c.type, c.nullable ? u"YES"_s : u"NO"_s, c.defaultValue, c.extra });
    return out;
}

} // namespace

class TstDbSteps559 final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void movesAndKeeps();
    void headingsByLanguage_data();
    void headingsByLanguage();
    void definitionsMatchGolden();
    void secondRunKeepsRows();
    void lateDatabaseRunsOnlyTheLastStep();
    void emptyDatabaseRunsThrough();
    void cleanupTestCase();
};

void TstDbSteps559::initTestCase()
{
    if (testsupport::testPort().isEmpty())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT)");
    // Step 579 marks as applied what is due up to the day of the update.
    platform::Clock::setFixed(QDateTime(QDate(2011, 11, 8), QTime(10, 0)));
}

void TstDbSteps559::cleanupTestCase()
{
    platform::Clock::reset();
}

void TstDbSteps559::movesAndKeeps()
{
    Fixture fx;
    QVERIFY(fx.db.opened);
    const int failures = fx.run();
    QVERIFY2(failures == 0, qPrintable(fx.log()));

    // 559: an empty employee comes from the visit, a set one stays; visits are kept aside.
    QCOMPARE(fx.db.column(u"SELECT IFNULL(nIdEmpleado,'-') FROM consulta ORDER BY nIdConsulta"_s),
        QVariantList({ u"7"_s, u"8"_s, u"-"_s }));
    QCOMPARE(fx.db.value(u"SELECT COUNT(*) FROM visita_bak"_s).toInt(), 2);
    QVERIFY(!fx.db.value(u"SHOW TABLES LIKE 'visita'"_s).isValid());
    // 563: counters renamed with their values; the stay counts as discharged.
    QCOMPARE(fx.db.column(u"SELECT CONCAT(sId,'=',nContador) FROM contador ORDER BY nContador"_s),
        QVariantList({ u"cnt_quo=11"_s, u"cnt_inv=22"_s, u"cnt_rec=33"_s, u"cnt_other=44"_s }));
    QCOMPARE(fx.db.value(u"SELECT bDadoAlta FROM cnshosp"_s).toInt(), 1);
    // 564: the discount flag keeps its value under its new name.
    QCOMPARE(fx.db.value(u"SELECT bUsarDescTicket FROM sucursal"_s).toInt(), 1);
    // 579: due up to and including the day of the update.
    QCOMPARE(
        fx.db.column(
            u"SELECT IFNULL(bProximaVacunaAplicada,'-') FROM vacunacion ORDER BY nIdVacunacion"_s),
        QVariantList({ u"1"_s, u"1"_s, u"-"_s, u"-"_s }));
    // 590: no withholding; the final total is the total, 0 where there is none.
    QCOMPARE(fx.db.column(u"SELECT CONCAT(nPorcRet,'/',nImpRet,'/',nTotalFinal) FROM albaran "
                          u"ORDER BY nIdAlbaran"_s),
        QVariantList({ u"0/0/121.5"_s, u"0/0/0"_s }));
    QCOMPARE(fx.db.value(u"SELECT nTotalFinal FROM factura"_s).toDouble(), 60.0);
    // 600: the rabies number is the second reference, right after the first.
    QCOMPARE(fx.db.value(u"SELECT sReferencia2 FROM paciente"_s).toString(), u"R-1234"_s);
    QCOMPARE(fx.db.value(u"SELECT nUnidades FROM presupuestoitem"_s).toDouble(), 3.0);
    const QStringList patient = fx.columns(u"paciente"_s);
    QCOMPARE(patient.mid(patient.indexOf(u"bReproduccion"_s), 7),
        QStringList({ u"bReproduccion"_s, u"sPasaporte"_s, u"nIdTipoHabitat"_s, u"sReferencia"_s,
            u"sReferencia2"_s, u"sReferencia3"_s, u"sReferencia4"_s }));
    // The branch settings land where the later columns follow them.
    const QStringList branch = fx.columns(u"sucursal"_s);
    QCOMPARE(branch.mid(branch.indexOf(u"bFiltroFechas"_s), 2),
        QStringList({ u"bFiltroFechas"_s, u"bFiltroAnyos"_s }));
    QCOMPARE(branch.mid(branch.indexOf(u"bAlbaranPermiteCobro"_s), 4),
        QStringList({ u"bAlbaranPermiteCobro"_s, u"bOrdenAlbFraPorFecha"_s, u"bSistemaUsa"_s,
            u"bUsarDescTicket"_s }));
    // A new branch gets the defaults of the new settings.
    fx.db.exec(u"INSERT INTO sucursal (nIdSucursal) VALUES (2)"_s);
    QCOMPARE(
        fx.db
            .value(u"SELECT CONCAT(bBusquedaRecordatorios,'/',nRetencionACuenta,'/',"
                   u"IFNULL(bTodosUsrVenRecordatorios,'-')) FROM sucursal WHERE nIdSucursal=2"_s)
            .toString(),
        u"1/0/-"_s);

    // The list layouts of the changed grids are gone, the others stay; the import folder is made.
    QString ini;
    QVERIFY(platform::text::readAll(fx.inst->path(u"Data/Kivora.ini"_s), ini));
    QVERIFY2(!ini.contains(u"[SE_F_grid]"_s) && !ini.contains(u"[CC_F_grid]"_s)
            && !ini.contains(u"[gridListadoCorreo2]"_s) && ini.contains(u"[VC_F_grid]"_s),
        qPrintable(ini));
    QVERIFY(QFileInfo(fx.inst->path(u"Import"_s)).isDir());

    // Every step is registered, with its note; 568 after 567 although published earlier.
    QCOMPARE(fx.db.value(u"SELECT MAX(nVersion) FROM _actualizacion"_s).toInt(), 706);
    QCOMPARE(fx.db.column(u"SELECT nVersion FROM _actualizacion WHERE nVersion IN (567,568) "
                          u"ORDER BY nIdActualizacion"_s),
        QVariantList({ 567, 568 }));
    QCOMPARE(fx.db.value(u"SELECT sDestacados FROM _actualizacion WHERE nVersion=563"_s).toString(),
        u"Marca dado de alta en hospitalización. Nvo mod. Análisis Económico."_s);
}

void TstDbSteps559::headingsByLanguage_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::newRow("es") << u"es"_s << u"Cuotas Mutual"_s << u"Otros Gastos"_s;
    QTest::newRow("pt") << u"pt"_s << u"Quotas Mutual"_s << u"Outros Gastos"_s;
    QTest::newRow("en") << u"en"_s << u"Mutual Payments"_s << u"Other Expenses"_s;
    QTest::newRow("other language") << u"ca"_s << u"Mutual Payments"_s << u"Other Expenses"_s;
}

void TstDbSteps559::headingsByLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, first);
    QFETCH(QString, last);
    Fixture fx;
    Admin::L::setLanguage(lang);
    fx.run();
    QCOMPARE(fx.db.column(u"SELECT itAnalysis FROM t_analysis ORDER BY itAnalysis"_s).size(), 21);
    QCOMPARE(
        fx.db.value(u"SELECT txAnalysis FROM t_analysis WHERE itAnalysis=1"_s).toString(), first);
    QCOMPARE(
        fx.db.value(u"SELECT txAnalysis FROM t_analysis WHERE itAnalysis=21"_s).toString(), last);
    QCOMPARE(fx.db.value(u"SELECT SUM(nuIncomes)+SUM(nuExpenses) FROM t_analysis"_s).toInt(), 0);
}

void TstDbSteps559::definitionsMatchGolden()
{
    const auto expected = golden();
    QVERIFY2(!expected.isEmpty(), "golden_schema.tsv not found");
    Fixture fx;
    fx.run();
    // The golden file shows the tables after the after-update fixes, which widen the
    // templates' text and the account passwords.
    Admin::L_Column_RichText::WidenRichTextColumns();
    Admin::L_Column_Password::WidenPasswordColumns();
    // One line per column as the golden file writes it: a default of NULL and no default
    // both read "NULL".
    const QString query
        = u"SELECT CONCAT_WS('\\t', COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, "
          u"IFNULL(COLUMN_DEFAULT, 'NULL'), EXTRA) FROM information_schema.COLUMNS "
          u"WHERE TABLE_SCHEMA=DATABASE() AND TABLE_NAME='%1' ORDER BY ORDINAL_POSITION"_s;

    QStringList differences;
    auto rowsOf = [&](const QString &table) {
        QList<QStringList> rows;
        for (const QVariant &v : fx.db.column(query.arg(table)))
            rows.append(v.toString().split(u'\t'));
        return rows;
    };
    for (const QString &table : kCreated) {
        const QList<QStringList> got = rowsOf(table);
        if (got != expected.value(table))
            differences.append(table);
    }
    for (const auto &[table, column] : kChanged) {
        QStringList want;
        for (const QStringList &row : expected.value(table))
            if (row.at(0) == column)
                want = row;
        QStringList have;
        for (const QStringList &row : rowsOf(table))
            if (row.at(0) == column)
                have = row;
        if (want != have)
            differences.append(table + u"."_s + column + u": "_s + have.join(u' ') + u" / golden "_s
                + want.join(u' '));
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u"\n"_s)));
}

void TstDbSteps559::secondRunKeepsRows()
{
    Fixture fx;
    Admin::L::setLanguage(u"es"_s);
    fx.run();
    fx.db.exec(u"INSERT INTO xx_shop_n_client (inClient, boActive, txClient) VALUES "
               u"('C1', 1, 'Shop client')"_s);
    fx.db.exec(u"UPDATE t_analysis SET txAnalysis='Cuotas Asegurados' WHERE itAnalysis=1"_s);
    fx.db.exec(u"INSERT INTO pacientedescblob (nId, sName, oBlob) VALUES (1, 'cabeza', 'png')"_s);
    fx.db.exec(u"DELETE FROM _actualizacion"_s);

    fx.run();
    QCOMPARE(fx.db.value(u"SELECT txClient FROM xx_shop_n_client WHERE inClient='C1'"_s).toString(),
        u"Shop client"_s);
    QCOMPARE(fx.db.value(u"SELECT txAnalysis FROM t_analysis WHERE itAnalysis=1"_s).toString(),
        u"Cuotas Asegurados"_s);
    QCOMPARE(fx.db.value(u"SELECT COUNT(*) FROM t_analysis"_s).toInt(), 21);
    // The drawings are kept aside; the table the program writes to is there again, empty.
    QCOMPARE(fx.db.value(u"SELECT sName FROM pacientedescblob_bak WHERE nId=1"_s).toString(),
        u"cabeza"_s);
    QCOMPARE(fx.db.value(u"SELECT COUNT(*) FROM pacientedescblob"_s).toInt(), 0);
    // The visits put aside by the first run stay where they are.
    QCOMPARE(fx.db.value(u"SELECT COUNT(*) FROM visita_bak"_s).toInt(), 2);
    QCOMPARE(fx.db.value(u"SELECT MAX(nVersion) FROM _actualizacion"_s).toInt(), 706);
}

void TstDbSteps559::lateDatabaseRunsOnlyTheLastStep()
{
    Fixture fx;
    fx.run();
    fx.db.exec(u"DELETE FROM _actualizacion WHERE nVersion=706"_s);
    QStringList sent;
    Admin::L_Ado::setStatementObserver([&sent](const QString &sql) { sent.append(sql); });
    const int failures = fx.run();
    Admin::L_Ado::setStatementObserver({});
    QCOMPARE(failures, 0);
    QStringList writes;
    for (const QString &sql : sent)
        if (!sql.startsWith(u"SELECT"_s, Qt::CaseInsensitive))
            writes.append(sql);
    QCOMPARE(writes.size(), 1);
    QVERIFY2(writes.at(0).startsWith(u"INSERT INTO _actualizacion"_s), qPrintable(writes.at(0)));
    QCOMPARE(fx.db.value(u"SELECT sDestacados FROM _actualizacion WHERE nVersion=706"_s).toString(),
        u"Simplificación de ventana de conexión."_s);
}

void TstDbSteps559::emptyDatabaseRunsThrough()
{
    // Nothing to change and no version register: every statement on a missing table fails,
    // none stops the run, and the tables of these steps are made.
    admintest::ScratchDb db;
    QVERIFY(db.opened);
    Admin::L_Ado::beginUpdateLog();
    Admin::L_Ado::RunSteps(Admin::StepFile::load(kFile));
    QVERIFY(Admin::L_Ado::endUpdateLog() > 0);
    QCOMPARE(db.value(u"SELECT COUNT(*) FROM t_analysis"_s).toInt(), 21);
    QVERIFY(db.value(u"SHOW TABLES LIKE 'pacientedescblob'"_s).isValid());
    QVERIFY(db.value(u"SHOW TABLES LIKE 'xx_shop_n_sale'"_s).isValid());
}

QTEST_GUILESS_MAIN(TstDbSteps559)
#include "tst_db_steps_559.moc"
