// The vaccinations list on a small fixture: the picker host, what each filter lists, the
// refused load, the read-only right on every path, the confirmed delete, the reminder
// hand-off with the id the dialog stored, and the billing lines.
#include "shell_fixture.h"
#include "test_helpers.h"
#include "vaccinations_fixture.h"

#include "AA_F.h"
#include "AA_M.h"
#include "RE_F_Recordatorio.h"
#include "VC_F.h"
#include "VC_F_Detalle.h"
#include "XX_F_Selector.h"
#include "XX_F_Viewer.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/os/Clock.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::VC_F;
using Kivora::AA_M::g;
using platform::Currency;
namespace ui = platform::ui;
using vaccinationstest::activated;
using vaccinationstest::settle;

namespace {

const QString kNoRight = u"No tiene permiso para realizar esta operación."_s;

// The listed vaccination ids, in the list's order.
QStringList listed(VC_F *w)
{
    QStringList rows;
    platform::ado::Recordset *rs = w->gd() ? w->gd()->pRecordset() : nullptr;
    if (!rs || rs->State() == 0 || rs->RecordCount() <= 0)
        return rows;
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        rs->setAbsolutePosition(r);
        rows << QString::number(rs->Fields(0).Value().toLongLong());
    }
    return rows;
}

bool select(VC_F *w, qint32 id)
{
    QVariant col = u"Id"_s;
    return w->gd()->FFO_Find(col, QString::number(id), true, false) > 0;
}

// Sets the list's client and patient as a pick would, and loads.
void filter(VC_F *w, const QString &client, const QString &patient)
{
    w->lblIdCliente()->setText(client);
    w->txtNombreCliente_XX()->setText(client.isEmpty() ? QString() : u"c"_s + client);
    w->lblIdPaciente()->setText(patient);
    w->txtNombrePaciente_XX()->setText(patient.isEmpty() ? QString() : u"p"_s + patient);
    w->gd()->SendData_Db_To_Grid();
}

// Picks the picker's only row for a search text.
bool pickOnly(const QString &search)
{
    auto *p = activated<Kivora::XX_F_Selector>();
    if (!p)
        return false;
    p->txtBusqueda_TX->setText(search);
    p->listLoad();
    if (!p->gd() || p->gd()->RecordsQy() != 1)
        return false;
    p->grid->setRow(1);
    p->itemChoose();
    settle();
    return true;
}

} // namespace

class TstVaccinationsDbList final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pickerHost();
    void pendingInsertResumes();
    void conditions_data();
    void conditions();
    void refusedWithoutCriterion();
    void openedForPatient();
    void readOnlyRights();
    void deleteAsks();
    void reminderLinksTheStoredId();
    void reminderWithoutNextDate();
    void reminderRefusals();
    void billingAmounts_data();
    void billingAmounts();
    void billingWritesOneLinePerTool();
    void billingTakesTheRowsPatient();
    void billingRefusals();
    void billingFailureWritesNothing();
    void printsTheList();

private:
    VC_F *open(const QString &param = {}, qint16 right = 2);
    QString value(const QString &sql) { return m_demo->db.value(sql).toString(); }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    QStringList m_modules;
};

void TstVaccinationsDbList::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstVaccinationsDbList::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstVaccinationsDbList::init()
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
    g().bListarAlInicio = true;
    g().bFiltroFechas = false;
    g().bCreacionSeDesdeCn = false;
    platform::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 5)));
    Kivora::AA_M::mainWindow().showMain();
    Kivora::XX_M_Module::registerWindow(u"vacunacion"_s, [] { return new VC_F(); });
    // The billing documents are other modules: a stand-in records what would open.
    m_modules.clear();
    for (const QString &key : { u"albaran"_s, u"factura"_s }) {
        Kivora::XX_M_Module::registerWindow(key, [this, key]() -> platform::Form * {
            m_modules << key + u" "_s + g().sModuleParam;
            return nullptr;
        });
    }
    ui::TestHook::clear();
}

void TstVaccinationsDbList::cleanup()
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

