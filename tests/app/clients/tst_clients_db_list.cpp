// The clients and patients list on a small fixture: what each filter lists, the result
// limit, the refused load, the parameter that names a record, deactivation and the
// conditions handed to the SMS and e-mail modules.
#include "clients_fixture.h"
#include "clients_program.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "XX_F_Viewer.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::CC_F;
using Kivora::AA_M::g;
namespace ui = platform::ui;

using shelltest::settle;

namespace {

// The listed rows as "client/patient", sorted; a client without patients shows patient 0.
QStringList listed(CC_F *w)
{
    QStringList rows;
    platform::ado::Recordset *rs = w->gd ? w->gd->pRecordset() : nullptr;
    if (!rs || rs->State() == 0 || rs->RecordCount() <= 0)
        return rows;
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        rs->setAbsolutePosition(r);
        rows << QString::number(rs->Fields(0).Value().toLongLong()) + u"/"_s
                + QString::number(rs->Fields(20).Value().toLongLong());
    }
    rows.sort();
    return rows;
}

// Sets the filter controls named in "name=value" items ("1"/"0" for a check box).
void setFilters(CC_F *w, const QStringList &items)
{
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(u'=');
        const QString name = item.left(eq);
        const QString value = item.mid(eq + 1);
        if (auto *tx = w->findChild<QLineEdit *>(name))
            tx->setText(value);
        else if (auto *ck = w->findChild<QCheckBox *>(name))
            ck->setChecked(value == u"1"_s);
        else if (auto *cb = w->findChild<QComboBox *>(name))
            cb->setEditText(value);
        else
            QFAIL(qPrintable(u"no control "_s + name));
    }
}

} // namespace

class TstClientsDbList final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void filters_data();
    void filters();
    void resultLimit();
    void refusedWithoutCriterion();
    void parameter_data();
    void parameter();
    void deactivation_data();
    void deactivation();
    void deactivationIsOneUnit();
    void recipients_data();
    void recipients();
    void readOnlyRefusesChanges();
    void typingLoadsOnce();
    void killedConnectionKeepsTheList();
    void enterOnOneRecord();
    void otherRecordAfterChild();
    void doubleClickByTitle();
    void printsTheList();

private:
    CC_F *open(const QString &param = {});

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    QStringList m_opened;
};

void TstClientsDbList::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstClientsDbList::cleanupTestCase()
{
    shelltest::resetProgram();
    CC_F::clientRecordFactory() = {};
    CC_F::patientRecordFactory() = {};
    m_demo.reset();
}

void TstClientsDbList::init()
{
    clientstest::clientsFixture(m_demo->db);
    m_inst = clientstest::startProgram(m_demo->db.name);
    QVERIFY(m_inst);
    g().bFiltroAnyos = false;
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"clientepaciente"_s, [] { return new CC_F(); });
    // The record windows are not part of this module: a stand-in records what would open.
    m_opened.clear();
    CC_F::clientRecordFactory() = [this]() -> platform::Form * {
        m_opened << u"client %1/%2"_s.arg(g().nCurrentClient).arg(g().nCurrentPatient);
        return nullptr;
    };
    CC_F::patientRecordFactory() = [this]() -> platform::Form * {
        m_opened << u"patient %1/%2"_s.arg(g().nCurrentClient).arg(g().nCurrentPatient);
        return nullptr;
    };
    ui::TestHook::clear();
}

void TstClientsDbList::cleanup()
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

CC_F *TstClientsDbList::open(const QString &param)
{
    Kivora::XX_M_Module::ShellMod(u"clientepaciente"_s, param);
    settle();
    CC_F *w = shelltest::loadedForm<CC_F>();
    if (!w || w->frm()->FormCurrentState() != OvControls::fcs_Activated)
        return nullptr;
    return w;
}

