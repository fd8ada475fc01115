// The client record opened from the clients list on a small fixture: the save and its
// refusals, one transaction for a save, the patients' deactivation, the amounts left to the
// billing recalculation, the read-only right, the debt banner, the history, the card code,
// the tools' hand-overs, the keys of the document and referrer boxes, the closing.
#include "client_record_fixture.h"
#include "other_workstation.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "CC_F_Cliente.h"
#include "XX_F_Selector.h"
#include "XX_F_Viewer.h"
#include "XX_M_Message.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/os/Locale.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <latch>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using Kivora::CC_F;
using Kivora::CC_F_Cliente;
using Kivora::AA_M::g;
namespace ui = platform::ui;

using shelltest::settle;

namespace {

bool activated(platform::Form *w)
{
    auto *frm = w ? OvControls::Frm::of(w) : nullptr;
    return frm && frm->FormCurrentState() == OvControls::fcs_Activated;
}

void choose(QComboBox *cb, const QString &text)
{
    const int i = cb->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    cb->setCurrentIndex(i);
}

const QString kSaved = u"Los datos han sido guardados."_s;

} // namespace

class TstClientsDbRecord final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void save_data();
    void save();
    void newClientWritesOneRow();
    void failedSaveLeavesNoRow();
    void documentNumberWaitsForAnotherSave();
    void twoWorkstationsOneNumber();
    void twoWorkstationsOneRecord();
    void deactivationReachesPatients();
    void amountsStayAsBillingWrote();
    void readOnlyRight();
    void banner_data();
    void banner();
    void history();
    void documentOpensFromHistory();
    void cardCode_data();
    void cardCode();
    void tools_data();
    void tools();
    void receiptToolHiddenForUsaSystem();
    void seePatient();
    void documentBoxKeys();
    void printTool();
    void referrerBox();
    void closingFindsClientInList();
    void everyTextIsTranslated();

private:
    CC_F *openList();
    CC_F_Cliente *openRecord(CC_F *list, qint32 id);
    QString row(qint32 id, const QString &columns);
    qint32 clients() { return m_demo->db.value(u"SELECT COUNT(*) FROM cliente"_s).toInt(); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    QStringList m_launched;
};

void TstClientsDbRecord::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstClientsDbRecord::cleanupTestCase()
{
    shelltest::resetProgram();
    CC_F::clientRecordFactory() = {};
    CC_F::patientRecordFactory() = {};
    m_demo.reset();
}

void TstClientsDbRecord::init()
{
    clientstest::clientRecordFixture(m_demo->db);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    // A Spanish workstation, with the shipped report templates.
    platform::UserLocale::set(platform::LOCALE_SDECIMAL, u","_s);
    platform::UserLocale::set(platform::LOCALE_STHOUSAND, u"."_s);
    const QString shipped = QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Data/Reports/es"_s;
    const QString reports = m_inst->path(u"Data/Reports/es"_s);
    QVERIFY(QDir().mkpath(reports));
    for (const QString &f : QDir(shipped).entryList({ u"*.xml"_s }, QDir::Files))
        QVERIFY(QFile::copy(shipped + u'/' + f, reports + u'/' + f));
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    QVERIFY(QDir().mkpath(g().sPathTemp));
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdEmpleado = 1;
    g().bBusquedaDinamica = false;
    g().bListarAlInicio = true;
    g().bResultadosLimitados = false;
    g().bFiltroAnyos = false;
    g().bSistemaUsa = false;
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"clientepaciente"_s, [] { return new CC_F(); });
    CC_F::clientRecordFactory() = [] { return new CC_F_Cliente(); };
    // The modules the record hands over to are not part of this one: a stand-in records
    // each key and parameter.
    m_launched.clear();
    for (const QString &key : { u"correoe"_s, u"sms"_s, u"presupuesto"_s, u"albaran"_s,
             u"factura"_s, u"venta"_s, u"consulta"_s }) {
        Kivora::XX_M_Module::registerWindow(key, [this, key]() -> platform::Form * {
            m_launched << key + u" "_s + g().sModuleParam;
            return nullptr;
        });
    }
    CC_F::patientRecordFactory() = [this]() -> platform::Form * {
        m_launched << u"patient %1/%2"_s.arg(g().nCurrentClient).arg(g().nCurrentPatient);
        return nullptr;
    };
    ui::TestHook::clear();
}

void TstClientsDbRecord::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    m_demo->db.exec(u"DROP TRIGGER IF EXISTS cliente_refuse"_s);
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    platform::UserLocale::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

CC_F *TstClientsDbRecord::openList()
{
    Kivora::XX_M_Module::ShellMod(u"clientepaciente"_s, {});
    settle();
    CC_F *w = shelltest::loadedForm<CC_F>();
    return activated(w) ? w : nullptr;
}

