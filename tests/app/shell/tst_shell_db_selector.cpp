// The pick-list window and the client and patient pickers on a small fixture (the restored
// demo's rows replaced), opened from a list window of the test's own, as the vaccinations
// list opens them: what a pick writes, the keys, the first search text, the branch flags.
#include "selector_fixture.h"
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_F.h"
#include "AA_M.h"
#include "XX_F_Selector.h"
#include "XX_M_Selector.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "objects/database/Ov_C_Ado.h"
#include "objects/database/SqlWhere.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/FlexGrid.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Keys.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::XX_F_Selector;
using Kivora::AA_M::g;
namespace Sel = Kivora::XX_M_Selector;
namespace ui = platform::ui;

using shelltest::settle;

namespace {

// A list of patients narrowed by the chosen client, as a list window with the two name boxes
// and the two id labels builds it.
class ListWindow final : public platform::Form, public Kivora::ClientPatientFilterHost
{
public:
    ListWindow()
    {
        setObjectName(u"VC_F_Prueba"_s);
        setCaption(u"Lista"_s);
        setMDIChild(true);
        m_idCliente = new QLabel(this);
        m_idCliente->setObjectName(u"lblIdCliente"_s);
        m_idPaciente = new QLabel(this);
        m_idPaciente->setObjectName(u"lblIdPaciente"_s);
        m_cliente = new QLineEdit(this);
        m_cliente->setObjectName(u"txtNombreCliente_XX"_s);
        m_paciente = new QLineEdit(this);
        m_paciente->setObjectName(u"txtNombrePaciente_XX"_s);
        m_grid = new platform::FlexGrid(this);
        m_grid->setObjectName(u"gdList"_s);
        m_grid->setGeometry(10, 60, 500, 300);
        for (auto [box, mode] : { std::pair { m_cliente, 0 }, std::pair { m_paciente, 1 } }) {
            auto *keys = new platform::keys::KeyPreview(box);
            QObject::connect(keys, &platform::keys::KeyPreview::keyDown, this,
                [this, mode](int &code, int &shift) { Sel::selKey(*this, mode, code, shift); });
        }
        m_frm = new OvControls::Frm(this);
        QObject::connect(m_frm, &OvControls::Frm::evtAfterChild, this,
            [this](QString &param, bool &) { afterChild << param; });
    }
    ~ListWindow() override { delete m_gd; }

    QLabel *lblIdCliente() const override { return m_idCliente; }
    QLineEdit *txtNombreCliente_XX() const override { return m_cliente; }
    QLabel *lblIdPaciente() const override { return m_idPaciente; }
    QLineEdit *txtNombrePaciente_XX() const override { return m_paciente; }
    OvControls::Frm *frm() const override { return m_frm; }
    OvControls::Ov_C_Grid *gd() const override { return m_gd; }
    void forceEmptyList() override
    {
        m_empty = true;
        m_gd->SendData_Db_To_Grid_Direct();
    }

    QStringList afterChild;
    int loads = 0;
    QString lastSql;

protected:
    void Form_Load() override
    {
        m_gd = new OvControls::Ov_C_Grid();
        m_gd->Setup(m_grid, false);
        m_gd->setColsCtlType(u"nt"_s);
        m_gd->setColsWidthPercent(u"0,100"_s);
        QObject::connect(m_gd, &OvControls::Ov_C_Grid::evtBuildSQL, this,
            [this](QString &sql, QString &, QVariantList &values) {
                ++loads;
                OvObjects::SqlWhere where(u"paciente.bActivo=1"_s);
                if (m_empty)
                    where.add(u"false"_s);
                m_empty = false;
                if (!m_idCliente->text().isEmpty())
                    where.add(u"paciente.nIdCliente = ?"_s, { m_idCliente->text().toInt() });
                sql = u"SELECT paciente.nIdPaciente AS [Id], paciente.sPaciente AS [Paciente]"
                      u" FROM paciente"_s
                    + where.clause() + u" ORDER BY paciente.nIdPaciente"_s;
                values = where.values();
                lastSql = sql;
            });
    }

private:
    QLabel *m_idCliente;
    QLabel *m_idPaciente;
    QLineEdit *m_cliente;
    QLineEdit *m_paciente;
    platform::FlexGrid *m_grid;
    OvControls::Frm *m_frm;
    OvControls::Ov_C_Grid *m_gd = nullptr;
    bool m_empty = false;
};

// The rows the picker lists, columns 1 on, joined with "|", in the grid's order.
QStringList listedInOrder(XX_F_Selector *p)
{
    QStringList rows;
    OvControls::Ov_C_Grid &gd = *p->gd();
    for (int r = 1; r <= gd.RecordsQy() && r < gd.Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < gd.Cols(); ++c)
            cells << gd.CellText(c, r);
        rows << cells.join(u'|');
    }
    return rows;
}