VC_F *TstVaccinationsDbList::open(const QString &param, qint16 right)
{
    g().sModuleParam = param;
    Kivora::XX_M_Module::shellMod_Launch(u"vacunacion"_s, right);
    return activated<VC_F>();
}

void TstVaccinationsDbList::pickerHost()
{
    VC_F *w = open();
    QVERIFY(w);
    QCOMPARE(listed(w), (QStringList { u"1004"_s, u"1003"_s, u"1002"_s, u"1001"_s }));
    w->txtDesde_LD->setText(u"01/01/2024"_s);
    w->txtHasta_LD->setText(u"31/01/2024"_s);
    // A client pick fills the four controls, empties the dates and reloads.
    w->cmdClientePaciente_Click(0);
    QVERIFY(pickOnly(u"o"_s));
    QCOMPARE(w->lblIdCliente()->text(), u"2"_s);
    // The name box writes an apostrophe as the grave accent, as every text box does.
    QCOMPARE(w->txtNombreCliente_XX()->text(), u"O`Brien, Pat"_s);
    QCOMPARE(w->lblIdPaciente()->text(), u"103"_s);
    QCOMPARE(w->txtNombrePaciente_XX()->text(), u"Misi"_s);
    QVERIFY(w->txtDesde_LD->text().isEmpty() && w->txtHasta_LD->text().isEmpty());
    QCOMPARE(listed(w), QStringList { u"1003"_s });

    // Delete in a name box clears all four and reloads.
    QTest::keyClick(w->txtNombrePaciente_XX(), Qt::Key_Delete);
    settle();
    QVERIFY(w->lblIdCliente()->text().isEmpty() && w->lblIdPaciente()->text().isEmpty());
    QVERIFY(w->txtNombreCliente_XX()->text().isEmpty());
    QVERIFY(w->txtNombrePaciente_XX()->text().isEmpty());
    QCOMPARE(listed(w).size(), 4);

    // The clear button, in a branch that does not list at once, leaves the list empty.
    g().bListarAlInicio = false;
    filter(w, u"1"_s, QString());
    QCOMPARE(listed(w).size(), 3);
    w->cmdClientePaciente_Click(2);
    QVERIFY(w->lblIdCliente()->text().isEmpty());
    QVERIFY(listed(w).isEmpty());
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstVaccinationsDbList::pendingInsertResumes()
{
    VC_F *w = open();
    QVERIFY(w);
    w->gd()->DoAction(OvControls::ga_add);
    QVERIFY(w->bPendingInsert);
    QVERIFY(!vaccinationstest::isLoaded<Kivora::VC_F_Detalle>());
    QVERIFY(pickOnly(u"lun"_s));
    QVERIFY(!w->bPendingInsert);
    QCOMPARE(listed(w), QStringList { u"1002"_s });
    auto *record = activated<Kivora::VC_F_Detalle>();
    QVERIFY(record);
    QCOMPARE(record->lblIdPaciente->text(), u"102"_s);
    QVERIFY(record->lblnId->text().isEmpty() || record->lblnId->text() == u"0"_s);
    QVERIFY(record->cmdOK->isEnabled());
}

void TstVaccinationsDbList::conditions_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("patient");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("rows");
    auto row = [](const char *name, const QString &c, const QString &p, const QString &f,
                   const QString &t,
                   const QStringList &rows) { QTest::newRow(name) << c << p << f << t << rows; };
    const QString none;
    row("client spans its patients", u"1"_s, none, none, none, { u"1004"_s, u"1002"_s, u"1001"_s });
    row("patient", none, u"101"_s, none, none, { u"1004"_s, u"1001"_s });
    row("client and patient", u"1"_s, u"102"_s, none, none, { u"1002"_s });
    row("both dates", none, none, u"01/01/2024"_s, u"29/02/2024"_s, { u"1002"_s, u"1001"_s });
    row("range bounds included", none, none, u"15/01/2024"_s, u"10/02/2024"_s,
        { u"1002"_s, u"1001"_s });
    row("one date is no range", u"1"_s, none, u"01/01/2024"_s, none,
        { u"1004"_s, u"1002"_s, u"1001"_s });
    row("a box holding no date is empty", u"1"_s, none, u"99/99/2024"_s, u"31/12/2024"_s,
        { u"1004"_s, u"1002"_s, u"1001"_s });
    row("client and dates", u"1"_s, none, u"01/12/2023"_s, u"31/12/2023"_s, { u"1004"_s });
}

