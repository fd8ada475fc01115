// The client record on the Spanish demo data as the launcher opens it: the list named with
// a client opens that client's record; saving it unchanged leaves the row as it was.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "CC_F_Cliente.h"
#include "CC_F_Paciente.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::CC_F;
using Kivora::CC_F_Cliente;
using Kivora::AA_M::g;

using shelltest::settle;

namespace {

CC_F_Cliente *activeRecord()
{
    return shelltest::activatedForm<CC_F_Cliente>();
}

} // namespace

class TstClientsDbRecordDemo final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void clientOneOpensAndSavesUnchanged();
    void clientTwoOpens();
    void seePatientOpensClientTwosPatient();

private:
    CC_F_Cliente *launch(const QString &param);
    // Column name and value of every column of the client's row.
    QList<QPair<QString, QVariant>> row(qint32 id);

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstClientsDbRecordDemo::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstClientsDbRecordDemo::cleanupTestCase()
{
    shelltest::resetProgram();
    CC_F::clientRecordFactory() = {};
    CC_F::patientRecordFactory() = {};
    m_demo.reset();
}

void TstClientsDbRecordDemo::init()
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    QVERIFY(shelltest::logIn(*m_inst, 3, u"cnavarro"_s));
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"clientepaciente"_s, [] { return new CC_F(); });
    CC_F::clientRecordFactory() = [] { return new CC_F_Cliente(); };
    CC_F::patientRecordFactory() = [] { return new Kivora::CC_F_Paciente(); };
    platform::ui::TestHook::clear();
}

void TstClientsDbRecordDemo::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    Kivora::XX_M_Module::clearWindows();
    shelltest::resetProgram();
    m_inst.reset();
}

CC_F_Cliente *TstClientsDbRecordDemo::launch(const QString &param)
{
    Kivora::XX_M_Module::ShellMod(u"clientepaciente"_s, param);
    (void)QTest::qWaitFor([] { return activeRecord() != nullptr; }, 10000);
    return activeRecord();
}

QList<QPair<QString, QVariant>> TstClientsDbRecordDemo::row(qint32 id)
{
    QList<QPair<QString, QVariant>> out;
    std::unique_ptr<platform::ado::Recordset> rs = m_demo->db.session().Execute(
        u"SELECT * FROM cliente WHERE nIdCliente="_s + QString::number(id));
    for (int i = 0; rs && !rs->Eof() && i < rs->FieldCount(); ++i)
        out << qMakePair(rs->Fields(i).Name(), rs->Fields(i).Value());
    return out;
}

void TstClientsDbRecordDemo::clientOneOpensAndSavesUnchanged()
{
    CC_F_Cliente *r = launch(u"|1"_s);
    QVERIFY(r);
    QCOMPARE(r->clientId(), 1);
    // The list opened it from its own first activation: the record is in front.
    QMdiArea *area = Kivora::AA_M::mainWindow().area();
    QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), r->subWindow());
    QCOMPARE(area->activeSubWindow(), r->subWindow());
    QCOMPARE(r->txtCliente_TX->text(), u"Clientes Varios"_s);
    QVERIFY(r->ckGenerico_TX->isChecked());
    QVERIFY(r->ckActivo_TX->isChecked());
    QCOMPARE(r->txtNotas_TX->toPlainText(), u"Utilizado para facturar Clientes de tienda."_s);
    QCOMPARE(r->cboTarifa_TX->currentText(), u"1"_s);
    QCOMPARE(r->cboLenguajeCartas_TX->currentText(), u"Español"_s);
    QVERIFY(!r->lblDeudor->isVisibleTo(r));

    const auto before = row(1);
    QVERIFY(!before.isEmpty());
    r->ab->click(u"bnSave"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
    // Nothing changed since the row was loaded: nothing is written, its NULL number stays.
    QCOMPARE(m_demo->db.value(u"SELECT sDni IS NULL FROM cliente WHERE nIdCliente=1"_s).toInt(), 1);
    const auto after = row(1);
    QCOMPARE(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const QVariant was = before.at(i).second;
        const QVariant now = after.at(i).second;
        // A NULL comes back as its empty value: "" for a text, 0 for a number.
        const bool same = was.isNull()
            ? now.isNull() || now.toString().isEmpty() || now.toString() == u"0"_s
            : was.toString() == now.toString();
        QVERIFY2(same,
            qPrintable(before.at(i).first + u": "_s + was.toString() + u" -> "_s + now.toString()));
    }
}

void TstClientsDbRecordDemo::clientTwoOpens()
{
    CC_F_Cliente *r = launch(u"|2"_s);
    QVERIFY(r);
    QCOMPARE(r->txtCliente_TX->text(), u"Marta Ruiz Escobar"_s);
    QCOMPARE(r->txtDni_TX->text(), u"12345678Z"_s);
    QCOMPARE(r->cboTipo_SN->currentText(), u"Normal"_s);
    QCOMPARE(r->txtFechaAlta_LD->text(), u"26/01/2006"_s);
    QVERIFY(!r->ckGenerico_TX->isChecked());
}

// "Ver Paciente" goes back through the list to the patient of the client's row: Luna.
void TstClientsDbRecordDemo::seePatientOpensClientTwosPatient()
{
    CC_F_Cliente *r = launch(u"|2"_s);
    QVERIFY(r);
    r->ab_ToolClick(u"bnPatient"_s);
    Kivora::CC_F_Paciente *p = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            p = shelltest::activatedForm<Kivora::CC_F_Paciente>();
            return p != nullptr;
        },
        10000));
    QCOMPARE(p->nPatientId, 2);
    QCOMPARE(p->txtPaciente_TX->text(), u"Luna"_s);
    QCOMPARE(p->txtNombreCliente_XX->text(), u" Marta Ruiz Escobar"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstClientsDbRecordDemo)
#include "tst_clients_db_record_demo.moc"