// The same sorted: rows of one client name come in no set order.
QStringList listed(XX_F_Selector *p)
{
    QStringList rows = listedInOrder(p);
    rows.sort();
    return rows;
}

// Makes the row whose cells join to text the current one.
bool choose(XX_F_Selector *p, const QString &text)
{
    const QStringList rows = listedInOrder(p);
    const int i = int(rows.indexOf(text));
    if (i < 0)
        return false;
    p->grid->setRow(i + 1);
    return true;
}

struct Targets
{
    QString idCliente, cliente, idPaciente, paciente;
    bool operator==(const Targets &) const = default;
};

Targets targetsOf(const ListWindow &w)
{
    return { w.lblIdCliente()->text(), w.txtNombreCliente_XX()->text(), w.lblIdPaciente()->text(),
        w.txtNombrePaciente_XX()->text() };
}

char *toString(const Targets &t)
{
    return QTest::toString(
        t.idCliente + u" | "_s + t.cliente + u" | "_s + t.idPaciente + u" | "_s + t.paciente);
}

} // namespace

Q_DECLARE_METATYPE(Targets)

class TstShellDbSelector final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void pick_data();
    void pick();
    void otherListLeavesTheCurrentIds();
    void patientListOfTwoFields();
    void enterWithOneRowAndEscape();
    void enterInTheGrid();
    void typedKeyOpensWithItsCharacter_data();
    void typedKeyOpensWithItsCharacter();
    void listRules();
    void englishUserStillSetsTheIds();
    void masterUser();
    void unsearchableListIsRefused();
    void apostropheIsAValue();
    void selKey_data();
    void selKey();
    void clearWithoutListingAtOnce();

private:
    XX_F_Selector *open(int mode, const QString &typed = {});

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    ListWindow *m_list = nullptr;
};

void TstShellDbSelector::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    shelltest::selectorFixture(m_demo->db);
}

void TstShellDbSelector::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstShellDbSelector::init()
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    g().nIdUsuario = 3;
    Kivora::AA_M::Load_Gi_User(u"cnavarro"_s);
    // An employee, so the main window's warning about a user without one stays away.
    g().nIdEmpleado = 1;
    g().bBusquedaDinamica = true;
    g().bListarAlInicio = true;
    g().bResultadosLimitados = false;
    Kivora::AA_M::mainWindow().showMain();
    m_list = new ListWindow();
    QVERIFY(Kivora::AA_M::mainWindow().frm()->FormChild(m_list));
    QCOMPARE(m_list->frm()->FormCurrentState(), OvControls::fcs_Activated);
    ui::TestHook::clear();
}

void TstShellDbSelector::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY2(shelltest::ends().isEmpty(),
        testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s)).right(600).constData());
    shelltest::resetProgram();
    m_inst.reset();
}

XX_F_Selector *TstShellDbSelector::open(int mode, const QString &typed)
{
    if (typed.isEmpty())
        Sel::selOpen(*m_list, mode);
    else
        Sel::selKey(*m_list, mode, typed.at(0).toUpper().unicode(), 0);
    XX_F_Selector *p = shelltest::loadedForm<XX_F_Selector>();
    if (!p)
        return nullptr;
    // Shown, and so activated, once the opener's handler has returned.
    if (p->frm()->FormCurrentState() == OvControls::fcs_Activated)
        return nullptr;
    settle();
    return p->frm()->FormCurrentState() == OvControls::fcs_Activated ? p : nullptr;
}

