#include "objects/ovshared/Ov_M_Internet.h"
#include "objects/ovshared/Ov_M_Ipc.h"

#include "platform/core/os/Process.h"
#include "platform/core/vb/OvError.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <memory>

using namespace OvObjects::Ov_M_Ipc;
using namespace OvObjects::Ov_M_Internet;
using namespace Qt::StringLiterals;

namespace {

// Helper modes of this executable, started as other programs by the tests.

// --window-helper <server folder> <title> <delay ms>: publishes its windows and shows a
// minimized window with that title after the delay. Ends after 30 s at the latest.
int windowHelper(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    platform::windows::setServerDirectory(args.value(2));
    if (!platform::windows::startServer())
        return 2;
    QWindow window;
    const QString title = args.value(3);
    QTimer::singleShot(args.value(4).toInt(), &window, [&window, title] {
        window.setTitle(title);
        window.showMinimized();
    });
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    platform::windows::stopServer();
    return rc;
}

// --write-args <file> args...: writes the arguments it got, one a line.
int writeArgs(int argc, char **argv)
{
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly))
        return 2;
    for (int i = 3; i < argc; ++i)
        out.write(QByteArray(argv[i]) + '\n');
    return 0;
}

// A TCP server on 127.0.0.1 on its own thread, so that the caller's blocking wait can be
// answered. reply gets what the client sent so far and returns what to write ("" for nothing
// yet); close after the answer.
class LocalServer final
{
public:
    using Reply = std::function<QByteArray(const QByteArray &)>;
    explicit LocalServer(Reply reply, bool greetFirst = false)
    {
        std::promise<quint16> port;
        auto ready = port.get_future();
        m_thread.reset(QThread::create([this, reply, greetFirst, &port] {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost);
            port.set_value(server.serverPort());
            while (!m_stop) {
                if (!server.waitForNewConnection(50))
                    continue;
                QTcpSocket *socket = server.nextPendingConnection();
                QByteArray got;
                QByteArray answer = greetFirst ? reply(got) : QByteArray();
                QDeadlineTimer deadline(3000);
                while (answer.isEmpty() && !deadline.hasExpired() && !m_stop) {
                    if (socket->waitForReadyRead(50))
                        got += socket->readAll();
                    answer = reply(got);
                }
                socket->write(answer);
                socket->waitForBytesWritten(1000);
                socket->disconnectFromHost();
                if (socket->state() != QAbstractSocket::UnconnectedState)
                    socket->waitForDisconnected(500);
                delete socket;
            }
        }));
        m_thread->start();
        m_port = ready.get();
    }
    ~LocalServer()
    {
        m_stop = true;
        m_thread->wait();
    }
    quint16 port() const { return m_port; }

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop { false };
    quint16 m_port = 0;
};

QByteArray httpReply(const QByteArray &request, const QByteArray &statusLine)
{
    if (!request.contains("\r\n\r\n"))
        return {};
    return statusLine + "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
}

bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QTest::qWait(50);
    }
    return condition();
}

} // namespace

