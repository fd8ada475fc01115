// The program's application object: an error no handler caught, in a slot, a queued call, a
// timer or an event filter, is reported once in ErrorReport.log and the program goes on; a
// lost connection shows its box and ends nothing; during start-up the error ends the program.
#include "shell_fixture.h"
#include "test_helpers.h"

#include "AA_Application.h"
#include "AA_M.h"

#include "platform/core/ui/MsgBox.h"
#include "platform/core/vb/OvError.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using Kivora::AA_M::g;
namespace ui = platform::ui;

namespace {

// An object whose filter raises on the first event of the type it watches.
class RaisingFilter final : public QObject
{
public:
    explicit RaisingFilter(std::function<void()> raise)
        : m_raise(std::move(raise))
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::User)
            m_raise();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_raise;
};

enum Boundary { Slot, QueuedCall, Timer, EventFilter };

} // namespace

class TstShellDbUncaught final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void reportedAndGoesOn_data();
    void reportedAndGoesOn();
    void lostConnectionEndsNothing();
    void startupErrorEnds();

private:
    // Raises through the boundary, then checks that a later queued call still runs.
    void raiseThrough(Boundary boundary, const std::function<void()> &raise);
    QByteArray log() const
    {
        const QString path = m_inst->path(u"Data/ErrorReport.log"_s);
        return QFile::exists(path) ? testsupport::readBytes(path) : QByteArray();
    }

    std::unique_ptr<shelltest::DemoDatabase> m_demo;
    std::unique_ptr<testsupport::Installation> m_inst;
};

void TstShellDbUncaught::initTestCase()
{
    QVERIFY(qobject_cast<Kivora::AA_Application *>(qApp));
    if (!shelltest::prepare())
        QSKIP("no test database server (KIVORA_TEST_DB_PORT) or no demo database");
    m_demo = std::make_unique<shelltest::DemoDatabase>();
    QVERIFY(m_demo->restored);
}

void TstShellDbUncaught::cleanupTestCase()
{
    shelltest::resetProgram();
    m_demo.reset();
}

void TstShellDbUncaught::init()
{
    shelltest::resetProgram();
    m_inst = shelltest::installation(m_demo->db.name);
    QVERIFY(shelltest::logIn(*m_inst, 3, u"cnavarro"_s));
    // The main window shows: the program has started.
    g().bStarted = true;
    ui::TestHook::clear();
}

void TstShellDbUncaught::cleanup()
{
    shelltest::resetProgram();
    m_inst.reset();
}

void TstShellDbUncaught::raiseThrough(Boundary boundary, const std::function<void()> &raise)
{
    QPushButton button;
    RaisingFilter filter(raise);
    QTimer timer;
    switch (boundary) {
    case Slot:
        // The button's signal, emitted from the event loop (a mouse event's own frames in Qt
        // keep what an exception passes through).
        connect(&button, &QPushButton::clicked, this, raise);
        QMetaObject::invokeMethod(&button, &QPushButton::click, Qt::QueuedConnection);
        break;
    case QueuedCall:
        QMetaObject::invokeMethod(this, raise, Qt::QueuedConnection);
        break;
    case Timer:
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, raise);
        timer.start(1);
        break;
    case EventFilter:
        button.installEventFilter(&filter);
        QCoreApplication::postEvent(&button, new QEvent(QEvent::User));
        break;
    }
    bool later = false;
    QMetaObject::invokeMethod(
        this, [&later] { later = true; }, Qt::QueuedConnection);
    QVERIFY(QTest::qWaitFor([&] { return later && !timer.isActive(); }, 5000));
}

void TstShellDbUncaught::reportedAndGoesOn_data()
{
    QTest::addColumn<int>("boundary");
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QByteArray>("line");
    const QByteArray ov = "Error: 438 Object doesn't support this property or method";
    const QByteArray std = "Error: 51 vector::at";
    QTest::newRow("slot") << int(Slot) << false << ov;
    QTest::newRow("queued call") << int(QueuedCall) << false << ov;
    QTest::newRow("timer") << int(Timer) << false << ov;
    QTest::newRow("event filter") << int(EventFilter) << false << ov;
    QTest::newRow("slot, std::exception") << int(Slot) << true << std;
    QTest::newRow("queued call, std::exception") << int(QueuedCall) << true << std;
    QTest::newRow("timer, std::exception") << int(Timer) << true << std;
    QTest::newRow("event filter, std::exception") << int(EventFilter) << true << std;
}

void TstShellDbUncaught::reportedAndGoesOn()
{
    QFETCH(int, boundary);
    QFETCH(bool, standard);
    QFETCH(QByteArray, line);
    raiseThrough(Boundary(boundary), [standard] {
        if (standard)
            throw std::out_of_range("vector::at");
        throw platform::OvError(
            438, u"Object doesn't support this property or method"_s, u"Ov_Controls"_s);
    });
    const QByteArray text = log();
    QCOMPARE(text.count("Proced: AA_M::notify"), 1);
    QVERIFY2(text.contains(line), text.constData());
    QCOMPARE(shelltest::ends(), QList<int>());
    // The debug level is 0: no box.
    QCOMPARE(ui::TestHook::shown().size(), 0);
    // The program goes on: the next event runs its handler.
    bool clicked = false;
    QPushButton again;
    connect(&again, &QPushButton::clicked, this, [&clicked] { clicked = true; });
    QTest::mouseClick(&again, Qt::LeftButton);
    QVERIFY(clicked);
}

void TstShellDbUncaught::lostConnectionEndsNothing()
{
    raiseThrough(QueuedCall, [] {
        throw platform::OvError(
            -2147467259, u"[MariaDB] Lost connection to server during query"_s, u"ado"_s);
    });
    QCOMPARE(shelltest::ends(), QList<int>());
    const QList<ui::Shown> shown = ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, u"No se puede conectar a la base de datos."_s);
    // Told as any failure is: one block in the log.
    QVERIFY(log().contains("Proced: AA_M::notify"));
}

void TstShellDbUncaught::startupErrorEnds()
{
    g().bStarted = false;
    raiseThrough(Timer, [] { throw platform::OvError(5, u"Invalid procedure call"_s); });
    QCOMPARE(shelltest::ends(), QList<int> { Kivora::AA_M::exitFailed });
    QVERIFY(log().contains("Proced: AA_M::notify"));
}

int main(int argc, char **argv)
{
    Kivora::AA_Application app(argc, argv);
    TstShellDbUncaught test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_db_uncaught.moc"