void TstShellDbSelector::pick_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("row");
    QTest::addColumn<Targets>("targets");
    QTest::addColumn<int>("client");
    QTest::addColumn<int>("patient");
    QTest::addColumn<bool>("inactive"); // message 19
    const QString ana = u"García, Ana"_s;
    QTest::newRow("a client with three patients: three rows")
        << 0 << u"garc"_s
        << QStringList { u"1|García, Ana|11|Toby"_s, u"1|García, Ana|12|Luna"_s,
               u"1|García, Ana|13|Rex /i"_s, u"7|García, Ana|0|"_s }
        << u"1|García, Ana|12|Luna"_s << Targets { u"1"_s, ana, u"12"_s, u"Luna"_s } << 1 << 12
        << false;
    QTest::newRow("an inactive patient: 19, the marker and its blank removed")
        << 0 << u"garc"_s << QStringList {} << u"1|García, Ana|13|Rex /i"_s
        << Targets { u"1"_s, ana, u"13"_s, u"Rex"_s } << 1 << 13 << true;
    QTest::newRow("a client without patients: patient targets empty")
        << 0 << u"gard"_s << QStringList { u"2|Gardner, Tom|0|"_s } << u"2|Gardner, Tom|0|"_s
        << Targets { u"2"_s, u"Gardner, Tom"_s, QString(), QString() } << 2 << 0 << false;
    // The search box, as every text box, writes a typed apostrophe as the grave accent, as
    // the record windows stored it.
    QTest::newRow("a typed apostrophe")
        << 0 << u"O'Brien"_s << QStringList { u"3|O`Brien, Pat|14|Misi"_s }
        << u"3|O`Brien, Pat|14|Misi"_s << Targets { u"3"_s, u"O`Brien, Pat"_s, u"14"_s, u"Misi"_s }
        << 3 << 14 << false;
    QTest::newRow("a backslash matches itself")
        << 0 << u"a\\b"_s << QStringList { u"6|a\\b Sierra|0|"_s } << u"6|a\\b Sierra|0|"_s
        << Targets { u"6"_s, u"a\\b Sierra"_s, QString(), QString() } << 6 << 0 << false;
    QTest::newRow("% keeps its meaning")
        << 0 << u"100%"_s << QStringList { u"8|100% Mascotas|0|"_s, u"9|1000 Patas|0|"_s }
        << u"9|1000 Patas|0|"_s << Targets { u"9"_s, u"1000 Patas"_s, QString(), QString() } << 9
        << 0 << false;
    QTest::newRow("a patient with its owner")
        << 1 << u"to"_s << QStringList { u"11|Toby|1|García, Ana"_s } << u"11|Toby|1|García, Ana"_s
        << Targets { u"1"_s, ana, u"11"_s, u"Toby"_s } << 1 << 11 << false;
    QTest::newRow("a patient without owner: owner targets empty")
        << 1 << u"perd"_s << QStringList { u"15|Perdido|0|"_s } << u"15|Perdido|0|"_s
        << Targets { QString(), QString(), u"15"_s, u"Perdido"_s } << 0 << 15 << false;
}

void TstShellDbSelector::pick()
{
    QFETCH(int, mode);
    QFETCH(QString, search);
    QFETCH(QStringList, rows);
    QFETCH(QString, row);
    QFETCH(Targets, targets);
    QFETCH(int, client);
    QFETCH(int, patient);
    QFETCH(bool, inactive);
    m_list->lblIdPaciente()->setText(u"99"_s);
    g().nCurrentClient = 77;
    g().nCurrentPatient = 88;
    XX_F_Selector *p = open(mode);
    QVERIFY(p);
    QCOMPARE(p->gd()->Cols(), 5);
    QCOMPARE(p->Caption(), u"Seleccionar"_s);
    QCOMPARE(p->lbl->text(), mode == 0 ? u" Cliente"_s : u" Paciente"_s);
    p->txtBusqueda_TX->setText(search); // searched as it is typed
    rows.sort();
    if (!rows.isEmpty())
        QCOMPARE(listed(p), rows);
    QVERIFY(choose(p, row));
    p->itemChoose();
    QVERIFY(!p->gd());
    settle();
    QCOMPARE(targetsOf(*m_list), targets);
    QCOMPARE(g().nCurrentClient, client);
    QCOMPARE(g().nCurrentPatient, patient);
    QCOMPARE(shelltest::shownBoxes().contains(u"Este paciente está inactivo"_s), inactive);
    QCOMPARE(m_list->afterChild, QStringList { u"XX_F_Selector"_s });
    QVERIFY(!shelltest::loadedForm<XX_F_Selector>());
    QCOMPARE(g().sFormMessage, QString());
}

