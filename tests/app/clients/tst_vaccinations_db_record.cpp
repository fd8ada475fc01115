// The vaccination record on a small fixture: the next date from the vaccine's cadence, a new
// and an edited vaccination, consult, the save with its waiting-room entry as one change, and
// the waiting-room rule itself.
#include "other_workstation.h"
#include "shell_fixture.h"
#include "test_helpers.h"
#include "vaccinations_fixture.h"

#include "AA_F.h"
#include "AA_M.h"
#include "SE_M.h"
#include "VC_F.h"
#include "VC_F_Detalle.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <latch>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using Kivora::VC_F;
using Kivora::VC_F_Detalle;
using Kivora::AA_M::g;
namespace ui = platform::ui;
using vaccinationstest::activated;
using vaccinationstest::settle;

class TstVaccinationsDbRecord final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void nextDate_data();
    void nextDate();
    void newVaccination();
    void productRequired();
    void editRewritesTheRow();
    void consultDisablesEverything();
    void waitingRoomOncePerDay();
    void twoWorkstationsOnePatient();
    void failedWaitingRoomKeepsTheWindow();
    void waitingRoomRule_data();
    void waitingRoomRule();

private:
    VC_F *openList();
    VC_F_Detalle *openRecord(VC_F *w, OvControls::eGridAction action, qint32 id = 0);
    QString value(const QString &sql) { return m_demo->db.value(sql).toString(); }
    static bool choose(VC_F_Detalle *r, const QString &product);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstVaccinationsDbRecord::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstVaccinationsDbRecord::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstVaccinationsDbRecord::init()
{
    vaccinationstest::vaccinationsFixture(m_demo->db);
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    g().nIdUsuario = 3;
    g().nIdEmpleado = 1;
    g().nIdSucursal = 1;
    g().bListarAlInicio = true;
    g().bFiltroFechas = false;
    g().bCreacionSeDesdeCn = true;
    platform::Clock::setFixed(QDateTime(QDate(2024, 1, 15), QTime(9, 5)));
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"vacunacion"_s, [] { return new VC_F(); });
    ui::TestHook::clear();
}

void TstVaccinationsDbRecord::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    platform::Clock::reset();
    shelltest::resetProgram();
    m_inst.reset();
}

VC_F *TstVaccinationsDbRecord::openList()
{
    g().sModuleParam.clear();
    Kivora::XX_M_Module::shellMod_Launch(u"vacunacion"_s, 2);
    return activated<VC_F>();
}

// Puts the list on a client and patient (or on vaccination id) and opens the record.
VC_F_Detalle *TstVaccinationsDbRecord::openRecord(
    VC_F *w, OvControls::eGridAction action, qint32 id)
{
    w->lblIdCliente()->setText(u"1"_s);
    w->txtNombreCliente_XX()->setText(u"García, Ana"_s);
    w->lblIdPaciente()->setText(u"101"_s);
    w->txtNombrePaciente_XX()->setText(u"Toby"_s);
    w->gd()->SendData_Db_To_Grid();
    if (id > 0) {
        QVariant col = u"Id"_s;
        if (w->gd()->FFO_Find(col, QString::number(id), true, false) <= 0)
            return nullptr;
    }
    w->gd()->DoAction(action);
    return activated<VC_F_Detalle>();
}

bool TstVaccinationsDbRecord::choose(VC_F_Detalle *r, const QString &product)
{
    const int i = r->cboProductoServicio_SN->findText(product);
    if (i < 0)
        return false;
    r->cboProductoServicio_SN->setCurrentIndex(i);
    r->cboProductoServicio_SN_Click();
    return true;
}

void TstVaccinationsDbRecord::nextDate_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("next");
    QTest::newRow("365 days") << u"15/01/2024"_s << u"Rabia"_s << QString() << u"14/01/2025"_s;
    QTest::newRow("over a leap day")
        << u"28/02/2024"_s << u"Rabia"_s << QString() << u"27/02/2025"_s;
    QTest::newRow("cadence 0") << u"15/01/2024"_s << u"Parvovirus"_s << QString()
                               << u"15/01/2024"_s;
    QTest::newRow("no cadence") << u"15/01/2024"_s << u"Moquillo"_s << QString() << u"15/01/2024"_s;
    QTest::newRow("no vaccination date")
        << QString() << u"Rabia"_s << u"01/06/2024"_s << u"01/06/2024"_s;
    QTest::newRow("a date that is none")
        << u"31/02/2024"_s << u"Rabia"_s << u"01/06/2024"_s << u"01/06/2024"_s;
}