// The record of client id (0: a new one) as the list opens it, once its first activation ran.
CC_F_Cliente *TstClientsDbRecord::openRecord(CC_F *list, qint32 id)
{
    if (!list)
        return nullptr;
    if (id == 0) {
        list->ab->click(u"bnClientNew"_s);
    } else {
        QVariant column = u"Idc"_s;
        if (list->gd->FFO_Find(column, QString::number(id), true, false) <= 0)
            return nullptr;
        list->openClientRecord();
    }
    (void)QTest::qWaitFor([] { return activated(shelltest::loadedForm<CC_F_Cliente>()); }, 10000);
    CC_F_Cliente *r = shelltest::loadedForm<CC_F_Cliente>();
    return activated(r) ? r : nullptr;
}

QString TstClientsDbRecord::row(qint32 id, const QString &columns)
{
    return m_demo->db
        .value(u"SELECT CONCAT_WS('|', "_s + columns + u") FROM cliente WHERE nIdCliente="_s
            + QString::number(id))
        .toString();
}

void TstClientsDbRecord::save_data()
{
    QTest::addColumn<qint32>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dni");
    QTest::addColumn<QString>("box");
    QTest::addColumn<qint32>("rows");
    const QString required = u"Aviso | Ha omitido completar un campo."_s;
    const QString taken = u"Operación Cancelada | Ya existe un cliente con mismo Dni"_s;
    QTest::newRow("empty name") << 0 << QString() << u"44444444A"_s << required << 3;
    QTest::newRow("name of zeros") << 0 << u"0"_s << QString() << required << 3;
    QTest::newRow("dni of an active client") << 0 << u"Nuevo"_s << u"22222222J"_s << taken << 3;
    QTest::newRow("dni of an active client, other case")
        << 0 << u"Nuevo"_s << u"22222222j"_s << taken << 3;
    QTest::newRow("dni of an inactive client")
        << 0 << u"Nuevo"_s << u"33333333P"_s << QString() << 4;
    QTest::newRow("own dni unchanged") << 1 << u"García, Ana"_s << u"11111111H"_s << QString() << 3;
    QTest::newRow("existing client given another's dni")
        << 1 << u"García, Ana"_s << u"22222222J"_s << taken << 3;
    QTest::newRow("blank dni") << 0 << u"Nuevo"_s << u"   "_s << QString() << 4;
    QTest::newRow("dni with a quote") << 0 << u"Nuevo"_s << u"X'1 OR 1=1"_s << QString() << 4;
    QTest::newRow("dni with a backslash") << 0 << u"Nuevo"_s << u"A\\B"_s << QString() << 4;
}

void TstClientsDbRecord::save()
{
    QFETCH(qint32, id);
    QFETCH(QString, name);
    QFETCH(QString, dni);
    QFETCH(QString, box);
    QFETCH(qint32, rows);
    CC_F_Cliente *r = openRecord(openList(), id);
    QVERIFY(r);
    const QString before = row(1, u"sCliente, sDni"_s);
    r->txtCliente_TX->setText(name);
    r->txtDni_TX->setText(dni);
    ui::TestHook::clear();
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(shelltest::shownBoxes(), box);
    QCOMPARE(clients(), rows);
    if (box.isEmpty()) {
        QVERIFY(r->clientId() > 0);
        // Stored as the box holds it (the form manager writes a typed quote as a grave
        // accent), a backslash and blanks included.
        QCOMPARE(row(r->clientId(), u"sDni"_s), r->txtDni_TX->text().trimmed());
    } else {
        QCOMPARE(r->clientId(), id);
        QCOMPARE(row(1, u"sCliente, sDni"_s), before);
    }
}

