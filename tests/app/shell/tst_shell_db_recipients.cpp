// The two-list recipient selector on the pick-lists' fixture: the origin list filled from
// clients, suppliers, employees and products, names and values read back from the items,
// a stored selection restored, moves and the select-all boxes.
#include "selector_fixture.h"
#include "shell_fixture.h"

#include "AA_F.h"
#include "AA_M.h"
#include "XX_C_Selector.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Kivora::XX_C_Selector;

namespace {

// The SMS window's part of it: two lists, the two move buttons, the two select-all boxes
// and the boxes of a hand-typed entry.
class SmsWindow final : public platform::Form
{
public:
    SmsWindow()
    {
        setObjectName(u"SM_F"_s);
        setCaption(u"SMS"_s);
        setMDIChild(true);
        origin = new QListWidget(this);
        destination = new QListWidget(this);
        for (QListWidget *l : { origin, destination })
            l->setSelectionMode(QAbstractItemView::MultiSelection);
        right = new QPushButton(u">"_s, this);
        left = new QPushButton(u"<"_s, this);
        allOrigin = new QCheckBox(this);
        allDestination = new QCheckBox(this);
        name = new QLineEdit(this);
        value = new QLineEdit(this);
        auto *bar = new platform::Bar(this);
        bar->setObjectName(u"statusbar"_s);
        bar->addBand(u"Status"_s, platform::BandKind::Status);
        bar->addTool(u"Status"_s, u"p0"_s, {});
        bar->addTool(u"Status"_s, u"p1"_s, {});
        frm = new OvControls::Frm(this);
        selector.setup(this, origin, destination, right, left, allOrigin, allDestination);
    }

    QStringList texts(const QListWidget *l) const
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }
    void select(QListWidget *l, const QString &text)
    {
        for (int i = 0; i < l->count(); ++i) {
            if (l->item(i)->text() == text)
                l->item(i)->setSelected(true);
        }
    }

    QListWidget *origin;
    QListWidget *destination;
    QPushButton *right;
    QPushButton *left;
    QCheckBox *allOrigin;
    QCheckBox *allDestination;
    QLineEdit *name;
    QLineEdit *value;
    OvControls::Frm *frm;
    XX_C_Selector selector;
};

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

class TstShellDbRecipients final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void fill_data();
    void fill();
    void readBack();
    void dataRestore();
    void moveKeepsDataAndPlace();
    void selectAllBoxes();

private:
    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
    SmsWindow *m_w = nullptr;
};

void TstShellDbRecipients::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
    shelltest::selectorFixture(m_demo->db);
    m_demo->db.exec(u"CREATE TABLE seleccion (nId INT, sNombre VARCHAR(60) NULL)"_s);
}

void TstShellDbRecipients::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstShellDbRecipients::init()
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    Kivora::AA_M::setProgramFolder(m_inst->path(u"Exe"_s));
    QVERIFY(Kivora::AA_M::Init());
    Kivora::AA_M::mainWindow().showMain();
    m_w = new SmsWindow();
    QVERIFY(Kivora::AA_M::mainWindow().frm()->FormChild(m_w));
    platform::ui::TestHook::clear();
}

void TstShellDbRecipients::cleanup()
{
    shelltest::closeChildWindows();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY(shelltest::ends().isEmpty());
    shelltest::resetProgram();
    m_inst.reset();
}

void TstShellDbRecipients::fill_data()
{
    QTest::addColumn<int>("datos");
    QTest::addColumn<int>("valor");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("items");
    // Active clients with a mobile, once per name and number, the joins to patients and
    // invoices notwithstanding; the inactive client and the empty and missing numbers out.
    QTest::newRow("clients' mobiles")
        << 0 << 1 << QString()
        << QStringList { u"100% Mascotas -> 600800800"_s, u"Arco -> Iris -> 600400400"_s,
               u"García, Ana -> 600100100"_s, u"García, Ana -> 600700700"_s,
               u"O`Brien, Pat -> 600300300"_s };
    QTest::newRow("a condition over the patients") << 0 << 1 << u"paciente.sPaciente = 'Toby'"_s
                                                   << QStringList { u"García, Ana -> 600100100"_s };
    QTest::newRow("clients' e-mail")
        << 0 << 0 << QString()
        << QStringList { u"Arco -> Iris -> arco@ejemplo.es"_s, u"García, Ana -> ana@ejemplo.es"_s };
    QTest::newRow("suppliers") << 1 << 1 << QString()
                               << QStringList { u"Piensos Norte -> 611000001"_s };
    QTest::newRow("employees") << 2 << 1 << QString() << QStringList { u"Marta -> 622000001"_s };
    QTest::newRow("employees, a condition that leaves none")
        << 2 << 1 << u"nIdEmpleado = 2"_s << QStringList {};
    QTest::newRow("products, the id first")
        << 3 << 2 << QString() << QStringList { u"1 -> Consulta"_s, u"2 -> Vacuna rabia"_s };
    QTest::newRow("no such kind") << 7 << 1 << QString() << QStringList {};
}

void TstShellDbRecipients::fill()
{
    QFETCH(int, datos);
    QFETCH(int, valor);
    QFETCH(QString, where);
    QFETCH(QStringList, items);
    m_w->origin->addItem(u"left over"_s);
    m_w->selector.fill(datos, valor, where);
    QCOMPARE(datos == 3 ? m_w->texts(m_w->origin) : sorted(m_w->texts(m_w->origin)), items);
}