void TstVaccinationsDbRecord::nextDate()
{
    QFETCH(QString, given);
    QFETCH(QString, product);
    QFETCH(QString, before);
    QFETCH(QString, next);
    VC_F *w = openList();
    QVERIFY(w);
    VC_F_Detalle *r = openRecord(w, OvControls::ga_add);
    QVERIFY(r);
    r->txtFechaVacunado_LD->setText(given);
    r->txtFechaSigVacuna_LD->setText(before);
    QVERIFY(choose(r, product));
    QCOMPARE(r->txtFechaSigVacuna_LD->text(), next);
}

void TstVaccinationsDbRecord::newVaccination()
{
    VC_F *w = openList();
    QVERIFY(w);
    VC_F_Detalle *r = openRecord(w, OvControls::ga_add);
    QVERIFY(r);
    // Only the active vaccines, by name; the day's date; no next date.
    QStringList items;
    for (int i = 0; i < r->cboProductoServicio_SN->count(); ++i)
        items << r->cboProductoServicio_SN->itemText(i);
    QCOMPARE(items, (QStringList { u"Moquillo"_s, u"Parvovirus"_s, u"Rabia"_s }));
    QCOMPARE(r->txtFechaVacunado_LD->text(), u"15/01/2024"_s);
    QCOMPARE(r->txtFechaSigVacuna_LD->text(), QString());
    QVERIFY(choose(r, u"Moquillo"_s));
    r->txtSerie_TX->setText(u"L'7, \"b\" \\"_s);
    const QString batch = r->txtSerie_TX->text();
    QVERIFY(batch.startsWith(u"L"_s) && batch.endsWith(u"7, \"b\" \\"_s));
    r->txtFechaSigVacuna_LD->clear();
    r->cmdOK_Click();
    settle();
    QVERIFY(!vaccinationstest::isLoaded<VC_F_Detalle>());
    const QString id = value(u"SELECT MAX(nIdVacunacion) FROM vacunacion"_s);
    QVERIFY(id.toInt() > 1004);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', nIdPaciente, nIdProductoServicio, sSerie, dVacunado,"
                   u" dProximaVacuna) FROM vacunacion WHERE nIdVacunacion="_s
                 + id),
        u"101|202|"_s + batch + u"|20240115|0"_s);
    // The list shows the saved row as its current one, and an empty next date.
    QCOMPARE(w->gd()->nId(), id.toInt());
    QCOMPARE(w->gd()->CellText(u"Siguiente"_s), QString());
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstVaccinationsDbRecord::productRequired()
{
    VC_F *w = openList();
    QVERIFY(w);
    VC_F_Detalle *r = openRecord(w, OvControls::ga_add);
    QVERIFY(r);
    r->cmdOK_Click();
    QVERIFY(shelltest::shownBoxes().contains(u"Ha omitido completar un campo."_s));
    QCOMPARE(value(u"SELECT COUNT(*) FROM vacunacion"_s), u"4"_s);
    QVERIFY(vaccinationstest::isLoaded<VC_F_Detalle>());
}

void TstVaccinationsDbRecord::editRewritesTheRow()
{
    VC_F *w = openList();
    QVERIFY(w);
    VC_F_Detalle *r = openRecord(w, OvControls::ga_edit, 1001);
    QVERIFY(r);
    QCOMPARE(r->lblnId->text(), u"1001"_s);
    QCOMPARE(r->cboProductoServicio_SN->currentText(), u"Rabia"_s);
    QCOMPARE(r->txtSerie_TX->text(), u"L-1"_s);
    QCOMPARE(r->txtFechaVacunado_LD->text(), u"15/01/2024"_s);
    QCOMPARE(r->txtFechaSigVacuna_LD->text(), u"14/01/2025"_s);
    QVERIFY(r->cmdOK->isEnabled());
    r->txtSerie_TX->setText(u"L-2"_s);
    r->cmdOK_Click();
    settle();
    QCOMPARE(value(u"SELECT COUNT(*) FROM vacunacion"_s), u"4"_s);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', nIdPaciente, sSerie, dProximaVacuna) FROM vacunacion"
                   u" WHERE nIdVacunacion=1001"_s),
        u"101|L-2|20250114"_s);
    QCOMPARE(w->gd()->nId(), 1001);
}