void TstVaccinationsDbList::conditions()
{
    QFETCH(QString, client);
    QFETCH(QString, patient);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, rows);
    VC_F *w = open();
    QVERIFY(w);
    w->txtDesde_LD->setText(from);
    w->txtHasta_LD->setText(to);
    filter(w, client, patient);
    QCOMPARE(listed(w), rows);
    // Ids and dates reach the statement as bound values.
    const QString where = w->sSQL_Last.mid(w->sSQL_Last.indexOf(u" WHERE "_s));
    for (const QString &typed : { client, patient })
        QVERIFY2(typed.isEmpty() || !where.contains(typed), qPrintable(where));
    QVERIFY2(!where.contains(u"2024"_s) && !where.contains(u"2023"_s), qPrintable(where));
    QCOMPARE(shelltest::shownBoxes(), QString());
}

void TstVaccinationsDbList::refusedWithoutCriterion()
{
    g().bListarAlInicio = false;
    VC_F *w = open();
    QVERIFY(w);
    // The titles over no rows, and no box for it.
    QVERIFY(listed(w).isEmpty());
    QCOMPARE(w->gd()->CellText(u"Siguiente"_s, 0), u"Siguiente"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
    const QString refusal = u"Por favor, ingrese un criterio de búsqueda"_s;
    w->ab->click(u"bnRefresh"_s);
    QVERIFY2(shelltest::shownBoxes().contains(refusal), qPrintable(shelltest::shownBoxes()));
    QVERIFY(listed(w).isEmpty());
    ui::TestHook::clear();
    w->txtDesde_LD->setText(u"01/01/2024"_s);
    w->ab->click(u"bnRefresh"_s);
    QVERIFY(shelltest::shownBoxes().contains(refusal));
    QVERIFY(listed(w).isEmpty());
    ui::TestHook::clear();
    w->txtHasta_LD->setText(u"31/03/2024"_s);
    w->ab->click(u"bnRefresh"_s);
    QCOMPARE(shelltest::shownBoxes(), QString());
    QCOMPARE(listed(w), (QStringList { u"1003"_s, u"1002"_s, u"1001"_s }));
    // The date toggle empties the range and shows the titles again.
    w->cmdEntreFechas_Click();
    QVERIFY(w->txtDesde_LD->text().isEmpty());
    QVERIFY(listed(w).isEmpty());
    w->cmdEntreFechas_Click();
    QCOMPARE(w->txtDesde_LD->text(), u"15/02/2024"_s);
    QCOMPARE(w->txtHasta_LD->text(), u"15/03/2024"_s);
}

void TstVaccinationsDbList::openedForPatient()
{
    g().bListarAlInicio = false;
    g().bFiltroFechas = true;
    VC_F *w = open(u"101"_s);
    QVERIFY(w);
    QCOMPARE(w->lblIdPaciente()->text(), u"101"_s);
    QCOMPARE(w->txtNombrePaciente_XX()->text(), u"Toby"_s);
    QCOMPARE(w->lblIdCliente()->text(), u"1"_s);
    QCOMPARE(w->txtNombreCliente_XX()->text(), u"García, Ana"_s);
    // For a patient the month's range is not set, and the list waits for a refresh.
    QVERIFY(w->txtDesde_LD->text().isEmpty());
    QVERIFY(listed(w).isEmpty());
    w->ab->click(u"bnRefresh"_s);
    QCOMPARE(listed(w), (QStringList { u"1004"_s, u"1001"_s }));
}

void TstVaccinationsDbList::readOnlyRights()
{
    VC_F *w = open({}, 1);
    QVERIFY(w);
    QVERIFY(w->readOnly());
    QVERIFY(select(w, 1002));
    for (const QString &tool : { u"bnNew"_s, u"bnEdit"_s, u"bnDelete"_s }) {
        ui::TestHook::clear();
        w->ab->click(tool);
        QVERIFY2(shelltest::shownBoxes().contains(kNoRight), qPrintable(tool));
    }
    // The grid's own keys and a double click are refused the same way.
    ui::TestHook::clear();
    w->grid->setFocus();
    QTest::keyClick(w->grid, Qt::Key_Delete);
    settle();
    QVERIFY(shelltest::shownBoxes().contains(kNoRight));
    ui::TestHook::clear();
    const int height = w->grid->cellHeight();
    const QPoint at(
        platform::twips::px(w->grid->colWidth(0) + 20), platform::twips::px(height + height / 2));
    QTest::mouseClick(w->grid, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->grid, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w->grid, Qt::LeftButton, {}, at);
    settle();
    QVERIFY(shelltest::shownBoxes().contains(kNoRight));
    QVERIFY(!vaccinationstest::isLoaded<Kivora::VC_F_Detalle>());
    QCOMPARE(value(u"SELECT COUNT(*) FROM vacunacion"_s), u"4"_s);

    // Looking is allowed: the record opens with nothing to change.
    ui::TestHook::clear();
    QVERIFY(select(w, 1001));
    w->ab->click(u"bnConsult"_s);
    auto *record = activated<Kivora::VC_F_Detalle>();
    QVERIFY(record);
    QCOMPARE(record->txtSerie_TX->text(), u"L-1"_s);
    QVERIFY(!record->cmdOK->isEnabled());
    QVERIFY(!record->cboProductoServicio_SN->isEnabled());
    QVERIFY(!record->txtFechaVacunado_LD->isEnabled());
    QCOMPARE(shelltest::shownBoxes(), QString());
    // A read-only user's list of one patient is greyed.
    filter(w, u"1"_s, u"101"_s);
    QVERIFY(!w->gd()->Enabled());
}

void TstVaccinationsDbList::deleteAsks()
{
    m_demo->db.exec(u"UPDATE vacunacion SET nIdRecordatorio=5, nIdAlbaranItem=6"
                    u" WHERE nIdVacunacion=1002"_s);
    m_demo->db.exec(u"INSERT INTO recordatorio (nIdRecordatorio, sRecordatorio) VALUES (5, 'x')"_s);
    m_demo->db.exec(u"INSERT INTO albaranitem (nIdAlbaranItem, nIdPaciente) VALUES (6, 102)"_s);
    VC_F *w = open();
    QVERIFY(w);
    QVERIFY(select(w, 1002));
    ui::TestHook::pushAnswer(ui::vbNo);
    w->ab->click(u"bnDelete"_s);
    QVERIFY(shelltest::shownBoxes().contains(u"¿Está seguro de eliminar este registro?"_s));
    QCOMPARE(listed(w).size(), 4);
    QVERIFY(select(w, 1002));
    ui::TestHook::pushAnswer(ui::vbYes);
    QTest::keyClick(w->grid, Qt::Key_Delete);
    settle();
    QCOMPARE(listed(w), (QStringList { u"1004"_s, u"1003"_s, u"1001"_s }));
    QCOMPARE(value(u"SELECT GROUP_CONCAT(nIdVacunacion ORDER BY nIdVacunacion) FROM vacunacion"_s),
        u"1001,1003,1004"_s);
    // The reminder and the line are documents of their own.
    QCOMPARE(value(u"SELECT COUNT(*) FROM recordatorio"_s), u"1"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM albaranitem"_s), u"1"_s);
}

void TstVaccinationsDbList::reminderLinksTheStoredId()
{
    VC_F *w = open();
    QVERIFY(w);
    QVERIFY(select(w, 1001));
    w->ab->click(u"bnReminder"_s);
    auto *dlg = activated<Kivora::RE_F_Recordatorio>();
    QVERIFY(dlg);
    QCOMPARE(dlg->txtRecordatorio_TX->toPlainText(), u"Rabia (Toby - García, Ana)"_s);
    QCOMPARE(dlg->txtFecha_LD->text(), u"14/01/2025"_s);
    QCOMPARE(dlg->txtHora_HR->text(), u"10:00"_s);
    QCOMPARE(dlg->txtEMail_HM->text(), QString());
    QCOMPARE(dlg->lblIdCliente->text(), u"1"_s);
    QCOMPARE(dlg->lblIdPaciente->text(), u"101"_s);
    QCOMPARE(dlg->txtNombrePaciente_XX->text(), u"Toby"_s);
    QCOMPARE(dlg->txtNombreCliente_XX->text(), u"García, Ana"_s);
    // Another workstation stores a reminder meanwhile, with a higher id.
    m_demo->db.exec(u"INSERT INTO recordatorio (nIdRecordatorio, sRecordatorio, nIdUsuario)"
                    u" VALUES (90000, 'otro', 9)"_s);
    dlg->cmdOK_Click();
    settle();
    const QString stored = value(u"SELECT nIdRecordatorio FROM recordatorio WHERE nIdUsuario=3"_s);
    QVERIFY(stored.toInt() > 0 && stored != u"90000"_s);
    QCOMPARE(value(u"SELECT nIdRecordatorio FROM vacunacion WHERE nIdVacunacion=1001"_s), stored);
    QCOMPARE(value(u"SELECT CONCAT(dAviso, ' ', hAviso, ' ', bAvisado) FROM recordatorio"
                   u" WHERE nIdRecordatorio="_s
                 + stored),
        u"20250114 1000 0"_s);
    // A second reminder for it is refused.
    w->ab->click(u"bnReminder"_s);
    QVERIFY(shelltest::shownBoxes().contains(u"Este recordatorio ya ha sido incluído."_s));
    QVERIFY(!vaccinationstest::isLoaded<Kivora::RE_F_Recordatorio>());
}

void TstVaccinationsDbList::reminderWithoutNextDate()
{
    VC_F *w = open();
    QVERIFY(w);
    QVERIFY(select(w, 1002));
    w->ab->click(u"bnReminder"_s);
    auto *dlg = activated<Kivora::RE_F_Recordatorio>();
    QVERIFY(dlg);
    QCOMPARE(dlg->txtFecha_LD->text(), QString());
    QCOMPARE(dlg->txtHora_HR->text(), u"10:00"_s);
    // Nothing is stored without a day, and so nothing is linked.
    dlg->cmdOK_Click();
    settle();
    QCOMPARE(value(u"SELECT COUNT(*) FROM recordatorio"_s), u"0"_s);
    QCOMPARE(value(u"SELECT nIdRecordatorio FROM vacunacion WHERE nIdVacunacion=1002"_s), u"0"_s);

    // An empty text stores and links nothing either, whatever MAX says.
    m_demo->db.exec(u"INSERT INTO recordatorio (nIdRecordatorio, sRecordatorio) VALUES (7, 'x')"_s);
    QVERIFY(select(w, 1003));
    w->ab->click(u"bnReminder"_s);
    dlg = activated<Kivora::RE_F_Recordatorio>();
    QVERIFY(dlg);
    dlg->txtRecordatorio_TX->clear();
    dlg->cmdOK_Click();
    settle();
    QCOMPARE(value(u"SELECT COUNT(*) FROM recordatorio"_s), u"1"_s);
    QCOMPARE(value(u"SELECT nIdRecordatorio FROM vacunacion WHERE nIdVacunacion=1003"_s), u"0"_s);
}

void TstVaccinationsDbList::reminderRefusals()
{
    VC_F *w = open();
    QVERIFY(w);
    filter(w, u"2"_s, u"102"_s); // no such pair: an empty list
    QVERIFY(listed(w).isEmpty());
    w->ab->click(u"bnReminder"_s);
    QVERIFY(shelltest::shownBoxes().contains(u"Debe seleccionar un ítem previamente!"_s));
    QVERIFY(!vaccinationstest::isLoaded<Kivora::RE_F_Recordatorio>());
}

void TstVaccinationsDbList::billingAmounts_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QStringList>("figures"); // discount, base, tax, total
    QTest::newRow("the documents' rule") << u"100"_s << u"21"_s << u"10"_s
                                         << QStringList { u"10"_s, u"90"_s, u"18.9"_s, u"108.9"_s };
    QTest::newRow("nothing") << u"0"_s << u"0"_s << u"0"_s
                             << QStringList { u"0"_s, u"0"_s, u"0"_s, u"0"_s };
    QTest::newRow("four decimals, half to even")
        << u"33.3333"_s << u"21"_s << u"7.5"_s
        << QStringList { u"2.5"_s, u"30.8333"_s, u"6.475"_s, u"37.3083"_s };
    QTest::newRow("no discount") << u"0.0005"_s << u"10"_s << u"0"_s
                                 << QStringList { u"0"_s, u"0.0005"_s, u"0"_s, u"0.0005"_s };
}

void TstVaccinationsDbList::billingAmounts()
{
    QFETCH(QString, price);
    QFETCH(QString, tax);
    QFETCH(QString, discount);
    QFETCH(QStringList, figures);
    auto money = [](const QString &t) { return Currency::fromText(t, u'.'); };
    const VC_F::BillingLine line = VC_F::billingLine(money(price), money(tax), money(discount));
    QCOMPARE(line.nPvp, money(price));
    QCOMPARE((QStringList { line.nDescuento.toString(), line.nBaseImp.toString(),
                 line.nImpuestos.toString(), line.nTotal.toString() }),
        figures);
    // The lines add up as the documents add them.
    QCOMPARE(line.nBaseImp + line.nImpuestos, line.nTotal);
}

void TstVaccinationsDbList::billingWritesOneLinePerTool()
{
    VC_F *w = open();
    QVERIFY(w);
    filter(w, u"1"_s, QString());
    QVERIFY(select(w, 1001));
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnInvoice"_s);
    QVERIFY(shelltest::shownBoxes().contains(u"¿Desea preparar la vacuna elegida?"_s));
    const QString line = value(u"SELECT nIdAlbaranItem FROM albaranitem"_s);
    QVERIFY(line.toInt() > 0);
    QCOMPARE(value(u"SELECT nIdAlbaranItem FROM vacunacion WHERE nIdVacunacion=1001"_s), line);
    QCOMPARE(value(u"SELECT CONCAT_WS('|', nIdCliente, nIdPaciente, nIdProductoServicio,"
                   u" sConclusion, nUnidades, nPvp, nBaseImp, nPorcIpto, nImpuestos,"
                   u" nPorcDescuento, nDescuento, nTotal, IFNULL(nIdAlbaran, 'null'))"
                   u" FROM albaranitem"_s),
        u"1|101|201||1|100|90|21|18.9|10|10|108.9|null"_s);
    QCOMPARE(m_modules, QStringList { u"albaran 101|1|7"_s });

    // A second use asks again, writes no second line and opens the module again.
    QVERIFY(select(w, 1001));
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnInvoice"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM albaranitem"_s), u"1"_s);
    QCOMPARE(m_modules.size(), 2);

    // The invoice tool writes its own line; the delivery-note link does not stop it.
    QVERIFY(select(w, 1001));
    ui::TestHook::pushAnswer(ui::vbYes);
    w->ab->click(u"bnReceipt"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM facturaitem"_s), u"1"_s);
    QCOMPARE(value(u"SELECT nIdFacturaItem FROM vacunacion WHERE nIdVacunacion=1001"_s),
        value(u"SELECT nIdFacturaItem FROM facturaitem"_s));
    QCOMPARE(m_modules.last(), u"factura 101|1|7"_s);

    // No: nothing is written, the module opens for the row.
    QVERIFY(select(w, 1002));
    ui::TestHook::pushAnswer(ui::vbNo);
    w->ab->click(u"bnReceipt"_s);
    QCOMPARE(value(u"SELECT COUNT(*) FROM facturaitem"_s), u"1"_s);
    QCOMPARE(m_modules.last(), u"factura 102|1|7"_s);
}