void TstClientsDbRecord::newClientWritesOneRow()
{
    CC_F *list = openList();
    list->txtCliente_TX->setText(u"García"_s);
    list->reload();
    CC_F_Cliente *r = openRecord(list, 0);
    QVERIFY(r);
    QCOMPARE(r->clientId(), 0);
    // A new client starts with the branch's town and province, today, tariff 1, Spanish.
    QCOMPARE(r->txtPoblacion_TX->text(), u"Alcalá de Henares"_s);
    QCOMPARE(r->txtProvincia_TX->text(), u"Madrid"_s);
    QCOMPARE(r->cboTarifa_TX->currentText(), u"1"_s);
    QCOMPARE(r->cboLenguajeCartas_TX->currentText(), u"Español"_s);
    QVERIFY(r->ckActivo_TX->isChecked());
    QVERIFY(r->ckAvisoDeuda_TX->isChecked());
    QVERIFY(!r->txtFechaAlta_LD->text().isEmpty());
    // No box takes more than its column holds.
    QCOMPARE(r->txtCliente_TX->maxLength(), 100);
    QCOMPARE(r->txtCP_TX->maxLength(), 10);
    QCOMPARE(r->cboLenguajeCartas_TX->lineEdit()->maxLength(), 15);

    r->ckGenerico_TX->setChecked(true);
    r->txtCliente_TX->setText(u"Nueva, Eva"_s);
    r->txtCodigo_TX->setText(u"C-77"_s);
    r->txtDni_TX->setText(u"55555555K"_s);
    r->txtDomicilio_TX->setText(u"Calle Real 1"_s);
    r->txtPoblacion_TX->setText(u"Soria"_s);
    r->txtProvincia_TX->setText(u"Soria"_s);
    r->txtCP_TX->setText(u"42001"_s);
    r->txtTelef1_TX->setText(u"975000001"_s);
    r->txtTelef2_TX->setText(u"600000001"_s);
    r->txtEMail_HM->setText(u"eva@ejemplo.es"_s);
    r->txtFax_TX->setText(u"975000002"_s);
    choose(r->cboTipo_SN, u"Preferencial"_s);
    r->lblIdReferente->setText(u"2"_s);
    r->txtReferente_XX->setText(u"Ruiz, Pedro"_s);
    r->txtFechaAlta_LD->setText(u"15/03/2024"_s);
    r->txtFechaBaja_LD->setText(u"16/03/2024"_s);
    r->txtNotas_TX->setPlainText(u"Primera línea\nSegunda"_s);
    choose(r->cboTarifa_TX, u"2"_s);
    r->ckAvisoDeuda_TX->setChecked(false);
    r->txtUltimaCarta_LD->setText(u"01/02/2024"_s);
    r->txtCartasEnviadas_NU->setText(u"3"_s);
    choose(r->cboLenguajeCartas_TX, u"English"_s);
    r->txtCuenta_TX->setText(u"430.1"_s);
    choose(r->cboTipoCobro_SN, u"Tarjeta"_s);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
    QCOMPARE(clients(), 4);
    const qint32 id = r->clientId();
    QVERIFY(id >= 10);
    QCOMPARE(row(id,
                 u"bActivo, bGenerico, sCliente, sCodigo, sDni, sDomicilio, sPoblacion,"
                 u" sProvincia, sCodigoPostal, sTelefono1, sTelefono2, sEMail, sFax,"
                 u" nIdTipoCliente, nIdReferente, dAlta, dBaja, mNotas, nPvpUtilizado,"
                 u" bAvisoDeuda, dUltimaCarta, nCartasEnviadas, sLenguajeCartas, nIdUsuario,"
                 u" sCuenta, nIdTipoCobro"_s),
        u"1|1|Nueva, Eva|C-77|55555555K|Calle Real 1|Soria|Soria|42001|975000001|600000001|"
        u"eva@ejemplo.es|975000002|2|2|20240315|20240316|Primera línea\nSegunda|2|0|20240201|3|"
        u"English|3|430.1|3"_s);
    // The amounts are the billing recalculation's: a save leaves them alone.
    QCOMPARE(m_demo->db
                 .value(u"SELECT COUNT(*) FROM cliente WHERE nImporteSaldo IS NULL AND"
                        u" nImporteEmitido IS NULL AND dUltimoCobro IS NULL AND nIdCliente="_s
                     + QString::number(id))
                 .toInt(),
        1);
    // The list, filters cleared, shows the new client.
    QCOMPARE(list->txtCliente_TX->text(), u"*"_s);
    QCOMPARE(list->gd->CellText(u"Idc"_s), QString::number(id));
    QCOMPARE(r->frm()->Status_Panel_Get(0), kSaved);

    r->txtCliente_TX->setText(u"Nueva, Eva María"_s);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(clients(), 4);
    QCOMPARE(r->clientId(), id);
    QCOMPARE(row(id, u"sCliente"_s), u"Nueva, Eva María"_s);
}

void TstClientsDbRecord::failedSaveLeavesNoRow()
{
    m_demo->db.exec(u"CREATE TRIGGER cliente_refuse BEFORE UPDATE ON cliente FOR EACH ROW"
                    u" BEGIN IF NEW.sCliente = 'Rechazado' THEN SIGNAL SQLSTATE '45000'"
                    u" SET MESSAGE_TEXT = 'refused'; END IF; END"_s);
    CC_F *list = openList();
    list->txtCliente_TX->setText(u"García"_s);
    list->reload();
    CC_F_Cliente *r = openRecord(list, 0);
    QVERIFY(r);
    r->txtCliente_TX->setText(u"Rechazado"_s);
    r->txtDni_TX->setText(u"66666666Q"_s);
    r->txtTelef2_TX->setText(u"600600600"_s);
    r->ckActivo_TX->setChecked(false);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(clients(), 3);
    QCOMPARE(r->clientId(), 0);
    QCOMPARE(r->txtCliente_TX->text(), u"Rechazado"_s);
    QCOMPARE(r->txtDni_TX->text(), u"66666666Q"_s);
    QCOMPARE(r->txtTelef2_TX->text(), u"600600600"_s);
    QVERIFY(!r->ckActivo_TX->isChecked());
    QVERIFY(r->lblnIdUsuario->text().isEmpty());
    // The failure is reported with the server's own words, not as a lost connection.
    QVERIFY2(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s))
                 .contains("Error: 3146 \r\n1644 [45000] refused\r\n"),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).constData());
    QVERIFY2(!shelltest::shownBoxes().contains(u"No se puede conectar"_s),
        qPrintable(shelltest::shownBoxes()));
    QVERIFY(r->frm()->Status_Panel_Get(0) != kSaved);
    // The list was not told.
    QCOMPARE(list->txtCliente_TX->text(), u"García"_s);
    // Nor were the patients touched by the rolled-back deactivation.
    QCOMPARE(m_demo->db.value(u"SELECT SUM(bActivo) FROM paciente"_s).toInt(), 3);

    r->txtCliente_TX->setText(u"Aceptado"_s);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(clients(), 4);
    QVERIFY(r->clientId() > 0);
    QCOMPARE(row(r->clientId(), u"sCliente, sDni, sTelefono2, bActivo, nIdUsuario"_s),
        u"Aceptado|66666666Q|600600600|0|3"_s);
}