void TstClientsDbList::filters_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QStringList>("rows");
    auto row = [](const char *name, QStringList set, QStringList rows) {
        QTest::newRow(name) << set << rows;
    };
    row("apostrophe", { u"txtCliente_TX=O'Brien"_s }, { u"2/103"_s });
    row("backslash", { u"txtCliente_TX=a\\b"_s }, { u"3/110"_s });
    row("digits: name, id and DNI", { u"txtCliente_TX=12"_s }, { u"12/104"_s, u"4/12"_s });
    row("wildcard inside", { u"txtCliente_TX=gar*a"_s }, { u"1/101"_s, u"1/102"_s });
    row("pipe", { u"txtCliente_TX=Pipe|"_s }, { u"10/0"_s });
    row("brackets dropped", { u"txtCliente_TX=[Pipe]"_s }, { u"10/0"_s });
    row("percent keeps its meaning", { u"txtCliente_TX=100%"_s }, { u"11/0"_s });
    row("code exact", { u"txtCodigo_TX=B|2"_s }, { u"10/0"_s });
    row("code is no prefix", { u"txtCodigo_TX=A"_s }, {});
    row("town", { u"txtPoblacion_TX=lug"_s }, { u"2/103"_s, u"3/110"_s });
    row("inactive hidden", { u"txtCliente_TX=Baja"_s }, {});
    row("inactive shown", { u"txtCliente_TX=Baja"_s, u"ckActivos_TX=0"_s }, { u"5/106"_s });
    row("generic", { u"ckGenericos_TX=1"_s }, { u"6/0"_s });
    row("debtor", { u"ckDeudores_TX=1"_s }, { u"7/0"_s });
    row("patient id", { u"txtPaciente_TX=12"_s }, { u"4/12"_s });
    row("passport", { u"txtPaciente_TX=P-1"_s }, { u"1/101"_s });
    row("chip exact", { u"txtChip_TX=900012"_s }, { u"4/12"_s });
    row("chip is no prefix", { u"txtChip_TX=9000"_s }, {});
    row("reproducing", { u"ckReproduccion_TX=1"_s }, { u"1/102"_s, u"14/107"_s });
    row("sterilised", { u"ckEsterilizado_TX=1"_s }, { u"1/101"_s });
    row("since 1951 leaves 1 January out", { u"txtCliente_TX=Antiguo"_s, u"txtAltaC_TX=1951"_s },
        {});
    row("since 1951 keeps 2 January", { u"txtCliente_TX=Nuevo"_s, u"txtAltaC_TX=1951"_s },
        { u"9/0"_s });
    row("1950 is no year", { u"txtCliente_TX=Antiguo"_s, u"txtAltaC_TX=1950"_s }, { u"8/109"_s });
    row("text is no year", { u"txtCliente_TX=Antiguo"_s, u"txtAltaC_TX=abc"_s }, { u"8/109"_s });
    row("patients since 2023", { u"txtAltaP_TX=2023"_s },
        { u"12/104"_s, u"14/105"_s, u"14/107"_s, u"14/108"_s });
    row("client without patients", { u"txtCliente_TX=Sin"_s }, { u"25/0"_s });
}

