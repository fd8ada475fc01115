// Forms over widgets: events in VB order, loading at the first question, MDI children in the
// main window, geometry in twips, and the unload reasons.
#include "platform/widgets/ui/Form.h"

#include "platform/widgets/ui/Controls.h"
#include "test_helpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::Form;
using platform::MdiForm;

namespace {

// A window that writes each event it gets, its own handler first, into a shared log.
class LoggingForm : public Form
{
public:
    explicit LoggingForm(QStringList *log, const QString &name)
        : m_log(log)
    {
        setObjectName(name);
        connect(this, &Form::Loaded, this, [this] { m_log->append(u"listener Load"_s); });
        connect(this, &Form::Activated, this,
            [this] { m_log->append(objectName() + u" listener Activate"_s); });
        connect(this, &Form::QueryUnloaded, this, [this](int &cancel, int mode) {
            m_log->append(u"listener QueryUnload %1 cancel %2"_s.arg(mode).arg(cancel));
        });
        connect(
            this, &Form::Unloaded, this, [this](int &) { m_log->append(u"listener Unload"_s); });
    }
    int refuse = 0;

protected:
    void Form_Load() override { m_log->append(u"Load"_s); }
    void Form_Activate() override { m_log->append(objectName() + u" Activate"_s); }
    void Form_QueryUnload(int &Cancel, int UnloadMode) override
    {
        m_log->append(u"QueryUnload %1"_s.arg(UnloadMode));
        Cancel = refuse;
    }
    void Form_Unload(int &) override { m_log->append(u"Unload"_s); }

private:
    QStringList *m_log;
};

// A main window that logs its own QueryUnload and Unload, and may refuse.
class LoggingMain final : public MdiForm
{
public:
    explicit LoggingMain(QStringList *log)
        : m_log(log)
    { }
    int refuse = 0;

protected:
    void Form_QueryUnload(int &Cancel, int UnloadMode) override
    {
        m_log->append(u"main QueryUnload %1"_s.arg(UnloadMode));
        Cancel = refuse;
    }
    void Form_Unload(int &) override { m_log->append(u"main Unload"_s); }

private:
    QStringList *m_log;
};

} // namespace

class TstForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void loadsOnceAtTheFirstQuestion();
    void handlersRunBeforeListeners();
    void mdiChildLivesInTheWorkspace();
    void childOpenedByActivationStaysInFront();
    void unloadReasons();
    void mainWindowAskedFirst();
    void geometryInTwips();
    void userEditsOnly();

private:
    std::unique_ptr<MdiForm> m_main;
};

void TstForm::init()
{
    m_main = std::make_unique<MdiForm>();
    m_main->setObjectName(u"mdiMain"_s);
    m_main->resize(1000, 700);
    m_main->Show();
}

void TstForm::loadsOnceAtTheFirstQuestion()
{
    QStringList log;
    LoggingForm f(&log, u"f"_s);
    QVERIFY(!f.isLoaded());
    f.setCaption(u"Caption"_s); // setting a caption does not load
    QVERIFY(log.isEmpty());
    QVERIFY(!f.MDIChild()); // asking does
    QCOMPARE(log, QStringList({ u"Load"_s, u"listener Load"_s }));
    f.Show();
    f.Load();
    QCOMPARE(log.count(u"Load"_s), 1);
    QVERIFY(f.Unload());
    QVERIFY(!f.isLoaded());
    f.Show(); // a second show after the unload loads again
    QCOMPARE(log.count(u"Load"_s), 2);
    f.Unload();
}

void TstForm::handlersRunBeforeListeners()
{
    QStringList log;
    LoggingForm f(&log, u"f"_s);
    f.Show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QVERIFY(log.contains(u"f Activate"_s));
    QVERIFY(log.indexOf(u"f Activate"_s) < log.indexOf(u"f listener Activate"_s));
    log.clear();
    f.refuse = 1;
    QVERIFY(!f.Unload());
    QCOMPARE(log, QStringList({ u"QueryUnload 1"_s, u"listener QueryUnload 1 cancel 1"_s }));
    QVERIFY(f.isLoaded());
    f.refuse = 0;
    log.clear();
    QVERIFY(f.Unload());
    QCOMPARE(log,
        QStringList({ u"QueryUnload 1"_s, u"listener QueryUnload 1 cancel 0"_s, u"Unload"_s,
            u"listener Unload"_s }));
    QVERIFY(!f.isVisible());
}

void TstForm::mdiChildLivesInTheWorkspace()
{
    QStringList log;
    QPointer<LoggingForm> a = new LoggingForm(&log, u"a"_s);
    QPointer<LoggingForm> b = new LoggingForm(&log, u"b"_s);
    a->setMDIChild(true);
    b->setMDIChild(true);
    a->setWidth(6000);
    a->setHeight(4500);
    a->Show();
    QVERIFY(a->subWindow());
    QCOMPARE(a->subWindow()->mdiArea(), m_main->area());
    // The size asked before the show is the sub-window's.
    QCOMPARE(a->Width(), 6000);
    QCOMPARE(a->Height(), 4500);
    QVERIFY(a->ScaleWidth() < 6000);
    QVERIFY(log.contains(u"a Activate"_s));
    b->Show();
    QVERIFY(log.contains(u"b Activate"_s));
    log.clear();
    m_main->area()->setActiveSubWindow(a->subWindow());
    QCOMPARE(log, QStringList({ u"a Activate"_s, u"a listener Activate"_s }));
    // The main window's controls are its own: a child's are not among them.
    auto *edit = new QLineEdit(a);
    edit->setObjectName(u"txtChild"_s);
    QVERIFY(platform::findControl(m_main.get(), u"txtChild"_s).isNull());
    QVERIFY(!platform::findControl(a, u"txtChild"_s).isNull());
    // An MDI child is released with its sub-window.
    QVERIFY(a->Unload());
    QTRY_VERIFY(a.isNull());
    delete b;
}