void TstClientsDbRecord::documentNumberWaitsForAnotherSave()
{
    CC_F_Cliente *r = openRecord(openList(), 0);
    QVERIFY(r);
    r->txtCliente_TX->setText(u"Primero"_s);
    r->txtDni_TX->setText(u"77777777B"_s);
    // Another workstation is saving a client with that number and has not committed yet.
    std::unique_ptr<platform::ado::Connection> other = testsupport::rootSession(m_demo->db.name);
    other->BeginTrans();
    other->executeNoRecords(u"INSERT INTO cliente (sCliente, sDni, bActivo) VALUES"
                            u" ('Segundo', '77777777B', 1)"_s);
    QVERIFY(Kivora::AA_M::oAdo().Execute(u"SET SESSION innodb_lock_wait_timeout=1"_s));
    // The check waits for it instead of reading past it; given up, nothing is written.
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(r->clientId(), 0);
    QCOMPARE(clients(), 3);
    other->CommitTrans();
    ui::TestHook::clear();
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(
        shelltest::shownBoxes(), u"Operación Cancelada | Ya existe un cliente con mismo Dni"_s);
    QCOMPARE(m_demo->db.value(u"SELECT COUNT(*) FROM cliente WHERE sDni='77777777B'"_s).toInt(), 1);
}

// Two workstations save a new client with one number at the same moment, round after round:
// one keeps it, the other is told the number is taken, and neither meets a deadlock.
void TstClientsDbRecord::twoWorkstationsOneNumber()
{
    std::unique_ptr<platform::ado::Connection> other = testsupport::rootSession(m_demo->db.name);
    const QString taken = u"Operación Cancelada | Ya existe un cliente con mismo Dni"_s;
    for (int round = 1; round <= 20; ++round) {
        const QString dni = u"8%1000000T"_s.arg(round, 2, 10, QLatin1Char('0'));
        CC_F_Cliente *r = openRecord(openList(), 0);
        QVERIFY(r);
        r->txtCliente_TX->setText(u"Aquí"_s);
        r->txtDni_TX->setText(dni);
        ui::TestHook::clear();
        // What the other workstation's save of the same number sends.
        std::latch start(2);
        bool otherSaved = false;
        QString otherError;
        std::thread pc([&] {
            start.arrive_and_wait();
            const QString lock
                = u"CONCAT('kivora_', ?, '_', MD5(CONCAT(DATABASE(), '|', LOWER(?))))"_s;
            try {
                clientstest::firstValue(
                    *other, u"SELECT GET_LOCK("_s + lock + u", 10)"_s, { u"dni"_s, dni });
                otherSaved = clientstest::otherWorkstationSaves(*other, [&] {
                    if (clientstest::firstValue(*other,
                            u"SELECT nIdCliente FROM cliente WHERE bActivo=1 AND sDni=? FOR UPDATE"_s,
                            { dni })
                            .isValid())
                        return false;
                    other->executeNoRecords(u"INSERT INTO cliente (bActivo) VALUES (1)"_s);
                    other->executeNoRecords(u"UPDATE cliente SET sCliente='Allí', sDni=? WHERE "
                                            u"nIdCliente=LAST_INSERT_ID()"_s,
                        { dni });
                    return true;
                });
                clientstest::firstValue(
                    *other, u"SELECT RELEASE_LOCK("_s + lock + u")"_s, { u"dni"_s, dni });
            } catch (const OvError &e) {
                otherError = e.description;
            }
        });
        start.arrive_and_wait();
        r->ab_ToolClick(u"bnSave"_s);
        pc.join();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        const bool saved = r->clientId() > 0;
        QVERIFY2(saved != otherSaved, qPrintable(u"round "_s + QString::number(round)));
        QCOMPARE(shelltest::shownBoxes(), saved ? QString() : taken);
        QCOMPARE(
            m_demo->db.value(u"SELECT COUNT(*) FROM cliente WHERE sDni='"_s + dni + u"'"_s).toInt(),
            1);
        shelltest::closeChildWindows();
        settle();
    }
}