// Names and values come back from the items' data: a name holding "->" keeps its own
// value; a typed entry gives what was typed; an item the host added itself is read from
// its text.
void TstShellDbRecipients::readBack()
{
    m_w->selector.fill(0, 1, u"cliente.nIdCliente = 4"_s);
    QCOMPARE(m_w->selector.data1(0, false), u"Arco -> Iris"_s);
    QCOMPARE(m_w->selector.data2(0, false), u"600400400"_s);

    m_w->name->setText(u"Juan -> el de la tienda"_s);
    m_w->value->setText(u" 699000000 "_s);
    m_w->selector.add(m_w->name, m_w->value);
    QCOMPARE(
        m_w->texts(m_w->destination), QStringList { u"Juan -> el de la tienda ->  699000000 "_s });
    QCOMPARE(m_w->selector.data1(0, true), u"Juan -> el de la tienda"_s);
    QCOMPARE(m_w->selector.data2(0, true), u"699000000"_s);
    QCOMPARE(m_w->name->text(), QString());
    QCOMPARE(m_w->value->text(), QString());

    m_w->destination->addItem(u"Sin flecha"_s);
    QCOMPARE(m_w->selector.data1(1, true), u"Sin flecha"_s);
    QCOMPARE(m_w->selector.data2(1, true), u"0"_s);

    // Either box empty: message 272 on the window's status bar, nothing added.
    m_w->name->setText(u"Solo nombre"_s);
    m_w->selector.add(m_w->name, m_w->value);
    QCOMPARE(m_w->destination->count(), 2);
    QCOMPARE(m_w->name->text(), u"Solo nombre"_s);
    QCOMPARE(m_w->frm->Status_Panel_Get(0), u"Datos incompletos!"_s);
}

// Each stored name selects its first match, and every row moves what is selected then:
// items the user had selected go along with the first row, whether it matched or not.
void TstShellDbRecipients::dataRestore()
{
    m_demo->db.exec(u"DELETE FROM seleccion"_s);
    m_demo->db.exec(u"INSERT INTO seleccion VALUES (1, 'Nadie'), (2, ' García, Ana '),"
                    u" (3, NULL), (4, 'Marta')"_s);
    m_w->selector.fill(0, 1, QString());
    m_w->select(m_w->origin, u"O`Brien, Pat -> 600300300"_s);
    m_w->selector.dataRestore(u"seleccion"_s, u"sNombre"_s, u"nId > 0 ORDER BY nId"_s);
    QCOMPARE(m_w->destination->count(), 2);
    QCOMPARE(m_w->selector.data1(0, true), u"O`Brien, Pat"_s);
    QCOMPARE(m_w->selector.data1(1, true), u"García, Ana"_s);
    QCOMPARE(m_w->origin->count(), 3);
    // The other García stays: one stored row, one item.
    QCOMPARE(m_w->texts(m_w->origin).filter(u"García"_s).size(), 1);
}

void TstShellDbRecipients::moveKeepsDataAndPlace()
{
    m_w->destination->setSortingEnabled(true);
    m_w->selector.fill(0, 1, QString());
    m_w->select(m_w->origin, u"O`Brien, Pat -> 600300300"_s);
    m_w->origin->item(m_w->origin->row(m_w->origin->selectedItems().at(0)))
        ->setData(Qt::UserRole, 42);
    QTest::mouseClick(m_w->right, Qt::LeftButton);
    m_w->select(m_w->origin, u"100% Mascotas -> 600800800"_s);
    m_w->select(m_w->origin, u"Arco -> Iris -> 600400400"_s);
    QTest::mouseClick(m_w->right, Qt::LeftButton);
    QCOMPARE(m_w->texts(m_w->destination),
        (QStringList { u"100% Mascotas -> 600800800"_s, u"Arco -> Iris -> 600400400"_s,
            u"O`Brien, Pat -> 600300300"_s }));
    QCOMPARE(m_w->destination->item(2)->data(Qt::UserRole).toInt(), 42);
    QCOMPARE(m_w->selector.data1(1, true), u"Arco -> Iris"_s);
    QCOMPARE(m_w->origin->count(), 2);
    // Nothing selected: nothing moves.
    QTest::mouseClick(m_w->left, Qt::LeftButton);
    QCOMPARE(m_w->destination->count(), 3);
    // Back, keeping the data; the unsorted origin takes them at its end.
    m_w->select(m_w->destination, u"O`Brien, Pat -> 600300300"_s);
    QTest::mouseClick(m_w->left, Qt::LeftButton);
    QCOMPARE(m_w->origin->count(), 3);
    QCOMPARE(m_w->origin->item(2)->text(), u"O`Brien, Pat -> 600300300"_s);
    QCOMPARE(m_w->origin->item(2)->data(Qt::UserRole).toInt(), 42);
    QCOMPARE(m_w->selector.data2(2, false), u"600300300"_s);
}

void TstShellDbRecipients::selectAllBoxes()
{
    m_w->selector.fill(0, 1, QString());
    m_w->allOrigin->setChecked(true);
    QCOMPARE(m_w->origin->selectedItems().size(), 5);
    // A new fill clears the box, and with it the selection.
    m_w->selector.fill(1, 1, QString());
    QVERIFY(!m_w->allOrigin->isChecked());
    m_w->selector.fill(0, 1, QString());
    m_w->allOrigin->setChecked(true);
    QTest::mouseClick(m_w->right, Qt::LeftButton);
    QCOMPARE(m_w->origin->count(), 0);
    QCOMPARE(m_w->destination->count(), 5);
    m_w->allDestination->setChecked(true);
    QCOMPARE(m_w->destination->selectedItems().size(), 5);
    m_w->allDestination->setChecked(false);
    QCOMPARE(m_w->destination->selectedItems().size(), 0);
}

QTEST_MAIN(TstShellDbRecipients)
#include "tst_shell_db_recipients.moc"