// A list of another kind writes its targets and leaves the current client and patient alone;
// a row whose id is 0 or empty cannot be picked.
void TstShellDbSelector::otherListLeavesTheCurrentIds()
{
    auto *p = new XX_F_Selector();
    QLabel &id = *new QLabel(m_list);
    QLineEdit &name = *new QLineEdit(m_list);
    p->setup(u"SELECT inCnsTemplate AS [Id], txName AS [Plantilla] FROM n_cns_template"
             u" WHERE 1=1 ORDER BY txName"_s,
        u"Plantilla"_s, u"Plantillas"_s, u"tt"_s, u"0,100"_s, { &id, &name });
    QVERIFY(p->gd());
    QVERIFY(m_list->frm()->FormChild(p));
    settle();
    QCOMPARE(p->Caption(), u"Plantillas"_s);
    QCOMPARE(listedInOrder(p), (QStringList { u"7|Revisión"_s, u"0|Sin número"_s, u"|Vacía"_s }));
    g().nCurrentClient = 5;
    g().nCurrentPatient = 6;
    for (const QString &row : { u"0|Sin número"_s, u"|Vacía"_s }) {
        QVERIFY(choose(p, row));
        p->itemChoose();
        QVERIFY2(p->gd(), qPrintable(row));
        QCOMPARE(name.text(), QString());
    }
    QVERIFY(choose(p, u"7|Revisión"_s));
    p->itemChoose();
    settle();
    QCOMPARE(id.text(), u"7"_s);
    QCOMPARE(name.text(), u"Revisión"_s);
    QCOMPARE(g().nCurrentClient, 5);
    QCOMPARE(g().nCurrentPatient, 6);
    QCOMPARE(m_list->afterChild, QStringList { u"XX_F_Selector"_s });
}

// A patient list without the owner's fields: the current client becomes 0. A double click
// on the titles picks nothing; on a row it picks.
void TstShellDbSelector::patientListOfTwoFields()
{
    auto *p = new XX_F_Selector();
    p->setup(u"SELECT paciente.nIdPaciente AS [Idp], paciente.sPaciente AS [Paciente]"
             u" FROM paciente WHERE paciente.bActivo=1 ORDER BY paciente.sPaciente"_s,
        u"Paciente"_s, QString(), u"nt"_s, u"0,100"_s,
        { m_list->lblIdPaciente(), m_list->txtNombrePaciente_XX() });
    QVERIFY(m_list->frm()->FormChild(p));
    settle();
    QCOMPARE(p->gd()->Cols(), 3);
    g().nCurrentClient = 5;
    QVERIFY(choose(p, u"11|Toby"_s));
    bool overTitles = true;
    bool handled = false;
    emit p->gd()->evtDblClick(overTitles, handled);
    QVERIFY(p->gd());
    overTitles = false;
    emit p->gd()->evtDblClick(overTitles, handled);
    QVERIFY(handled);
    settle();
    QCOMPARE(targetsOf(*m_list), (Targets { QString(), QString(), u"11"_s, u"Toby"_s }));
    QCOMPARE(g().nCurrentPatient, 11);
    QCOMPARE(g().nCurrentClient, 0);
}