// Two workstations edit different fields of one client: both changes stay, and a field this
// one changes back after a save reaches the row too.
void TstClientsDbRecord::twoWorkstationsOneRecord()
{
    CC_F_Cliente *r = openRecord(openList(), 1);
    QVERIFY(r);
    const QString phone = row(1, u"sTelefono1"_s);
    m_demo->db.exec(u"UPDATE cliente SET sDomicilio='Calle del Otro 9' WHERE nIdCliente=1"_s);
    r->txtTelef1_TX->setText(u"600111222"_s);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(row(1, u"sDomicilio, sTelefono1"_s), u"Calle del Otro 9|600111222"_s);
    m_demo->db.exec(u"UPDATE cliente SET sDomicilio='Calle Tercera 3' WHERE nIdCliente=1"_s);
    r->txtTelef1_TX->setText(phone);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(row(1, u"sDomicilio, sTelefono1"_s), u"Calle Tercera 3|"_s + phone);
}

void TstClientsDbRecord::deactivationReachesPatients()
{
    CC_F_Cliente *r = openRecord(openList(), 1);
    QVERIFY(r);
    r->ckActivo_TX->setChecked(false);
    r->ab_ToolClick(u"bnSave"_s);
    auto actives = [this] {
        return m_demo->db.column(
            u"SELECT CONCAT(nIdPaciente, ':', bActivo) FROM paciente ORDER BY 1"_s);
    };
    QCOMPARE(row(1, u"bActivo"_s), u"0"_s);
    QCOMPARE(actives(), (QVariantList { u"101:0"_s, u"102:0"_s, u"103:1"_s }));
    r->ckActivo_TX->setChecked(true);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(row(1, u"bActivo"_s), u"1"_s);
    QCOMPARE(actives(), (QVariantList { u"101:0"_s, u"102:0"_s, u"103:1"_s }));
}

void TstClientsDbRecord::amountsStayAsBillingWrote()
{
    CC_F_Cliente *r = openRecord(openList(), 1);
    QVERIFY(r);
    QCOMPARE(r->txtImporteSaldo_MN->text(), u"-100,00"_s);
    // Another workstation bills the client while the record is open.
    m_demo->db.exec(u"UPDATE cliente SET nImporteEmitido=999.5, nImporteCobrado=111,"
                    u" nImporteSaldo=-888.5, dUltimoCobro=20241231 WHERE nIdCliente=1"_s);
    // Back in the record, the amounts show as billed; the banner keeps what it said.
    QMdiArea *area = Kivora::AA_M::mainWindow().area();
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(r->subWindow());
    QCOMPARE(r->txtImporteEmitido_MN->text(), u"999,50"_s);
    QCOMPARE(r->txtImporteSaldo_MN->text(), u"-888,50"_s);
    QCOMPARE(r->lblUltimoCobro_LD->text(), u"31/12/2024"_s);
    QCOMPARE(r->lblDeudor->text(), u"Este cliente tiene una deuda de 100,00 EURO/S"_s);
    r->txtCliente_TX->setText(u"García, Ana B."_s);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(row(1, u"sCliente, nImporteEmitido, nImporteCobrado, nImporteSaldo, dUltimoCobro"_s),
        u"García, Ana B.|999.5|111|-888.5|20241231"_s);
}

void TstClientsDbRecord::readOnlyRight()
{
    CC_F *list = openList();
    QVERIFY(list);
    list->frm()->nUserPermission = OvControls::up_readonly;
    CC_F_Cliente *r = openRecord(list, 2);
    QVERIFY(r);
    QCOMPARE(r->txtCliente_TX->text(), u"Ruiz, Pedro"_s);
    QStringList enabled;
    for (const platform::Control &c : platform::Controls(r)) {
        if ((!c.tag().isEmpty() || c.name() == u"cmdReferente"_s
                || c.name() == u"txtReferente_XX"_s)
            && c.widget()->isEnabled() && c.kind() != platform::ControlKind::Label)
            enabled << c.name();
    }
    QCOMPARE(enabled, QStringList());
    QVERIFY(!r->ab->tools(u"bnSave"_s).enabled());
    // The history and the amounts stay open to a consult-only right.
    QVERIFY(r->cboHistorial_SN->isEnabled());
    QVERIFY(r->ckFacturacion_TX->isEnabled());
    const QString before = row(2, u"sCliente, sDni, bActivo, nIdUsuario"_s);
    r->txtCliente_TX->setText(u"Cambiado"_s);
    ui::TestHook::clear();
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(shelltest::shownBoxes(), u"Aviso | No tiene permiso para realizar esta operación."_s);
    QCOMPARE(row(2, u"sCliente, sDni, bActivo, nIdUsuario"_s), before);
}