void TstClientsDbList::filters()
{
    QFETCH(QStringList, set);
    QFETCH(QStringList, rows);
    CC_F *w = open();
    QVERIFY(w);
    setFilters(w, set);
    w->reload();
    QCOMPARE(listed(w), rows);
    // Typed text never becomes statement text.
    const QString condition = w->sSQL_Last.mid(w->sSQL_Last.indexOf(u" WHERE "_s));
    QVERIFY2(!condition.contains(u'\''), qPrintable(condition));
    for (const QString &item : set) {
        const QString value = item.mid(item.indexOf(u'=') + 1);
        if (value.size() > 2 && !platform::vb::IsNumeric(value))
            QVERIFY2(!condition.contains(value), qPrintable(value));
    }
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstClientsDbList::resultLimit()
{
    m_demo->db.exec(u"INSERT INTO cliente (nIdCliente, sCliente, bActivo)"
                    u" SELECT seq, CONCAT('Zeta ', seq), 1 FROM seq_1000_to_1999"_s);
    g().bResultadosLimitados = true;
    CC_F *w = open();
    QVERIFY(w);
    // An empty client box counts every client.
    QVERIFY(listed(w).isEmpty());
    QVERIFY(shelltest::shownBoxes().contains(u"Por favor, ingrese un criterio más restrictivo"_s));
    ui::TestHook::clear();
    w->txtCliente_TX->setText(u"zeta"_s);
    w->reload();
    QCOMPARE(w->gd->RecordsQy(), 1000);
    QCOMPARE(shelltest::shownBoxes(), QString());

    m_demo->db.exec(
        u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) VALUES (2000, 'Zeta x', 1)"_s);
    w->reload();
    QVERIFY(listed(w).isEmpty());
    QVERIFY2(shelltest::shownBoxes().contains(u"Por favor, ingrese un criterio más restrictivo"_s),
        qPrintable(shelltest::shownBoxes()));
    QCOMPARE(QApplication::focusWidget(), w->txtCliente_TX);

    // A number in a name box narrows enough.
    ui::TestHook::clear();
    w->txtPaciente_TX->setText(u"12"_s);
    w->reload();
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstClientsDbList::refusedWithoutCriterion()
{
    g().bListarAlInicio = false;
    CC_F *w = open();
    QVERIFY(w);
    // The first view is empty, with "*" waiting in the client box.
    QVERIFY(listed(w).isEmpty());
    QCOMPARE(w->txtCliente_TX->text(), u"*"_s);
    QCOMPARE(QApplication::focusWidget(), w->txtCliente_TX);
    w->reload();
    QCOMPARE(listed(w).size(), 16);

    // No box holds a criterion: refused, and the list keeps its rows.
    w->txtCliente_TX->clear();
    w->ckGenericos_TX->setChecked(true);
    w->reload();
    QVERIFY2(shelltest::shownBoxes().contains(u"Por favor, ingrese un criterio de búsqueda"_s),
        qPrintable(shelltest::shownBoxes()));
    QCOMPARE(listed(w).size(), 16);

    // Clearing the filters empties the list again.
    w->clearFilters();
    QVERIFY(listed(w).isEmpty());
    QCOMPARE(w->txtCliente_TX->text(), u"*"_s);
    QVERIFY(!w->ckGenericos_TX->isChecked());
    QVERIFY(w->ckActivos_TX->isChecked());
}

void TstClientsDbList::parameter_data()
{
    QTest::addColumn<QString>("param");
    QTest::addColumn<bool>("yearFilter");
    QTest::addColumn<QString>("patientBox");
    QTest::addColumn<QString>("clientBox");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("patient id alone") << u"12"_s << false << u"12"_s << QString() << u"4/12"_s
                                      << QStringList { u"patient 4/12"_s };
    QTest::newRow("client part") << u"0|25"_s << false << QString() << u"25"_s << u"25/0"_s
                                 << QStringList { u"client 25/0"_s };
    QTest::newRow("patient hidden by the year") << u"12"_s << true << u"12"_s << u"2023"_s
                                                << QString() << QStringList { u"patient 4/12"_s };
    QTest::newRow("missing id") << u"999"_s << false << u"999"_s << QString() << QString()
                                << QStringList {};
    QTest::newRow("no number") << u"x|y"_s << false << QString() << QString() << QString()
                               << QStringList {};
}

void TstClientsDbList::parameter()
{
    QFETCH(QString, param);
    QFETCH(bool, yearFilter);
    QFETCH(QString, patientBox);
    QFETCH(QString, clientBox);
    QFETCH(QString, current);
    QFETCH(QStringList, opened);
    g().bFiltroAnyos = yearFilter;
    platform::Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    CC_F *w = open(param);
    QVERIFY(w);
    QCOMPARE(w->txtPaciente_TX->text(), patientBox);
    if (yearFilter)
        QCOMPARE(w->txtAltaC_TX->text(), clientBox);
    else
        QCOMPARE(w->txtCliente_TX->text(), clientBox);
    if (!current.isEmpty()) {
        QCOMPARE(w->gd->CellText(u"Idc"_s) + u"/"_s + w->gd->CellText(u"Idp"_s), current);
    } else if (yearFilter) {
        QVERIFY(listed(w).isEmpty());
    }
    QCOMPARE(m_opened, opened);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstClientsDbList::deactivation_data()
{
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("active");
    const QString q117 = u"¿Desea dar de baja al cliente y todos sus pacientes?"_s;
    const QString q118 = u"¿Desea dar de baja al paciente?"_s;
    // active: the bActivo of clients 1, 5, 14 and 25, then of patients 101, 102, 105, 106, 107
    // (before: "1011 11011").
    QTest::newRow("client without patients")
        << QString() << u"Idc"_s << u"25"_s << 6 << q117 << u"1010 11011"_s;
    QTest::newRow("active patient")
        << QString() << u"Idp"_s << u"101"_s << 6 << q118 << u"1011 01011"_s;
    QTest::newRow("answered no") << QString() << u"Idp"_s << u"101"_s << 7 << q118
                                 << u"1011 11011"_s;
    QTest::newRow("active patient, inactive client")
        << QString() << u"Idp"_s << u"106"_s << 6 << q118 << u"1011 11001"_s;
    QTest::newRow("inactive patient, active client")
        << QString() << u"Idp"_s << u"105"_s << 6 << q117 << u"1001 11010"_s;
    QTest::newRow("both inactive")
        << u"UPDATE paciente SET bActivo=0 WHERE nIdPaciente=106"_s << u"Idp"_s << u"106"_s << 6
        << u"Operación no permitida."_s << u"1011 11001"_s;
}

void TstClientsDbList::deactivation()
{
    QFETCH(QString, prepare);
    QFETCH(QString, column);
    QFETCH(QString, id);
    QFETCH(int, answer);
    QFETCH(QString, box);
    QFETCH(QString, active);
    if (!prepare.isEmpty())
        m_demo->db.exec(prepare);
    CC_F *w = open();
    QVERIFY(w);
    w->ckActivos_TX->setChecked(false);
    w->reload();
    QVariant col = column;
    QVERIFY(w->gd->FFO_Find(col, id, true, false) > 0);
    QCOMPARE(w->gd->CellText(column), id);
    ui::TestHook::pushAnswer(answer);
    w->ab->click(u"bnDelete"_s);
    QVERIFY2(shelltest::shownBoxes().contains(box), qPrintable(shelltest::shownBoxes()));
    const QString state = m_demo->db
                              .value(u"SELECT CONCAT((SELECT GROUP_CONCAT(bActivo ORDER BY"
                                     u" nIdCliente SEPARATOR '') FROM cliente WHERE nIdCliente"
                                     u" IN (1,5,14,25)), ' ', (SELECT GROUP_CONCAT(bActivo ORDER"
                                     u" BY nIdPaciente SEPARATOR '') FROM paciente WHERE"
                                     u" nIdPaciente IN (101,102,105,106,107)))"_s)
                              .toString();
    QCOMPARE(state, active);
}

void TstClientsDbList::deactivationIsOneUnit()
{
    m_demo->db.exec(u"CREATE TRIGGER clients_test_refuse BEFORE UPDATE ON paciente FOR EACH ROW"
                    u" BEGIN IF NEW.nIdCliente = 14 THEN SIGNAL SQLSTATE '45000' SET"
                    u" MESSAGE_TEXT = 'refused'; END IF; END"_s);
    CC_F *w = open();
    QVERIFY(w);
    QVariant col = u"Idp"_s;
    QVERIFY(w->gd->FFO_Find(col, u"105"_s, true, false) > 0);
    ui::TestHook::pushAnswer(6);
    w->ab->click(u"bnDelete"_s);
    m_demo->db.exec(u"DROP TRIGGER clients_test_refuse"_s);
    QCOMPARE(
        m_demo->db.value(u"SELECT bActivo FROM cliente WHERE nIdCliente=14"_s).toString(), u"1"_s);
    QCOMPARE(
        m_demo->db.value(u"SELECT SUM(bActivo) FROM paciente WHERE nIdCliente=14"_s).toString(),
        u"2"_s);
}

void TstClientsDbList::recipients_data()
{
    QTest::addColumn<bool>("listAtOnce");
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("param");
    QTest::newRow("sms, filtered") << true << QStringList { u"txtCliente_TX=garc"_s } << u"bnSms"_s
                                   << u"1|cliente.nIdCliente IN (1)"_s;
    QTest::newRow("e-mail, filtered with a quote")
        << true << QStringList { u"txtCliente_TX=O'B"_s } << u"bnEmail"_s
        << u"|1|cliente.nIdCliente IN (2)"_s;
    QTest::newRow("sms, a pipe in the filter") << true << QStringList { u"txtCliente_TX=pipe|"_s }
                                               << u"bnSms"_s << u"1|cliente.nIdCliente IN (10)"_s;
    QTest::newRow("sms, unfiltered")
        << true << QStringList { u"ckActivos_TX=0"_s } << u"bnSms"_s << u"1|"_s;
    QTest::newRow("sms, nothing found")
        << true << QStringList { u"txtCliente_TX=zzz"_s } << u"bnSms"_s << u"1|false"_s;
    QTest::newRow("sms, forced empty") << false << QStringList {} << u"bnSms"_s << u"1|false"_s;
}

void TstClientsDbList::recipients()
{
    QFETCH(bool, listAtOnce);
    QFETCH(QStringList, set);
    QFETCH(QString, tool);
    QFETCH(QString, param);
    g().bListarAlInicio = listAtOnce;
    CC_F *w = open();
    QVERIFY(w);
    if (listAtOnce) {
        setFilters(w, set);
        w->reload();
    }
    // The handler itself: the tool is disabled while the registry has no window for its key.
    w->ab_ToolClick(tool);
    QCOMPARE(g().sModuleParam, param);
}

void TstClientsDbList::readOnlyRefusesChanges()
{
    CC_F *w = open();
    QVERIFY(w);
    w->frm()->nUserPermission = OvControls::up_readonly;
    QVariant col = u"Idc"_s;
    QVERIFY(w->gd->FFO_Find(col, u"25"_s, true, false) > 0);
    const QString noRight = u"No tiene permiso para realizar esta operación."_s;
    for (const QString &tool : { u"bnDelete"_s, u"bnClientNew"_s, u"bnPetNew"_s }) {
        ui::TestHook::clear();
        w->ab->click(tool);
        QVERIFY2(shelltest::shownBoxes().contains(noRight), qPrintable(tool));
    }
    QCOMPARE(
        m_demo->db.value(u"SELECT bActivo FROM cliente WHERE nIdCliente=25"_s).toString(), u"1"_s);
    QVERIFY(m_opened.isEmpty());
    // Looking is allowed.
    ui::TestHook::clear();
    w->ab->click(u"bnClient"_s);
    QCOMPARE(m_opened, QStringList { u"client 25/0"_s });
}

void TstClientsDbList::typingLoadsOnce()
{
    g().bBusquedaDinamica = true;
    CC_F *w = open();
    QVERIFY(w);
    int loads = 0;
    connect(w->gd, &OvControls::Ov_C_Grid::evtBuildSQL, this,
        [&loads](QString &, QString &, QVariantList &) { ++loads; });
    for (const QString &typed : { u"g"_s, u"ga"_s, u"gar"_s })
        w->txtCliente_TX->setText(typed);
    QCOMPARE(loads, 0);
    QVERIFY(w->bFilterChanged);
    settle();
    QCOMPARE(loads, 1);
    QCOMPARE(listed(w), (QStringList { u"1/101"_s, u"1/102"_s }));
    // A load in between serves the changes waiting.
    w->txtCliente_TX->setText(u"sin"_s);
    w->reload();
    settle();
    QCOMPARE(loads, 2);
    QCOMPARE(listed(w), QStringList { u"25/0"_s });
}

void TstClientsDbList::killedConnectionKeepsTheList()
{
    g().bBusquedaDinamica = true;
    CC_F *w = open();
    QVERIFY(w);
    const QStringList before = listed(w);
    platform::ado::Recordset rs;
    QVERIFY(Kivora::AA_M::oAdo().GetRs(u"SELECT CONNECTION_ID()"_s, QVariantList {}, rs));
    const QString id = rs.Fields(0).Value().toString();
    rs.Close();
    m_demo->db.exec(u"KILL "_s + id);
    // The letter typed loads through the queued call.
    w->txtCliente_TX->setFocus();
    QTest::keyClick(w->txtCliente_TX, Qt::Key_G);
    settle();
    const QString log
        = QString::fromLatin1(testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)));
    QVERIFY2(log.contains(u"Proced: CC_F::reload\r\n"_s), qPrintable(log));
    QVERIFY2(log.contains(u"Error: -2147467259 \r\n2006 [08S01] "_s)
            || log.contains(u"Error: -2147467259 \r\n2013 [08S01] "_s),
        qPrintable(log));
    QVERIFY(shelltest::shownBoxes().contains(u"No se puede conectar a la base de datos."_s));
    // The window stays, with what it listed, and nothing ended the program.
    QCOMPARE(shelltest::loadedForm<CC_F>(), w);
    QCOMPARE(w->txtCliente_TX->text(), u"g"_s);
    QCOMPARE(listed(w), before);
    QVERIFY(shelltest::ends().isEmpty());
}

void TstClientsDbList::enterOnOneRecord()
{
    CC_F *w = open();
    QVERIFY(w);
    w->txtCliente_TX->setFocus();
    w->txtCliente_TX->setText(u"sin"_s);
    QTest::keyClick(w->txtCliente_TX, Qt::Key_Return);
    QCOMPARE(listed(w), QStringList { u"25/0"_s });
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!w->bFilterChanged);
    // The one record listed: Enter again opens it.
    QTest::keyClick(w->txtCliente_TX, Qt::Key_Return);
    QCOMPARE(m_opened, QStringList { u"client 25/0"_s });
    // Enter elsewhere only reloads.
    m_opened.clear();
    w->txtPoblacion_TX->setFocus();
    w->txtPoblacion_TX->setText(u"lugo"_s);
    w->txtCliente_TX->clear();
    QTest::keyClick(w->txtPoblacion_TX, Qt::Key_Return);
    QCOMPARE(listed(w), (QStringList { u"2/103"_s, u"3/110"_s }));
    QVERIFY(m_opened.isEmpty());
}