void TstForm::childOpenedByActivationStaysInFront()
{
    QStringList log;
    QPointer<LoggingForm> child = new LoggingForm(&log, u"child"_s);
    child->setMDIChild(true);
    QPointer<LoggingForm> opener = new LoggingForm(&log, u"opener"_s);
    opener->setMDIChild(true);
    // The opener shows the child from its first activation, as a list named with a record
    // opens that record.
    connect(opener, &Form::Activated, child, [child] {
        if (!child->isVisible())
            child->Show();
    });
    opener->Show();
    QCoreApplication::processEvents();
    QVERIFY(child->isVisible());
    QCOMPARE(m_main->area()->activeSubWindow(), child->subWindow());
    QCOMPARE(m_main->area()->subWindowList(QMdiArea::StackingOrder).last(), child->subWindow());
    delete child;
    delete opener;
}

void TstForm::unloadReasons()
{
    QStringList log;
    auto *a = new LoggingForm(&log, u"a"_s);
    a->setMDIChild(true);
    a->Show();
    LoggingForm top(&log, u"top"_s);
    top.Show();
    log.clear();
    top.close(); // the close box
    QVERIFY(log.contains(u"QueryUnload 0"_s));
    top.Show();
    log.clear();
    // The main window closing tells every other window first; a refusal keeps it open.
    top.refuse = 1;
    QVERIFY(!m_main->close());
    QVERIFY(log.contains(u"QueryUnload 4"_s));
    QVERIFY(m_main->isLoaded());
    top.refuse = 0;
    QVERIFY(m_main->close());
    QVERIFY(!top.isLoaded());
    QVERIFY(Form::loadedForms().isEmpty());
}

void TstForm::mainWindowAskedFirst()
{
    m_main.reset();
    QStringList log;
    LoggingMain main(&log);
    main.resize(1000, 700);
    main.Show();
    auto *child = new LoggingForm(&log, u"child"_s);
    child->setMDIChild(true);
    child->Show();
    const QPointer<LoggingForm> alive(child);
    log.clear();

    // The main window's refusal comes before any other window is asked.
    main.refuse = 1;
    QVERIFY(!main.close());
    QCOMPARE(log, QStringList({ u"main QueryUnload 0"_s }));
    QVERIFY(alive && alive->isLoaded());

    log.clear();
    main.refuse = 0;
    QVERIFY(main.close());
    QCOMPARE(log,
        QStringList(
            { u"main QueryUnload 0"_s, u"QueryUnload 4"_s, u"listener QueryUnload 4 cancel 0"_s,
                u"Unload"_s, u"listener Unload"_s, u"main Unload"_s }));
    QVERIFY(!main.isLoaded());
}

void TstForm::geometryInTwips()
{
    Form f;
    f.resize(200, 100);
    f.Move(1500, 3000, 6000, 4500);
    QCOMPARE(f.Left(), 1500);
    QCOMPARE(f.Top(), 3000);
    QCOMPARE(f.Width(), 6000);
    QCOMPARE(f.ScaleHeight(), 4500);
    f.setWidth(45000); // past the old 16-bit limit
    QCOMPARE(f.Width(), 45000);
    auto *box = new QLineEdit(&f);
    box->setObjectName(u"txtA"_s);
    const platform::Control c(box);
    c.move(150, 300, 1500);
    QCOMPARE(QRect(box->geometry().topLeft(), QSize(box->width(), 0)), QRect(10, 20, 100, 0));
    QCOMPARE(c.left(), 150);
    QCOMPARE(c.width(), 1500);
    QCOMPARE(f.formState(), platform::FormState::Normal);
    f.setFormState(platform::FormState::Maximized);
    QCOMPARE(f.formState(), platform::FormState::Maximized);
}

void TstForm::userEditsOnly()
{
    Form f;
    auto *line = new QLineEdit(&f);
    line->setObjectName(u"txtLine"_s);
    auto *memo = new QPlainTextEdit(&f);
    memo->setObjectName(u"txtMemo"_s);
    f.Show();
    const platform::Control l(line);
    const platform::Control m(memo);
    l.setText(u"code"_s);
    m.setText(u"code"_s);
    QVERIFY(!l.dataChanged());
    QVERIFY(!m.dataChanged());
    line->setFocus();
    QTest::keyClicks(line, u"x"_s);
    QVERIFY(l.dataChanged());
    memo->setFocus();
    QTest::keyClicks(memo, u"y"_s);
    QVERIFY(m.dataChanged());
    m.setMaxLength(3);
    QCOMPARE(m.text(), u"yco"_s);
    // An equal text is not written again, so no Change follows.
    int changes = 0;
    connect(line, &QLineEdit::textChanged, this, [&changes] { ++changes; });
    l.setText(l.text());
    QCOMPARE(changes, 0);
}

QTEST_MAIN(TstForm)
#include "tst_form.moc"
