// The quick search on a small fixture: what each field finds, the list's limit, and the jump
// to the clients and patients list.
#include "clients_fixture.h"
#include "clients_program.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "BR_F.h"
#include "CC_F.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::BR_F;
using Kivora::CC_F;
using Kivora::AA_M::g;
namespace ui = platform::ui;

using shelltest::settle;

namespace {

// The listed items' patient ids, sorted.
QList<qint64> listed(BR_F *w)
{
    QList<qint64> ids;
    for (int i = 0; i < w->lst->count(); ++i)
        ids << w->lst->item(i)->data(Qt::UserRole).toLongLong();
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TstClientsDbSearch final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void conditions_data();
    void conditions();
    void itemText();
    void listsAtMostOneHundred();
    void jump();

private:
    BR_F *open();

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstClientsDbSearch::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstClientsDbSearch::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstClientsDbSearch::init()
{
    clientstest::clientsFixture(m_demo->db);
    m_inst = clientstest::startProgram(m_demo->db.name);
    QVERIFY(m_inst);
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"busquedarapida"_s, [] { return new BR_F(); });
    Kivora::XX_M_Module::registerWindow(u"clientepaciente"_s, [] { return new CC_F(); });
    ui::TestHook::clear();
}

void TstClientsDbSearch::cleanup()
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

BR_F *TstClientsDbSearch::open()
{
    Kivora::XX_M_Module::ShellMod(u"busquedarapida"_s, {});
    settle();
    BR_F *w = shelltest::loadedForm<BR_F>();
    if (!w || w->frm()->FormCurrentState() != OvControls::fcs_Activated)
        return nullptr;
    return w;
}

void TstClientsDbSearch::conditions_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QList<qint64>>("ids");
    auto row = [](const char *name, QStringList set, QList<qint64> ids) {
        QTest::newRow(name) << set << ids;
    };
    row("nothing filled", {}, {});
    row("client name contains", { u"txtCliente_TX=ana"_s }, { 101, 102 });
    row("client id or name", { u"txtCliente_TX=12"_s }, { 12, 104 });
    row("client leading number", { u"txtCliente_TX=12 y"_s }, { 104 });
    row("a typed apostrophe", { u"txtCliente_TX=O'Br"_s }, { 103 });
    row("backslash", { u"txtCliente_TX=a\\b"_s }, { 110 });
    row("patient name begins", { u"txtPaciente_TX=Tom"_s }, { 107 });
    row("patient id", { u"txtPaciente_TX=12"_s }, { 12 });
    row("inactive patient never", { u"txtPaciente_TX=Viejo"_s }, {});
    row("inactive client never", { u"txtPaciente_TX=Nube"_s }, {});
    row("no client never", { u"txtPaciente_TX=Perdido"_s }, {});
    row("DNI begins", { u"txtDni_TX=1111"_s }, { 101, 102 });
    row("town equal", { u"txtPoblacion_TX=Lug"_s }, {});
    row("town", { u"txtPoblacion_TX=Lugo"_s }, { 103, 110 });
    row("telephone begins", { u"txtTelefono_TX=9100"_s }, { 101, 102 });
    row("chip begins", { u"txtChip_TX=9000"_s }, { 12, 101 });
    row("percent is a wildcard", { u"txtChip_TX=%12"_s }, { 12 });
    row("star is a character", { u"txtChip_TX=*"_s }, {});
    row("check box alone", { u"ckReproduccion_TX=1"_s }, { 102, 107 });
    row("male in any language", { u"cboSexo_TX=0"_s }, { 101, 104, 107 });
    row("female in any language", { u"cboSexo_TX=1"_s }, { 102, 103 });
    row("registered since", { u"txtFechaAlta_LD=12/01/2023"_s }, { 107, 108 });
    row("a blank is text", { u"txtColor_TX= "_s }, {});
}

void TstClientsDbSearch::conditions()
{
    QFETCH(QStringList, set);
    QFETCH(QList<qint64>, ids);
    BR_F *w = open();
    QVERIFY(w);
    for (const QString &item : set) {
        const qsizetype eq = item.indexOf(u'=');
        const QString name = item.left(eq);
        const QString value = item.mid(eq + 1);
        if (auto *tx = w->findChild<QLineEdit *>(name))
            tx->setText(value);
        else if (auto *ck = w->findChild<QCheckBox *>(name))
            ck->setChecked(value == u"1"_s);
        else if (auto *cb = w->findChild<QComboBox *>(name))
            cb->setCurrentIndex(value.toInt());
        else
            QFAIL(qPrintable(name));
    }
    w->tabGral->setCurrentIndex(2);
    QCOMPARE(listed(w), ids);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstClientsDbSearch::itemText()
{
    BR_F *w = open();
    QVERIFY(w);
    w->txtPaciente_TX->setText(u"Toby"_s);
    w->tabGral->setCurrentIndex(2);
    QCOMPARE(w->lst->count(), 1);
    QCOMPARE(w->lst->item(0)->text(), u"Toby [García, Ana]"_s);
    // Back to a field tab and again: the search runs afresh.
    w->tabGral->setCurrentIndex(1);
    w->txtPaciente_TX->setText(u"Luna"_s);
    w->tabGral->setCurrentIndex(2);
    QCOMPARE(listed(w), QList<qint64> { 102 });
}

void TstClientsDbSearch::listsAtMostOneHundred()
{
    m_demo->db.exec(u"INSERT INTO paciente (nIdPaciente, nIdCliente, sPaciente, bActivo)"
                    u" SELECT seq, 25, CONCAT('Serie ', seq), 1 FROM seq_1000_to_1149"_s);
    BR_F *w = open();
    QVERIFY(w);
    w->txtPaciente_TX->setText(u"Serie"_s);
    w->tabGral->setCurrentIndex(2);
    QCOMPARE(w->lst->count(), 100);
}

void TstClientsDbSearch::jump()
{
    BR_F *w = open();
    QVERIFY(w);
    // No item: nothing happens.
    w->lst_DblClick();
    QVERIFY(!shelltest::loadedForm<CC_F>());
    w->txtPaciente_TX->setText(u"Toby"_s);
    w->tabGral->setCurrentIndex(2);
    QCOMPARE(w->lst->count(), 1);
    w->lst->setCurrentRow(0);
    w->lst_DblClick();
    settle();
    CC_F *list = shelltest::loadedForm<CC_F>();
    QVERIFY(list);
    QCOMPARE(list->txtPaciente_TX->text(), u"101"_s);
    QCOMPARE(list->gd->CellText(u"Idp"_s), u"101"_s);
    // While the list is open the jump is refused.
    ui::TestHook::clear();
    w->lst_DblClick();
    QVERIFY2(
        shelltest::shownBoxes().contains(
            u"No puede realizar la búsqueda si el módulo de Clientes y Pacientes está abierto."_s),
        qPrintable(shelltest::shownBoxes()));
    QVERIFY(shelltest::loadedForm<BR_F>());
}

QTEST_MAIN(TstClientsDbSearch)
#include "tst_clients_db_search.moc"
