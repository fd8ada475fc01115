// The client and patient records on a real display with a window manager, as a user drives
// them with the mouse: "Ver Paciente" clicked twice on the client record, and the patient
// record closed by its close box while the focus is in its name box. Each ten times over; the
// program goes on and writes no error report.
#include "client_record_fixture.h"
#include "clients_program.h"
#include "shell_fixture.h"
#include "test_helpers.h"
#include "title_bar.h"

#include "AA_Application.h"
#include "AA_F.h"
#include "AA_M.h"
#include "CC_F.h"
#include "CC_F_Cliente.h"
#include "CC_F_Paciente.h"
#include "XX_M_Module.h"

#include "controls/forms/Frm.h"
#include "controls/forms/Ov_M.h"
#include "controls/grid/Ov_C_Grid.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Form.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QToolBar>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using Kivora::CC_F;
using Kivora::CC_F_Cliente;
using Kivora::CC_F_Paciente;
using Kivora::AA_M::g;
namespace ui = platform::ui;

using shelltest::settle;

namespace {

constexpr int kRounds = 10;

bool activated(platform::Form *w)
{
    auto *frm = w ? OvControls::Frm::of(w) : nullptr;
    return frm && frm->FormCurrentState() == OvControls::fcs_Activated;
}

// The loaded windows and their states, for a failure's message.
QByteArray windowsNow()
{
    QStringList out;
    for (platform::Form *f : platform::Form::loadedForms()) {
        auto *frm = OvControls::Frm::of(f);
        out << f->objectName() + u' ' + QString::number(frm ? int(frm->FormCurrentState()) : -1)
                + (f->isVisible() ? u" shown"_s : u" hidden"_s);
    }
    auto name = [](QWidget *w) {
        return w ? QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName()
                 : u"none"_s;
    };
    out << u"popup "_s + name(QApplication::activePopupWidget());
    out << u"grabber "_s + name(QWidget::mouseGrabber());
    out << u"modal "_s + name(QApplication::activeModalWidget());
    out << u"active "_s + name(QApplication::activeWindow());
    return out.join(u", "_s).toUtf8();
}

template <typename T> T *waitActivated()
{
    (void)QTest::qWaitFor([] { return activated(shelltest::loadedForm<T>()); }, 10000);
    T *w = shelltest::loadedForm<T>();
    return activated(w) ? w : nullptr;
}

// The button a toolbar shows for the tool.
QWidget *toolButton(platform::Bar *bar, const QString &tool)
{
    QAction *action = bar->tools(tool).action();
    for (auto *band : bar->findChildren<QToolBar *>()) {
        if (QWidget *w = action ? band->widgetForAction(action) : nullptr)
            return w;
    }
    return nullptr;
}

enum class Pace { Paused, Quick };

// Runs xdotool; the events it brings are handled by this program's loop meanwhile.
bool xdotool(const QStringList &args)
{
    QProcess run;
    run.start(u"xdotool"_s, args);
    while (!run.waitForFinished(10))
        QCoreApplication::processEvents();
    if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
        return true;
    qWarning("xdotool: %s", run.readAllStandardError().constData());
    return false;
}

// Whether a move of the pointer to the point has reached a window.
struct MoveSeen final : QObject
{
    explicit MoveSeen(QPoint at)
        : m_at(at)
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseMove && o->isWindowType()
            && static_cast<QMouseEvent *>(e)->globalPosition().toPoint() == m_at)
            seen = true;
        return false;
    }
    QPoint m_at;
    bool seen = false;
};