void TstClientsDbRecord::banner_data()
{
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("colour");
    QTest::newRow("debt") << -12.5 << u"Este cliente tiene una deuda de 12,50 EURO/S"_s
                          << u"-12,50"_s << qint64(0x0000FF);
    QTest::newRow("none") << 0.0 << QString() << u"0,00"_s << qint64(0x008000);
    QTest::newRow("a cent") << -0.01 << u"Este cliente tiene una deuda de 0,01 EURO/S"_s
                            << u"-0,01"_s << qint64(0x0000FF);
    QTest::newRow("credit") << 3.0 << QString() << u"3,00"_s << qint64(0x008000);
}

void TstClientsDbRecord::banner()
{
    QFETCH(double, balance);
    QFETCH(QString, banner);
    QFETCH(QString, shown);
    QFETCH(qint64, colour);
    m_demo->db.exec(u"UPDATE cliente SET nImporteSaldo="_s + QString::number(balance)
        + u" WHERE nIdCliente=2"_s);
    CC_F_Cliente *r = openRecord(openList(), 2);
    QVERIFY(r);
    QCOMPARE(r->lblDeudor->isVisibleTo(r), !banner.isEmpty());
    if (!banner.isEmpty())
        QCOMPARE(r->lblDeudor->text(), banner);
    QCOMPARE(r->txtImporteSaldo_MN->text(), shown);
    QCOMPARE(platform::Control(r->txtImporteSaldo_MN).foreColor(), colour);
    // "Detalle" shows the amounts in the banner's place, and back.
    r->ckFacturacion_TX->setChecked(true);
    QVERIFY(r->frImportes->isVisibleTo(r));
    QVERIFY(!r->lblDeudor->isVisibleTo(r));
    r->ckFacturacion_TX->setChecked(false);
    QVERIFY(!r->frImportes->isVisibleTo(r));
    QCOMPARE(r->lblDeudor->isVisibleTo(r), !banner.isEmpty());
}

void TstClientsDbRecord::history()
{
    CC_F_Cliente *r = openRecord(openList(), 1);
    QVERIFY(r);
    QCOMPARE(r->cboHistorial_SN->count(), 3);
    QVERIFY(r->gd->EmptyGrid());
    // Each kind: "id:paid" of every row, by id.
    auto rows = [r](const QString &paidColumn) {
        QStringList out;
        platform::ado::Recordset *rs = r->gd->pRecordset();
        for (long i = 1; rs && i <= rs->RecordCount(); ++i) {
            rs->setAbsolutePosition(i);
            const QVariant paid = rs->Fields(paidColumn).Value();
            out << rs->Fields(0).Value().toString() + u":"_s
                    + (paid.isNull() ? u"null"_s : QString::number(paid.toDouble()));
        }
        out.sort();
        return out;
    };
    choose(r->cboHistorial_SN, u"Facturas"_s);
    QCOMPARE(rows(u"Cobrado"_s), (QStringList { u"501:50"_s, u"502:null"_s }));
    choose(r->cboHistorial_SN, u"Albaranes"_s);
    QCOMPARE(rows(u"Cobrado"_s), (QStringList { u"601:null"_s, u"602:40"_s }));
    choose(r->cboHistorial_SN, u"Consultas de Pacientes"_s);
    QCOMPARE(rows(u"Idp"_s), (QStringList { u"701:102"_s, u"702:101"_s }));
    QCOMPARE(r->gd->ColWidth(u"Idp"_s), 0);
}

void TstClientsDbRecord::documentOpensFromHistory()
{
    CC_F_Cliente *r = openRecord(openList(), 1);
    QVERIFY(r);
    // The patient of the program is another client's: the row's own is sent.
    g().nCurrentPatient = 103;
    choose(r->cboHistorial_SN, u"Consultas de Pacientes"_s);
    QVariant id = u"Id"_s;
    QVERIFY(r->gd->FFO_Find(id, u"701"_s, true, false) > 0);
    r->gd->DoAction(OvControls::ga_edit);
    QCOMPARE(m_launched, QStringList { u"consulta 102|701"_s });
    // A consult changes nothing.
    r->gd->DoAction(OvControls::ga_consult);
    QCOMPARE(m_launched.size(), 1);
    choose(r->cboHistorial_SN, u"Facturas"_s);
    QVERIFY(r->gd->FFO_Find(id, u"501"_s, true, false) > 0);
    ui::TestHook::clear();
    r->gd->DoAction(OvControls::ga_edit);
    QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
}

void TstClientsDbRecord::cardCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint32>("problem");
    QTest::newRow("empty") << QString() << 272;
    QTest::newRow("blanks") << u"   "_s << 272;
    QTest::newRow("a letter") << u"12345a"_s << 4;
    QTest::newRow("six digits") << u"123456"_s << 5;
    QTest::newRow("an exponent") << u"1E5"_s << 4;
    QTest::newRow("decimals") << u"12.3456"_s << 4;
    QTest::newRow("seven digits") << u"1234567"_s << 0;
    QTest::newRow("thirteen digits") << u"4006381333931"_s << 0;
}