class TstOvMIpc final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QList<qint64> m_started; // helpers started through Ipc_AppShell, ended by id

    QString helperCommand(const QString &mode) const
    {
        return u"\""_s + QCoreApplication::applicationFilePath() + u"\" "_s + mode;
    }

    std::optional<platform::windows::WindowEntry> windowTitled(const QString &title) const
    {
        for (const auto &w : platform::windows::list()) {
            if (w.title == title)
                return w;
        }
        return std::nullopt;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        platform::windows::setServerDirectory(m_dir.filePath(u"windows"_s));
        QVERIFY(platform::windows::startServer());
    }

    void cleanupTestCase()
    {
        for (const qint64 pid : std::as_const(m_started))
            ::kill(pid_t(pid), SIGTERM);
        platform::windows::stopServer();
    }

    // The name is the executable's file name or the name it was started under, exactly. The
    // link's name is this program's own: a suite running beside this one starts its own.
    static QString linkName()
    {
        return u"kvmysqld"_s + QString::number(QCoreApplication::applicationPid());
    }
    void processIsRunningMatchesExactNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("running");
        const QString link = linkName();
        QTest::newRow("link name") << link << true;
        QTest::newRow("executable") << u"sleep"_s << true;
        QTest::newRow("other case") << link.toUpper() << false;
        QTest::newRow("with Windows extension") << link + u".exe"_s << false;
        QTest::newRow("part of the name") << link.chopped(1) << false;
        QTest::newRow("folder and name") << u"bin/"_s + link << false;
        QTest::newRow("blank around the asked name") << u" "_s + link << false;
        QTest::newRow("empty") << QString() << false;
    }
    void processIsRunningMatchesExactNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, running);
        const QString link = m_dir.filePath(u"bin/"_s + linkName());
        QDir().mkpath(m_dir.filePath(u"bin"_s));
        if (!QFile::exists(link))
            QVERIFY(QFile::link(QStandardPaths::findExecutable(u"sleep"_s), link));
        QProcess server;
        server.start(link, { u"30"_s });
        QVERIFY(server.waitForStarted());
        QCOMPARE(Ipc_ProcessIsRunning(name), running);
        server.kill();
        server.waitForFinished();
        if (running)
            QVERIFY(waitFor([&] { return !Ipc_ProcessIsRunning(linkName()); }));
    }

    void appIsRunningSearchesTitlesOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("running");
        QTest::newRow("lower case word of the title") << u"kivora"_s << true;
        QTest::newRow("middle of the title") << u"de PACIENTE"_s << true;
        QTest::newRow("hidden window's title") << u"Oculta"_s << true;
        QTest::newRow("object name only") << u"MainWindowClass"_s << false;
        QTest::newRow("not there") << u"Agenda"_s << false;
    }
    void appIsRunningSearchesTitlesOnly()
    {
        QFETCH(QString, name);
        QFETCH(bool, running);
        QWindow main;
        main.setObjectName(u"MainWindowClass"_s);
        main.setTitle(u"Ficha de Paciente - Kivora"_s);
        main.show();
        QWindow hidden;
        hidden.setTitle(u"Ventana oculta"_s);
        hidden.create();
        QCOMPARE(Ipc_AppIsRunning(name), running);
    }

    // A program's window appears after it has started: AppShell finds none at once, and the
    // window of the other program is then seen, activated and restored through its server.
    void appShellDoesNotWaitForTheWindow()
    {
        const QString title = u"Ayudante de prueba %1"_s.arg(QCoreApplication::applicationPid());
        const qint32 handle
            = Ipc_AppShell(helperCommand(u"--window-helper \"%1\" \"%2\" 1000"_s.arg(
                platform::windows::serverDirectory(), title)));
        QCOMPARE(handle, 0);
        QVERIFY(waitFor([&] { return Ipc_AppIsRunning(title); }));
        const auto window = windowTitled(title);
        QVERIFY(window.has_value());
        m_started << window->pid;
        QVERIFY(window->pid != QCoreApplication::applicationPid());
        QCOMPARE(window->state, platform::windows::Minimized);

        Ipc_AppActivate(QString::number(window->handle));
        QVERIFY(waitFor([&] {
            const auto now = windowTitled(title);
            return now && now->state == platform::windows::Normal;
        }));
    }

    void appActivateRestoresByTitleOrHandle_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("restored");
        QTest::newRow("title") << u"Recordatorio - Kivora"_s << true;
        QTest::newRow("title in other case") << u"RECORDATORIO - KIVORA"_s << true;
        QTest::newRow("handle") << u"<handle>"_s << true;
        QTest::newRow("zero") << u"0"_s << false;
        QTest::newRow("part of the title") << u"Recordatorio"_s << false;
        QTest::newRow("unknown handle") << u"12345"_s << false;
    }
    void appActivateRestoresByTitleOrHandle()
    {
        QFETCH(QString, argument);
        QFETCH(bool, restored);
        QWindow window;
        window.setTitle(u"Recordatorio - Kivora"_s);
        window.showMinimized();
        if (argument == u"<handle>")
            argument = QString::number(platform::windows::handleOf(&window));
        Ipc_AppActivate(argument);
        QCOMPARE(!(window.windowStates() & Qt::WindowMinimized), restored);
        QVERIFY(window.isVisible());
    }

    // The command line is split into a program and its arguments; no shell sees it.
    void appShellStartsWithoutShell()
    {
        const QString folder = m_dir.filePath(u"a folder"_s);
        QDir().mkpath(folder);
        const QString program = folder + u"/helper"_s;
        QVERIFY(QFile::link(QCoreApplication::applicationFilePath(), program));
        const QString out = m_dir.filePath(u"args.txt"_s);
        const QString marker = m_dir.filePath(u"marker"_s);
        const QString line = u"\"%1\" --write-args \"%2\" one \"two words\" $(touch %3) ;x"_s.arg(
            program, out, marker);
        QCOMPARE(Ipc_AppShell(line), 0);
        QVERIFY(waitFor([&] { return QFile(out).size() > 0; }));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(f.readAll()),
            u"one\ntwo words\n$(touch\n%1)\n;x\n"_s.arg(marker));
        QVERIFY(!QFile::exists(marker));
    }

    void appShellRaisesForAMissingProgram()
    {
        try {
            Ipc_AppShell(m_dir.filePath(u"no/such/program"_s));
            QFAIL("no error raised");
        } catch (const OvError &e) {
            QCOMPARE(e.number, long(platform::errFileNotFound));
        }
    }

    // Any HTTP answer, whatever its status, or an FTP greeting opens the address.
    void pingAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("urlPattern");
        QTest::addColumn<bool>("answers");
        QTest::newRow("http ok") << u"http 200"_s << u"http://127.0.0.1:%1/index.html"_s << true;
        QTest::newRow("http not found") << u"http 404"_s << u"http://127.0.0.1:%1/x"_s << true;
        QTest::newRow("http redirect") << u"http 302"_s << u"HTTP://127.0.0.1:%1/"_s << true;
        QTest::newRow("garbage answer") << u"garbage"_s << u"http://127.0.0.1:%1/"_s << false;
        QTest::newRow("ftp greeting") << u"ftp 220"_s << u"ftp://127.0.0.1:%1/a.zip"_s << true;
        QTest::newRow("ftp refusal") << u"ftp 421"_s << u"ftp://127.0.0.1:%1/"_s << false;
        QTest::newRow("silent server") << u"silent"_s << u"http://127.0.0.1:%1/"_s << false;
        QTest::newRow("closed port") << u"closed"_s << u"http://127.0.0.1:%1/"_s << false;
        QTest::newRow("no scheme") << u"http 200"_s << u"127.0.0.1:%1"_s << false;
        QTest::newRow("other scheme") << u"http 200"_s << u"gopher://127.0.0.1:%1/"_s << false;
        QTest::newRow("empty") << u"http 200"_s << QString() << false;
    }
    void pingAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, urlPattern);
        QFETCH(bool, answers);
        setPingTimeout(1500);
        std::unique_ptr<LocalServer> server;
        QTcpServer silent;
        quint16 port = 0;
        if (kind.startsWith(u"http ")) {
            const QByteArray status = "HTTP/1.1 " + kind.mid(5).toLatin1() + " X";
            server = std::make_unique<LocalServer>(
                [status](const QByteArray &r) { return httpReply(r, status); });
        } else if (kind == u"garbage") {
            server = std::make_unique<LocalServer>([](const QByteArray &r) {
                return r.contains("\r\n\r\n") ? QByteArray("hello\r\n\r\n") : QByteArray();
            });
        } else if (kind.startsWith(u"ftp ")) {
            const QByteArray greeting = kind.mid(4).toLatin1() + " Service\r\n";
            server = std::make_unique<LocalServer>(
                [greeting](const QByteArray &) { return greeting; }, true);
        } else if (kind == u"silent") {
            // Listens, and the system accepts the connection, but nobody ever answers.
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            port = silent.serverPort();
        } else {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            port = silent.serverPort();
            silent.close();
        }
        if (server)
            port = server->port();
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(
            Inet_Ping(urlPattern.contains(u"%1") ? urlPattern.arg(port) : urlPattern), answers);
        QVERIFY2(timer.elapsed() < 5000, "the wait is bounded");
    }

    void isWebConnectedSetsTheConnectionKind()
    {
        QString connType = u"left over"_s;
        const bool connected = Inet_IsWebConnected(connType);
        const QStringList kinds { u"LAN"_s, u"Modem"_s, u"Proxy"_s };
        QVERIFY2(connType.isEmpty() || kinds.contains(connType), qPrintable(connType));
        QCOMPARE(connected, !connType.isEmpty());
    }
};

int main(int argc, char *argv[])
{
    if (argc > 4 && qstrcmp(argv[1], "--window-helper") == 0)
        return windowHelper(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--write-args") == 0)
        return writeArgs(argc, argv);
    QGuiApplication app(argc, argv);
    TstOvMIpc test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ov_m_ipc.moc"