// A click of the real pointer, through the X server and the window manager, at the point of
// the widget; the events it brings are handled before the click returns. Paused: the hand
// waits out the double-click time since its last click, so a click on a window that just
// opened at the same spot is a click of its own, not the second half of a double click.
void realClick(QWidget *w, QPoint at = {}, Pace pace = Pace::Paused)
{
    static QElapsedTimer lastClick;
    if (pace == Pace::Paused && lastClick.isValid()) {
        const qint64 left = QApplication::doubleClickInterval() + 50 - lastClick.elapsed();
        if (left > 0)
            QTest::qWait(int(left));
    }
    const QPoint global = w->mapToGlobal(at.isNull() ? w->rect().center() : at);
    QWidget *under = QApplication::widgetAt(global);
    QVERIFY2(under == w || w->isAncestorOf(under),
        qPrintable(u"%1 at %2,%3 is under %4"_s.arg(w->objectName())
                       .arg(global.x())
                       .arg(global.y())
                       .arg(under ? QString::fromLatin1(under->metaObject()->className()) + u' '
                                   + under->objectName()
                                  : u"nothing"_s)));
    // The pointer comes from a pixel away, as a hand's does, and the program sees it arrive: a
    // window that opened under a still pointer has seen no motion, and a title bar knows its
    // buttons by the hover.
    if (pace == Pace::Paused) {
        const QPoint near = global - QPoint(1, 0);
        MoveSeen seen(near);
        QVERIFY(xdotool({ u"mousemove"_s, QString::number(near.x()), QString::number(near.y()) }));
        QVERIFY2(QTest::qWaitFor([&] { return seen.seen; }, 5000), "the pointer's move");
    }
    QVERIFY(xdotool({ u"mousemove"_s, QString::number(global.x()), QString::number(global.y()),
        u"click"_s, u"1"_s }));
    lastClick.start();
    QCoreApplication::processEvents();
}

// A click on the close box of the window's title bar.
void clickCloseBox(QMdiSubWindow *sub)
{
    const QPoint box = testsupport::closeBoxCentre(sub);
    QVERIFY(!box.isNull());
    realClick(sub, box);
}

} // namespace

class TstClientsDesktopRecords final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void seePatientClickedOnce();
    void seePatientClickedTwice();
    void patientClosedWithFocusInName();