void TstClientsDbList::otherRecordAfterChild()
{
    CC_F *w = open();
    QVERIFY(w);
    QVariant col = u"Idp"_s;
    QVERIFY(w->gd->FFO_Find(col, u"103"_s, true, false) > 0);
    w->frm()->Raise_evtAfterChild(false, u"SeePatient"_s);
    w->frm()->Raise_evtAfterChild(false, u"SeeClient"_s);
    w->frm()->Raise_evtAfterChild(true, u"SeeClient"_s);
    QCOMPARE(m_opened, (QStringList { u"patient 2/103"_s, u"client 2/103"_s }));
}

void TstClientsDbList::doubleClickByTitle()
{
    CC_F *w = open();
    QVERIFY(w);
    w->txtCliente_TX->setText(u"O'Br"_s);
    w->reload();
    QCOMPARE(listed(w), QStringList { u"2/103"_s });
    auto doubleClick = [w](const QString &title) {
        for (int c = 0; c < w->gd->Cols(); ++c) {
            if (w->gd->CellText(c, 0) != title)
                continue;
            int x = 0;
            for (int before = 0; before < c; ++before)
                x += w->grid->colWidth(before);
            const int height = w->grid->cellHeight();
            const QPoint at(platform::twips::px(x + w->grid->colWidth(c) / 2),
                platform::twips::px(height + height / 2));
            QTest::mouseClick(w->grid, Qt::LeftButton, {}, at);
            QTest::mouseDClick(w->grid, Qt::LeftButton, {}, at);
            QTest::mouseRelease(w->grid, Qt::LeftButton, {}, at);
            return true;
        }
        return false;
    };
    QVERIFY(doubleClick(u"Especie"_s));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(doubleClick(u"Cliente"_s));
    QVERIFY(doubleClick(u"Paciente"_s));
    QCOMPARE(m_opened, (QStringList { u"client 2/103"_s, u"patient 2/103"_s }));
    w->frm()->nUserPermission = OvControls::up_readonly;
    m_opened.clear();
    QVERIFY(doubleClick(u"Cliente"_s));
    QVERIFY(m_opened.isEmpty());
    QVERIFY(shelltest::shownBoxes().contains(u"No tiene permiso para realizar esta operación."_s));
}

void TstClientsDbList::printsTheList()
{
    CC_F *w = open();
    QVERIFY(w);
    w->txtPoblacion_TX->setText(u"lugo"_s);
    w->reload();
    w->ab->click(u"bnList"_s);
    settle();
    QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
    QCOMPARE(Kivora::XX_F_Viewer::vp().PageCount(), 1);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstClientsDbList)
#include "tst_clients_db_list.moc"