void TstVaccinationsDbRecord::consultDisablesEverything()
{
    VC_F *w = openList();
    QVERIFY(w);
    VC_F_Detalle *r = openRecord(w, OvControls::ga_consult, 1001);
    QVERIFY(r);
    QCOMPARE(r->txtSerie_TX->text(), u"L-1"_s);
    for (QWidget *c : std::initializer_list<QWidget *> { r->cboProductoServicio_SN, r->txtSerie_TX,
             r->txtFechaVacunado_LD, r->txtFechaSigVacuna_LD, r->cmdOK })
        QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
    r->cmdOK_Click();
    QCOMPARE(value(u"SELECT sSerie FROM vacunacion WHERE nIdVacunacion=1001"_s), u"L-1"_s);
}

void TstVaccinationsDbRecord::waitingRoomOncePerDay()
{
    VC_F *w = openList();
    QVERIFY(w);
    for (const QString &product : { u"Rabia"_s, u"Moquillo"_s }) {
        VC_F_Detalle *r = openRecord(w, OvControls::ga_add);
        QVERIFY(r);
        QVERIFY(choose(r, product));
        r->cmdOK_Click();
        settle();
    }
    QCOMPARE(value(u"SELECT COUNT(*) FROM vacunacion"_s), u"6"_s);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', nIdSucursal, dAsunto, hAsunto, sAsunto, nIdUsuario,"
                   u" nIdCliente, nIdPaciente, nIdTipoEstadoSalaEspera, bPresente)"
                   u" FROM salaespera"_s),
        u"1|20240115|905|Vacunaciones|3|1|101|0|1"_s);

    // Without a client in the list, no entry.
    m_demo->db.exec(u"DELETE FROM salaespera"_s);
    w->lblIdCliente()->clear();
    w->txtNombreCliente_XX()->clear();
    w->gd()->DoAction(OvControls::ga_add);
    VC_F_Detalle *r = activated<VC_F_Detalle>();
    QVERIFY(r);
    QCOMPARE(r->lblIdCliente->text(), QString());
    QVERIFY(choose(r, u"Rabia"_s));
    r->cmdOK_Click();
    settle();
    QCOMPARE(value(u"SELECT COUNT(*) FROM vacunacion"_s), u"7"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM salaespera"_s), u"0"_s);
}

// Two workstations save a vaccination of one patient at the same moment: both vaccinations
// stay, and the patient has one waiting-room entry for the day.
void TstVaccinationsDbRecord::twoWorkstationsOnePatient()
{
    VC_F *w = openList();
    QVERIFY(w);
    auto other = testsupport::rootSession(m_demo->db.name);
    for (int round = 1; round <= 10; ++round) {
        m_demo->db.exec(u"DELETE FROM salaespera"_s);
        const int before = value(u"SELECT COUNT(*) FROM vacunacion"_s).toInt();
        VC_F_Detalle *r = openRecord(w, OvControls::ga_add);
        QVERIFY(r);
        QVERIFY(choose(r, u"Rabia"_s));
        std::latch start(2);
        QString otherError;
        // What the other workstation's save of a vaccination of the same patient sends.
        std::thread pc([&] {
            start.arrive_and_wait();
            try {
                clientstest::otherWorkstationSaves(*other, [&] {
                    other->executeNoRecords(u"INSERT INTO vacunacion (nIdPaciente, "
                                            u"nIdProductoServicio, dVacunado) VALUES (101, 202, "
                                            u"20240115)"_s);
                    other->executeNoRecords(
                        u"INSERT INTO salaespera (nIdSucursal,dAsunto,hAsunto,sAsunto,nIdUsuario,"
                        u"nIdCliente,nIdPaciente,nIdTipoEstadoSalaEspera,bPresente) SELECT 1,"
                        u"20240115,905,'Vacunaciones',2,1,101,0,1 FROM DUAL WHERE NOT EXISTS "
                        u"(SELECT 1 FROM salaespera WHERE nIdPaciente=101 AND dAsunto=20240115)"_s);
                    return true;
                });
            } catch (const OvError &e) {
                otherError = e.description;
            }
        });
        start.arrive_and_wait();
        r->cmdOK_Click();
        pc.join();
        settle();
        QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
        QCOMPARE(shelltest::shownBoxes(), QString());
        QCOMPARE(value(u"SELECT COUNT(*) FROM vacunacion"_s).toInt(), before + 2);
        QCOMPARE(value(u"SELECT COUNT(*) FROM salaespera WHERE nIdPaciente=101"
                       u" AND dAsunto=20240115"_s),
            u"1"_s);
    }
}