// Enter in the search box picks the one row listed without the grid; Esc closes, the targets
// as they were, and the opener still hears of it.
void TstShellDbSelector::enterWithOneRowAndEscape()
{
    XX_F_Selector *p = open(1);
    QVERIFY(p);
    p->txtBusqueda_TX->setText(u"mis"_s);
    QCOMPARE(p->gd()->RecordsQy(), 1);
    QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Return);
    settle();
    QCOMPARE(targetsOf(*m_list), (Targets { u"3"_s, u"O`Brien, Pat"_s, u"14"_s, u"Misi"_s }));

    p = open(0);
    QVERIFY(p);
    QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Escape);
    settle();
    QVERIFY(!shelltest::loadedForm<XX_F_Selector>());
    QCOMPARE(targetsOf(*m_list), (Targets { u"3"_s, u"O`Brien, Pat"_s, u"14"_s, u"Misi"_s }));
    QCOMPARE(m_list->afterChild, (QStringList { u"XX_F_Selector"_s, u"XX_F_Selector"_s }));
}

void TstShellDbSelector::enterInTheGrid()
{
    XX_F_Selector *p = open(0);
    QVERIFY(p);
    p->txtBusqueda_TX->setText(u"gard"_s);
    QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Down);
    QVERIFY(p->grid->hasFocus());
    QTest::keyClick(p->grid, Qt::Key_Return);
    settle();
    QCOMPARE(targetsOf(*m_list), (Targets { u"2"_s, u"Gardner, Tom"_s, QString(), QString() }));
}

void TstShellDbSelector::typedKeyOpensWithItsCharacter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("more");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("a") << int(Qt::Key_A) << QString() << u"A"_s
                       << QStringList { u"4|Arco -> Iris|0|"_s, u"6|a\\b Sierra|0|"_s };
    QTest::newRow("m, then ar") << int(Qt::Key_M) << u"ar"_s << u"Mar"_s << QStringList {};
    QTest::newRow("g, then ard") << int(Qt::Key_G) << u"ard"_s << u"Gard"_s
                                 << QStringList { u"2|Gardner, Tom|0|"_s };
}

// A letter typed into the client name box: the picker opens with it in its search box, the
// caret after it and nothing selected, so the next keys add to it; searching as it is typed,
// the clients beginning with the text are listed.
void TstShellDbSelector::typedKeyOpensWithItsCharacter()
{
    QFETCH(int, key);
    QFETCH(QString, more);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    m_list->txtNombreCliente_XX()->setFocus();
    QTest::keyClick(m_list->txtNombreCliente_XX(), Qt::Key(key));
    XX_F_Selector *p = shelltest::loadedForm<XX_F_Selector>();
    QVERIFY(p);
    QCOMPARE(g().sFormMessage, u"selector:"_s + QChar(char16_t(key)));
    settle();
    QCOMPARE(p->frm()->FormCurrentState(), OvControls::fcs_Activated);
    QLineEdit *box = p->txtBusqueda_TX;
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(box->text(), text.left(1));
    QCOMPARE(box->selectedText(), QString());
    QCOMPARE(box->cursorPosition(), 1);
    QTest::keyClicks(box, more);
    QCOMPARE(box->text(), text);
    QCOMPARE(box->selectedText(), QString());
    QCOMPARE(box->cursorPosition(), int(text.size()));
    QCOMPARE(listed(p), rows);
    QCOMPARE(p->lblMessage->text(), u"doble-click para seleccionar ítem"_s);
    // Centred over its opener.
    const QPoint offset
        = p->outerWidget()->geometry().center() - m_list->outerWidget()->geometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(u"%1,%2"_s.arg(offset.x()).arg(offset.y())));
}