private:
    CC_F *openList();
    QByteArray errorLog() const
    {
        const QString path = m_inst->path(u"Data/ErrorReport.log"_s);
        return QFile::exists(path) ? testsupport::readBytes(path) : QByteArray();
    }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstClientsDesktopRecords::initTestCase()
{
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstClientsDesktopRecords::cleanupTestCase()
{
    shelltest::resetProgram();
    CC_F::clientRecordFactory() = {};
    CC_F::patientRecordFactory() = {};
    m_demo.reset();
}

void TstClientsDesktopRecords::init()
{
    clientstest::clientRecordFixture(m_demo->db);
    m_inst = clientstest::startProgram(m_demo->db.name);
    QVERIFY(m_inst);
    g().bFiltroAnyos = false;
    Kivora::AA_M::mainWindow().showMain();
    g().bStarted = true;
    QVERIFY(QTest::qWaitForWindowActive(&Kivora::AA_M::mainWindow()));
    Kivora::XX_M_Module::registerWindow(u"clientepaciente"_s, [] { return new CC_F(); });
    CC_F::clientRecordFactory() = [] { return new CC_F_Cliente(); };
    CC_F::patientRecordFactory() = [] { return new CC_F_Paciente(); };
    ui::TestHook::clear();
}

void TstClientsDesktopRecords::cleanup()
{
    shelltest::closeChildWindows();
    settle();
    QCOMPARE(OvControls::Ov_M::state().nForms, 0);
    QVERIFY(shelltest::ends().isEmpty());
    Kivora::XX_M_Module::clearWindows();
    shelltest::resetProgram();
    m_inst.reset();
}

CC_F *TstClientsDesktopRecords::openList()
{
    Kivora::XX_M_Module::ShellMod(u"clientepaciente"_s, {});
    CC_F *w = waitActivated<CC_F>();
    if (w)
        w->frm()->nUserPermission = OvControls::up_all;
    return w;
}

// One click, after a hand's pause, on a tool of a record that has just opened, acts.
void TstClientsDesktopRecords::seePatientClickedOnce()
{
    CC_F *list = openList();
    QVERIFY(list);
    QVariant column = u"Idc"_s;
    QVERIFY(list->gd->FFO_Find(column, u"2"_s, true, false) > 0);
    list->openClientRecord();
    CC_F_Cliente *client = waitActivated<CC_F_Cliente>();
    QVERIFY(client);
    QVERIFY(QTest::qWaitFor([&] { return client->txtCliente_TX->hasFocus(); }, 5000));
    QWidget *button = toolButton(client->ab, u"bnPatient"_s);
    QVERIFY(button);
    realClick(button);
    CC_F_Paciente *patient = waitActivated<CC_F_Paciente>();
    QVERIFY2(patient, QByteArray(windowsNow() + errorLog()).constData());
    QCOMPARE(patient->nPatientId, 103);
    QVERIFY(!shelltest::loadedForm<CC_F_Cliente>());
    QVERIFY2(errorLog().isEmpty(), errorLog().constData());
}

// The second click lands where "Ver Paciente" was: on the patient record's "Ver Cliente",
// which brings the client record back for the next round. Each record is left with the focus
// in its name box, and the focus moves on with a click into the next one.
void TstClientsDesktopRecords::seePatientClickedTwice()
{
    CC_F *list = openList();
    QVERIFY(list);
    QVariant column = u"Idc"_s;
    QVERIFY(list->gd->FFO_Find(column, u"2"_s, true, false) > 0);
    list->openClientRecord();
    for (int round = 0; round < kRounds; ++round) {
        CC_F_Cliente *client = waitActivated<CC_F_Cliente>();
        QVERIFY2(client, errorLog().constData());
        // The record opens with the focus in its name box.
        QVERIFY(QTest::qWaitFor([&] { return client->txtCliente_TX->hasFocus(); }, 5000));
        QWidget *button = toolButton(client->ab, u"bnPatient"_s);
        QVERIFY(button);
        const QPoint spot = button->mapToGlobal(button->rect().center());
        realClick(button);
        CC_F_Paciente *patient = waitActivated<CC_F_Paciente>();
        QVERIFY2(patient, QByteArray(windowsNow() + errorLog()).constData());
        QVERIFY(!shelltest::loadedForm<CC_F_Cliente>());
        QCOMPARE(patient->nPatientId, 103);
        QVERIFY(QTest::qWaitFor([&] { return patient->txtPaciente_TX->hasFocus(); }, 5000));
        QWidget *second = QApplication::widgetAt(spot);
        QVERIFY(second);
        realClick(second, second->mapFromGlobal(spot), Pace::Quick);
        QVERIFY(QTest::qWaitFor([] { return !shelltest::loadedForm<CC_F_Paciente>(); }, 5000));
        QVERIFY2(errorLog().isEmpty(), errorLog().constData());
        QVERIFY(shelltest::ends().isEmpty());
    }
    QVERIFY(waitActivated<CC_F_Cliente>());
}

void TstClientsDesktopRecords::patientClosedWithFocusInName()
{
    CC_F *list = openList();
    QVERIFY(list);
    for (int round = 0; round < kRounds; ++round) {
        QVariant column = u"Idp"_s;
        QVERIFY(list->gd->FFO_Find(column, u"101"_s, true, false) > 0);
        QVERIFY(list->openPatientRecord());
        CC_F_Paciente *patient = waitActivated<CC_F_Paciente>();
        QVERIFY(patient);
        QVERIFY(QTest::qWaitFor([&] { return patient->txtPaciente_TX->hasFocus(); }, 5000));
        QMdiSubWindow *sub = patient->subWindow();
        QVERIFY(sub);
        clickCloseBox(sub);
        settle();
        QVERIFY2(QTest::qWaitFor([] { return !shelltest::loadedForm<CC_F_Paciente>(); }, 5000),
            QByteArray(windowsNow() + errorLog()).constData());
        QVERIFY2(errorLog().isEmpty(), errorLog().constData());
        QVERIFY(shelltest::ends().isEmpty());
        // The list is the active window again, and answers.
        QVERIFY(QTest::qWaitFor([&] { return activated(list); }, 5000));
        QCOMPARE(
            m_demo->db.value(u"SELECT sPaciente FROM paciente WHERE nIdPaciente=101"_s).toString(),
            u"Toby"_s);
    }
}

int main(int argc, char **argv)
{
    // Without a display there is nothing to drive: the lane is skipped.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("no display: the desktop tests need one (scripts/test gives one)\n", stderr);
        return 77;
    }
    Kivora::AA_Application app(argc, argv);
    TstClientsDesktopRecords test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clients_desktop_records.moc"