void TstVaccinationsDbRecord::failedWaitingRoomKeepsTheWindow()
{
    m_demo->db.exec(u"CREATE TRIGGER kvt_fail_salaespera BEFORE INSERT ON salaespera FOR EACH ROW"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'room refused'"_s);
    VC_F *w = openList();
    QVERIFY(w);
    VC_F_Detalle *r = openRecord(w, OvControls::ga_add);
    QVERIFY(r);
    QVERIFY(choose(r, u"Rabia"_s));
    r->txtSerie_TX->setText(u"L-9"_s);
    r->cmdOK_Click();
    settle();
    // Neither the vaccination nor the entry; the window keeps what was typed, still new.
    QCOMPARE(value(u"SELECT COUNT(*) FROM vacunacion"_s), u"4"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM salaespera"_s), u"0"_s);
    QVERIFY(vaccinationstest::isLoaded<VC_F_Detalle>());
    QCOMPARE(r->txtSerie_TX->text(), u"L-9"_s);
    QCOMPARE(r->cboProductoServicio_SN->currentText(), u"Rabia"_s);
    QCOMPARE(r->txtFechaSigVacuna_LD->text(), u"14/01/2025"_s);
    QVERIFY(r->lblnId->text().isEmpty());
    // Reported in the log with the server's words, and the program goes on.
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QVERIFY2(log.contains("Proced: VC_F_Detalle::cmdOK_Click")
            && log.contains("1644 [45000] room refused"),
        log.constData());
    QVERIFY2(!shelltest::shownBoxes().contains(u"No se puede conectar"_s),
        qPrintable(shelltest::shownBoxes()));
    // Once the entry can be written, the same window saves once.
    m_demo->db.exec(u"DROP TRIGGER kvt_fail_salaespera"_s);
    r->cmdOK_Click();
    settle();
    QCOMPARE(value(u"SELECT COUNT(*) FROM vacunacion"_s), u"5"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM salaespera"_s), u"1"_s);
}

// Each call: "branch|client|patient|day|subject" and the flag; the rows that stay, as
// "branch|patient|day|subject", in id order.
void TstVaccinationsDbRecord::waitingRoomRule_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("flag off") << false << QStringList { u"1|1|101|20240115|a"_s } << QStringList {};
    QTest::newRow("one per patient and day")
        << true << QStringList { u"1|1|101|20240115|a"_s, u"1|1|101|20240115|b"_s }
        << QStringList { u"1|101|20240115|a"_s };
    QTest::newRow("next day") << true
                              << QStringList { u"1|1|101|20240115|a"_s, u"1|1|101|20240116|b"_s }
                              << QStringList { u"1|101|20240115|a"_s, u"1|101|20240116|b"_s };
    QTest::newRow("another patient")
        << true << QStringList { u"1|1|101|20240115|a"_s, u"1|1|102|20240115|b"_s }
        << QStringList { u"1|101|20240115|a"_s, u"1|102|20240115|b"_s };
    QTest::newRow("day 0") << true << QStringList { u"1|1|101|0|a"_s } << QStringList {};
    QTest::newRow("two branches") << true
                                  << QStringList { u"1|1|101|20240115|a"_s,
                                         u"2|1|101|20240115|b"_s }
                                  << QStringList { u"1|101|20240115|a"_s };
    QTest::newRow("apostrophe and comma")
        << true << QStringList { u"1|1|101|20240115|Vacunaci'ones, y \\ más"_s }
        << QStringList { u"1|101|20240115|Vacunaci'ones, y \\ más"_s };
}

void TstVaccinationsDbRecord::waitingRoomRule()
{
    QFETCH(bool, flag);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, rows);
    g().bCreacionSeDesdeCn = flag;
    for (const QString &call : calls) {
        const QStringList p = call.split(u'|');
        g().nIdSucursal = qint16(p[0].toInt());
        Kivora::SE_M::createWaitingRoom(
            p[1].toInt(), p[2].toInt(), p[3].toInt(), 1230, p[4], 0, 3, 1);
    }
    const QVariantList stored = m_demo->db.column(
        u"SELECT CONCAT_WS('|', nIdSucursal, nIdPaciente, dAsunto, sAsunto) FROM salaespera"
        u" ORDER BY nIdSalaEspera"_s);
    QStringList got;
    for (const QVariant &v : stored)
        got << v.toString();
    QCOMPARE(got, rows);
}

QTEST_MAIN(TstVaccinationsDbRecord)
#include "tst_vaccinations_db_record.moc"