// List at once off: "*" at the first activation, message 38 for an empty search and no
// query; limited results without searching as typed: a full 300 is too many (39).
void TstShellDbSelector::listRules()
{
    g().bBusquedaDinamica = false;
    g().bListarAlInicio = false;
    XX_F_Selector *p = open(0);
    QVERIFY(p);
    QCOMPARE(p->txtBusqueda_TX->text(), u"*"_s);
    QCOMPARE(p->lblMessage->text(), u"ingrese el nombre a buscar y pulse intro"_s);
    QCOMPARE(p->gd()->RecordsQy(), 0);
    QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Return);
    QCOMPARE(p->gd()->RecordsQy(), 11); // a row per active client and patient
    p->txtBusqueda_TX->setText(u"  "_s);
    ui::TestHook::clear();
    QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Return);
    QCOMPARE(shelltest::shownBoxes(), u"Aviso | Por favor, ingrese un criterio de búsqueda"_s);
    QCOMPARE(p->gd()->RecordsQy(), 11);

    QStringList many;
    for (int i = 1; i <= 300; ++i)
        many << u"(%1, 'Masivo %2', 1)"_s.arg(1000 + i).arg(i, 3, 10, QLatin1Char('0'));
    m_demo->db.exec(
        u"INSERT INTO cliente (nIdCliente, sCliente, bActivo) VALUES "_s + many.join(u','));
    for (bool limited : { false, true }) {
        g().bResultadosLimitados = limited;
        ui::TestHook::clear();
        p->txtBusqueda_TX->setText(u"masivo"_s);
        QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Return);
        QCOMPARE(p->gd()->EmptyGrid(), limited);
        if (!limited)
            QCOMPARE(p->gd()->RecordsQy(), 300);
        QCOMPARE(shelltest::shownBoxes(),
            limited ? u"Aviso | Por favor, ingrese un criterio más restrictivo"_s : QString());
    }
    // Fewer than 300 are not too many.
    p->txtBusqueda_TX->setText(u"masivo 1"_s);
    QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Return);
    QCOMPARE(p->gd()->RecordsQy(), 100);
    m_demo->db.exec(u"DELETE FROM cliente WHERE nIdCliente > 1000"_s);
}

void TstShellDbSelector::englishUserStillSetsTheIds()
{
    Kivora::AA_M::oAdo().setLang(u"en"_s);
    Kivora::AA_M::oAdo().Translate_Setup();
    XX_F_Selector *p = open(1);
    QVERIFY(p);
    QCOMPARE(p->lbl->text(), u" Patient"_s);
    QCOMPARE(p->Caption(), u"Select"_s);
    p->txtBusqueda_TX->setText(u"luna"_s);
    QVERIFY(choose(p, u"12|Luna|1|García, Ana"_s));
    p->itemChoose();
    settle();
    Kivora::AA_M::oAdo().setLang(u"es"_s);
    Kivora::AA_M::oAdo().Translate_Setup();
    QCOMPARE(g().nCurrentPatient, 12);
    QCOMPARE(g().nCurrentClient, 1);
}

void TstShellDbSelector::masterUser()
{
    for (int group : { 1, 2 }) {
        g().nIdUsuarioGrupo = group;
        XX_F_Selector *p = open(0);
        QVERIFY(p);
        QCOMPARE(p->gd()->isMasterUser(), group == 1);
        QVERIFY(!p->gd()->Enable_Internal_FFO_Operations());
        QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Escape);
        settle();
    }
    QCOMPARE(shelltest::shownBoxes(), QString()); // asked without the message
}

// A list whose second field has no " AS ": reported, the window gone before it shows, and
// nothing written.
void TstShellDbSelector::unsearchableListIsRefused()
{
    QPointer<XX_F_Selector> p = new XX_F_Selector();
    QLabel &id = *new QLabel(m_list);
    id.setText(u"before"_s);
    p->setup(u"SELECT nIdCliente AS [Id], sCliente FROM cliente WHERE 1=1 ORDER BY 2"_s,
        u"Cliente"_s, QString(), u"nt"_s, u"0,100"_s, { &id });
    QVERIFY(!p->gd());
    settle();
    QVERIFY(p.isNull());
    QCOMPARE(id.text(), u"before"_s);
    QCOMPARE(OvControls::Ov_M::state().nForms, 1); // the list only
    const QByteArray log = testsupport::readBytes(m_inst->path(u"Data/ErrorReport.log"_s));
    QVERIFY(log.contains("XX_F_Selector::gd_evtBuildSQL"));
    QVERIFY(shelltest::ends().isEmpty());
}

// A name holding a real apostrophe (imported data) is found by the same text: the
// pattern is a bound value.
void TstShellDbSelector::apostropheIsAValue()
{
    const XX_F_Selector::ListQuery q
        = XX_F_Selector::listQuery(Kivora::AA_M::oAdo(), Sel::clientListQuery(), u"O'Neill"_s);
    platform::ado::Recordset rs;
    QVERIFY(Kivora::AA_M::oAdo().GetRs(q.sql, q.values, rs));
    QCOMPARE(rs.RecordCount(), 1L);
    QCOMPARE(rs.Fields(1).Value().toString(), u"O'Neill, Sam"_s);
    rs.Close();
}