void TstClientsDbRecord::cardCode()
{
    QFETCH(QString, code);
    QFETCH(qint32, problem);
    QCOMPARE(CC_F_Cliente::cardCodeProblem(code), problem);
    CC_F_Cliente *r = openRecord(openList(), 1);
    QVERIFY(r);
    r->txtCodigo_TX->setText(code);
    ui::TestHook::clear();
    r->ab_ToolClick(u"bnCardLabel"_s);
    if (problem == 0) {
        QCOMPARE(shelltest::shownBoxes(), QString());
        QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
    } else {
        QCOMPARE(shelltest::shownBoxes(),
            u"Operación Cancelada | "_s + Kivora::XX_M_Message::messageText(problem));
        QVERIFY(!Kivora::XX_F_Viewer::isLoadedNow());
    }
}

void TstClientsDbRecord::tools_data()
{
    QTest::addColumn<qint32>("id");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("launched");
    QTest::addColumn<QString>("status");
    const QString unsaved = u"Guarde el registro antes de ejecutar esta operación."_s;
    auto both
        = [&](const char *tool, const QString &key, const QString &saved, const QString &fresh) {
              QTest::addRow("%s saved", tool)
                  << 1 << QString::fromLatin1(tool) << key + saved << QString();
              QTest::addRow("%s unsaved", tool)
                  << 0 << QString::fromLatin1(tool) << key + fresh << QString();
          };
    QTest::newRow("bnEmail saved")
        << 1 << u"bnEmail"_s << u"correoe |1|cliente.nIdCliente=1"_s << QString();
    QTest::newRow("bnEmail without address")
        << 0 << u"bnEmail"_s << QString() << u"Este Cliente no tiene e-mail válido!"_s;
    QTest::newRow("bnSms saved") << 1 << u"bnSms"_s << u"sms 1|cliente.nIdCliente=1"_s << QString();
    QTest::newRow("bnSms unsaved") << 0 << u"bnSms"_s << QString() << unsaved;
    both("bnQuotation", u"presupuesto "_s, u"|1|"_s, u"|0|"_s);
    both("bnInvoice", u"albaran "_s, u"|1"_s, u"|0"_s);
    both("bnReceipt", u"factura "_s, u"|1"_s, u"|0"_s);
    both("bnProductsServicesSelled", u"venta "_s, u"1"_s, u"0"_s);
    QTest::newRow("bnPatient unsaved") << 0 << u"bnPatient"_s << QString() << unsaved;
}

void TstClientsDbRecord::tools()
{
    QFETCH(qint32, id);
    QFETCH(QString, tool);
    QFETCH(QString, launched);
    QFETCH(QString, status);
    CC_F_Cliente *r = openRecord(openList(), id);
    QVERIFY(r);
    r->ab->click(tool);
    QCOMPARE(m_launched.join(u","_s), launched);
    if (!status.isEmpty())
        QCOMPARE(r->frm()->Status_Panel_Get(0), status);
    // The window stays open.
    QCOMPARE(shelltest::loadedForm<CC_F_Cliente>(), r);
}

void TstClientsDbRecord::receiptToolHiddenForUsaSystem()
{
    g().bSistemaUsa = true;
    CC_F_Cliente *r = openRecord(openList(), 1);
    QVERIFY(r);
    QVERIFY(!r->ab->tools(u"bnReceipt"_s).visible());
    QVERIFY(r->ab->tools(u"bnInvoice"_s).visible());
}

void TstClientsDbRecord::seePatient()
{
    CC_F *list = openList();
    CC_F_Cliente *r = openRecord(list, 2);
    QVERIFY(r);
    r->txtCliente_TX->setText(u"Not saved"_s);
    r->ab->click(u"bnPatient"_s);
    settle();
    QVERIFY(!shelltest::loadedForm<CC_F_Cliente>());
    // The list opens the patient record of its row; unsaved changes are dropped.
    QCOMPARE(m_launched, QStringList { u"patient 2/103"_s });
    QCOMPARE(row(2, u"sCliente"_s), u"Ruiz, Pedro"_s);
    // No record opened here, so the main window paints again.
    QVERIFY(Kivora::AA_M::mainWindow().updatesEnabled());
}

void TstClientsDbRecord::documentBoxKeys()
{
    CC_F_Cliente *r = openRecord(openList(), 0);
    QVERIFY(r);
    r->txtDni_TX->setFocus();
    QTest::keyClicks(r->txtDni_TX, u"12.345.678 A*?[x]\\"_s);
    QCOMPARE(r->txtDni_TX->text(), u"12345678Ax"_s);
    // The name goes into proper case when the box is left.
    r->txtCliente_TX->setFocus();
    QTest::keyClicks(r->txtCliente_TX, u"ana gil de ruiz"_s);
    r->txtDomicilio_TX->setFocus();
    QCOMPARE(r->txtCliente_TX->text(), u"Ana Gil de Ruiz"_s);
}