void TstVaccinationsDbList::billingTakesTheRowsPatient()
{
    // A user without an employee.
    m_demo->db.exec(u"DELETE FROM empleado"_s);
    VC_F *w = open();
    QVERIFY(w);
    filter(w, u"1"_s, QString());
    QVERIFY(select(w, 1002));
    ui::TestHook::pushAnswer(ui::vbYes);
    w->doInvoice();
    // The product without prices bills 0.
    QCOMPARE(value(u"SELECT CONCAT_WS('|', nIdCliente, nIdPaciente, nPvp, nBaseImp, nPorcIpto,"
                   u" nImpuestos, nDescuento, nTotal) FROM albaranitem"_s),
        u"1|102|0|0|0|0|0|0"_s);
    QCOMPARE(m_modules, QStringList { u"albaran 102|1|0"_s });
}

void TstVaccinationsDbList::billingRefusals()
{
    VC_F *w = open();
    QVERIFY(w);
    // An already invoiced vaccination.
    filter(w, u"1"_s, QString());
    QVERIFY(select(w, 1004));
    w->doInvoice();
    QVERIFY(
        shelltest::shownBoxes().contains(u"Esta vacuna ya ha sido integrada en facturación."_s));
    // No client chosen: the patient picker, and nothing more.
    ui::TestHook::clear();
    filter(w, QString(), QString());
    QVERIFY(select(w, 1001));
    w->doReceipt();
    QVERIFY(activated<Kivora::XX_F_Selector>());
    QCOMPARE(shelltest::shownBoxes(), QString());
    shelltest::closeChildWindows();
    settle();
    // An empty list.
    w = open();
    QVERIFY(w);
    filter(w, u"2"_s, u"102"_s);
    w->doInvoice();
    QVERIFY(shelltest::shownBoxes().contains(u"Debe seleccionar un ítem previamente!"_s));
    // A read-only user may open the modules but writes nothing.
    shelltest::closeChildWindows();
    settle();
    ui::TestHook::clear();
    w = open({}, 1);
    QVERIFY(w);
    filter(w, u"1"_s, QString());
    w->gd()->setEnabled(true);
    QVERIFY(select(w, 1001));
    ui::TestHook::pushAnswer(ui::vbNo);
    w->doInvoice();
    QCOMPARE(m_modules, QStringList { u"albaran 101|1|7"_s });
    ui::TestHook::pushAnswer(ui::vbYes);
    w->doInvoice();
    QVERIFY(shelltest::shownBoxes().contains(kNoRight));
    QCOMPARE(value(u"SELECT COUNT(*) FROM albaranitem"_s), u"0"_s);
    QCOMPARE(m_modules.size(), 1);
}