void TstShellDbSelector::selKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("effect"); // nothing, clear, reload or open:<search text>
    QTest::newRow("Ctrl+C") << int('C') << 2 << u"nothing"_s;
    QTest::newRow("Ctrl+Shift+C") << int('C') << 3 << u"open:C"_s;
    QTest::newRow("Esc") << 27 << 0 << u"nothing"_s;
    QTest::newRow("F12") << 123 << 0 << u"nothing"_s;
    QTest::newRow("Shift alone") << 16 << 1 << u"nothing"_s;
    QTest::newRow("Delete") << 46 << 0 << u"clear"_s;
    QTest::newRow("Backspace") << 8 << 0 << u"clear"_s;
    QTest::newRow("Enter") << 13 << 0 << u"reload"_s;
    QTest::newRow("a") << int('A') << 0 << u"open:A"_s;
    QTest::newRow("Shift+a") << int('A') << 1 << u"open:A"_s;
}

void TstShellDbSelector::selKey()
{
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(QString, effect);
    for (int mode : { 0, 1 }) {
        const Targets chosen { u"1"_s, u"García, Ana"_s, u"11"_s, u"Toby"_s };
        m_list->lblIdCliente()->setText(chosen.idCliente);
        m_list->txtNombreCliente_XX()->setText(chosen.cliente);
        m_list->lblIdPaciente()->setText(chosen.idPaciente);
        m_list->txtNombrePaciente_XX()->setText(chosen.paciente);
        g().sFormMessage.clear();
        const int loads = m_list->loads;
        Sel::selKey(*m_list, mode, key, shift);
        XX_F_Selector *p = shelltest::loadedForm<XX_F_Selector>();
        if (effect.startsWith(u"open:"_s)) {
            QVERIFY(p);
            QCOMPARE(g().sFormMessage, u"selector:"_s + effect.mid(5));
            settle();
            QCOMPARE(p->txtBusqueda_TX->text(), effect.mid(5));
            QCOMPARE(p->lbl->text(), mode == 0 ? u" Cliente"_s : u" Paciente"_s);
            QTest::keyClick(p->txtBusqueda_TX, Qt::Key_Escape);
            settle();
            QVERIFY(!shelltest::loadedForm<XX_F_Selector>());
        } else {
            QVERIFY(!p);
        }
        const bool cleared = effect == u"clear"_s;
        QCOMPARE(targetsOf(*m_list), cleared ? Targets {} : chosen);
        QCOMPARE(m_list->loads - loads, cleared || effect == u"reload"_s ? 1 : 0);
        if (cleared) // the list reloaded without the client
            QCOMPARE(m_list->gd()->RecordsQy(), 5);
    }
}

// Clear in a branch that does not list at once: the list comes back empty, and the shared
// condition buffer holds nothing for the next window's load.
void TstShellDbSelector::clearWithoutListingAtOnce()
{
    m_list->lblIdCliente()->setText(u"1"_s);
    m_list->gd()->SendData_Db_To_Grid();
    QCOMPARE(m_list->gd()->RecordsQy(), 2);
    for (bool atOnce : { false, true }) {
        g().bListarAlInicio = atOnce;
        m_list->lblIdCliente()->setText(u"1"_s);
        Sel::selOpen(*m_list, Sel::sel_Clear);
        QCOMPARE(targetsOf(*m_list), Targets {});
        QCOMPARE(m_list->gd()->RecordsQy(), atOnce ? 5 : 0);
        QCOMPARE(Kivora::AA_M::oAdo().Where(), QString());
    }
    // The empty list held for one load only.
    m_list->gd()->SendData_Db_To_Grid();
    QCOMPARE(m_list->gd()->RecordsQy(), 5);
}

QTEST_MAIN(TstShellDbSelector)
#include "tst_shell_db_selector.moc"