void TstClientsDbRecord::printTool()
{
    CC_F_Cliente *r = openRecord(openList(), 0);
    QVERIFY(r);
    r->ab->click(u"bnPrint"_s);
    QVERIFY(!Kivora::XX_F_Viewer::isLoadedNow());
    QCOMPARE(
        r->frm()->Status_Panel_Get(0), u"Guarde el registro antes de ejecutar esta operación."_s);
    QVERIFY(r->Unload());
    settle();
    r = openRecord(shelltest::loadedForm<CC_F>(), 1);
    QVERIFY(r);
    r->ab->click(u"bnPrint"_s);
    QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
}

void TstClientsDbRecord::referrerBox()
{
    CC_F_Cliente *r = openRecord(openList(), 2);
    QVERIFY(r);
    QCOMPARE(r->lblIdReferente->text(), u"1"_s);
    QCOMPARE(r->txtReferente_XX->text(), u"García, Ana"_s);
    // Delete empties the referrer; the save stores 0.
    r->txtReferente_XX->setFocus();
    QTest::keyClick(r->txtReferente_XX, Qt::Key_Delete);
    QVERIFY(r->lblIdReferente->text().isEmpty());
    QVERIFY(r->txtReferente_XX->text().isEmpty());
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(row(2, u"nIdReferente"_s), u"0"_s);
    // Another key opens the picker of active clients with that letter to search.
    r->txtReferente_XX->setFocus();
    QTest::keyClick(r->txtReferente_XX, Qt::Key_G);
    (void)QTest::qWaitFor(
        [] { return activated(shelltest::loadedForm<Kivora::XX_F_Selector>()); }, 10000);
    auto *picker = shelltest::loadedForm<Kivora::XX_F_Selector>();
    QVERIFY(activated(picker));
    QCOMPARE(picker->txtBusqueda_TX->text(), u"G"_s);
    picker->listLoad();
    QCOMPARE(picker->gd()->RecordsQy(), 1);
    picker->itemChoose();
    settle();
    QCOMPARE(r->lblIdReferente->text(), u"1"_s);
    QCOMPARE(r->txtReferente_XX->text(), u"García, Ana"_s);
    QCOMPARE(r->clientId(), 2);
    r->ab_ToolClick(u"bnSave"_s);
    QCOMPARE(row(2, u"nIdReferente"_s), u"1"_s);
}

void TstClientsDbRecord::closingFindsClientInList()
{
    CC_F *list = openList();
    CC_F_Cliente *r = openRecord(list, 2);
    QVERIFY(r);
    // The list moved on meanwhile.
    QVariant column = u"Idc"_s;
    QVERIFY(list->gd->FFO_Find(column, u"1"_s, true, false) > 0);
    QVERIFY(r->Unload());
    settle();
    (void)QTest::qWaitFor([list] { return list->gd->CellText(u"Idc"_s) == u"2"_s; }, 10000);
    QCOMPARE(list->gd->CellText(u"Idc"_s), u"2"_s);
    QCOMPARE(g().nCurrentClient, 2);
}

void TstClientsDbRecord::everyTextIsTranslated()
{
    QFile file(QStringLiteral(KIVORA_SOURCE_DIR) + u"/data/Lang/Lang.csv"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QSet<QString> keys;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        // Windows-1252 and Latin-1 agree on every letter the keys use.
        keys.insert(text.section(u';', 0, 0).toLower());
    }
    CC_F_Cliente *r = openRecord(openList(), 0);
    QVERIFY(r);
    QStringList texts { r->Caption(), r->ab->bands(u"tbBasic"_s).caption() };
    for (const QString &tool : r->ab->bands(u"tbBasic"_s).toolNames())
        texts << r->ab->tools(tool).caption();
    for (int i = 0; i < r->SSTab1->count(); ++i)
        texts << r->SSTab1->tabText(i);
    const QStringList data { u"lblDeudor"_s, u"lblUltimoCobro_LD"_s, u"cmdReferente"_s };
    for (const platform::Control &c : platform::Controls(r)) {
        texts << c.toolTipText();
        const auto kind = c.kind();
        if ((kind == platform::ControlKind::Label || kind == platform::ControlKind::CheckBox
                || kind == platform::ControlKind::Frame
                || kind == platform::ControlKind::CommandButton)
            && c.tag().isEmpty() && !data.contains(c.name()))
            texts << c.caption();
    }
    // The history's visible column titles.
    texts << u"Fecha"_s << u"Paciente"_s << u"Observaciones"_s << u"Factura"_s << u"Serie"_s
          << u"Emitido"_s << u"Cobrado"_s << u"Albarán"_s;
    QStringList missing;
    for (const QString &t : std::as_const(texts)) {
        QString key = t.trimmed();
        if (key.endsWith(u':'))
            key.chop(1);
        if (!key.isEmpty() && !keys.contains(key.toLower()))
            missing << key;
    }
    QCOMPARE(missing, QStringList());
}

QTEST_MAIN(TstClientsDbRecord)
#include "tst_clients_db_record.moc"