void TstVaccinationsDbList::billingFailureWritesNothing()
{
    // The vaccination's link fails after its line was written.
    m_demo->db.exec(u"CREATE TRIGGER kvt_fail_vacunacion BEFORE UPDATE ON vacunacion FOR EACH ROW"
                    u" SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'link refused'"_s);
    VC_F *w = open();
    QVERIFY(w);
    filter(w, u"1"_s, QString());
    QVERIFY(select(w, 1001));
    ui::TestHook::pushAnswer(ui::vbYes);
    w->doInvoice();
    QCOMPARE(value(u"SELECT COUNT(*) FROM albaranitem"_s), u"0"_s);
    QCOMPARE(value(u"SELECT nIdAlbaranItem FROM vacunacion WHERE nIdVacunacion=1001"_s), u"0"_s);
    QVERIFY(m_modules.isEmpty());
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    // Reported in the log with the server's words, and the program goes on.
    QVERIFY2(log.contains("Proced: VC_F::doInvoice") && log.contains("1644 [45000] link refused"),
        log.constData());
    QVERIFY2(!shelltest::shownBoxes().contains(u"No se puede conectar"_s),
        qPrintable(shelltest::shownBoxes()));
    m_demo->db.exec(u"DROP TRIGGER kvt_fail_vacunacion"_s);
}

void TstVaccinationsDbList::printsTheList()
{
    VC_F *w = open();
    QVERIFY(w);
    filter(w, u"1"_s, QString());
    w->ab->click(u"bnList"_s);
    settle();
    QVERIFY(Kivora::XX_F_Viewer::isLoadedNow());
    QCOMPARE(Kivora::XX_F_Viewer::vp().PageCount(), 1);
    QCOMPARE(shelltest::shownBoxes(), QString());
}

QTEST_MAIN(TstVaccinationsDbList)
#include "tst_vaccinations_db_list.moc"
