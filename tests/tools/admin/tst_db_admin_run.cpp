// kivora-admin run from its command line on fresh installations, each with its own server,
// and the window's shutdown of that server.
#include "free_port.h"
#include "own_server.h"
#include "test_helpers.h"
#include "tool_fixture.h"

#include "AdminMain.h"

#include "window/MainForm.h"

#include "objects/server/MariaDbServer.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"
#include "platform/core/ui/MsgBox.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using admintest::Run;

Run runAdmin(const QString &program, const QStringList &args, int port, int timeoutMs = 240000)
{
    QProcessEnvironment env = admintest::silentRunEnvironment(port);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    return admintest::runProgram(program, args, env, timeoutMs);
}

// The end of the server's own log, for a failure message.
QString serverLog(const testsupport::Installation &inst)
{
    QFile f(inst.path(u"Data/Database/datadir/Kivora.err"_s));
    if (!f.open(QIODevice::ReadOnly))
        return u"\n(no server log)"_s;
    const QByteArray all = f.readAll();
    return u"\nserver log:\n"_s + QString::fromLocal8Bit(all.right(3000));
}

// A program that holds the port: it takes connections and says nothing, or a line of text.
class Squatter final
{
public:
    Squatter(int port, QByteArray banner)
        : m_banner(std::move(banner))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_listening = m_fd >= 0
            && ::bind(m_fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0
            && ::listen(m_fd, 64) == 0;
        // A silent one never accepts: the system completes the connections all the same.
        if (m_listening && !m_banner.isEmpty())
            m_thread = std::thread([this] { serve(); });
    }
    ~Squatter()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        for (int c : m_clients)
            ::close(c);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Squatter(const Squatter &) = delete;
    Squatter &operator=(const Squatter &) = delete;
    bool listening() const { return m_listening; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd p { m_fd, POLLIN, 0 };
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                continue;
            // The connection stays open and hears nothing more.
            (void)!::send(c, m_banner.constData(), size_t(m_banner.size()), MSG_NOSIGNAL);
            m_clients.append(c);
        }
    }

    QByteArray m_banner;
    int m_fd = -1;
    bool m_listening = false;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
    QList<int> m_clients;
};

bool answers(const testsupport::Installation &inst, int port)
{
    OvObjects::MariaDbServer::Options o;
    o.binDir = inst.path(u"DataEngine/mysql/bin"_s);
    o.dataDir = inst.path(u"Data/Database/datadir"_s);
    o.port = port;
    return OvObjects::MariaDbServer(o).ping({ u"root"_s, QString() });
}

// The tool's window in this process on an installation with a server of its own, stopped
// whatever happens, and the boxes answered by the test hook.
struct WindowRun
{
    const std::unique_ptr<testsupport::Installation> inst = admintest::installation(true);
    const testsupport::OwnServerGuard guard { inst->path(u"Data/Database/datadir"_s) };
    const int port = testsupport::freePort();

    WindowRun()
    {
        qputenv("KIVORA_DB_PORT", QByteArray::number(port));
        admintest::useInstallation(*inst);
        Admin::L::setCommandLine(QString());
        platform::ui::TestHook::enable();
        platform::ui::TestHook::clear();
    }
};

} // namespace

class TstDbAdminRun final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void silentRuns();
    void refusals_data();
    void refusals();
    void noServer();
    void foreignServer();
    void portSquatter_data();
    void portSquatter();
    void demoAndUpdateStatuses();
    void windowOverLostConnection();
    void failureMessages_data();
    void failureMessages();
    void wrongPassword();
    void windowWithoutConnection();
    void shutdownFromWindow();
};

void TstDbAdminRun::initTestCase()
{
    if (testsupport::serverProgram(u"mariadbd"_s).isEmpty())
        QSKIP("the MariaDB server programs are not installed");
}

void TstDbAdminRun::silentRuns()
{
    const auto inst = admintest::installation(true);
    const testsupport::OwnServerGuard guard(inst->path(u"Data/Database/datadir"_s));
    const int port = testsupport::freePort();
    const QString admin = inst->path(u"Exe/kivora-admin"_s);

    // A fresh installation: the server's data folder and the database are made on the way.
    Run r = runAdmin(admin, { u"U:"_s }, port);
    QVERIFY2(
        r.status == 0, qPrintable(QString::number(r.status) + u" "_s + r.err + serverLog(*inst)));
    // The old steps hold statements a new database refuses; they are counted and logged.
    QVERIFY2(r.out.contains(u"UPDATE FINISHED !! Failed statements: "_s), qPrintable(r.out));
    QVERIFY(QFileInfo::exists(inst->path(u"Data/AdminUpdate.log"_s)));
    QVERIFY2(!r.err.contains(u"MsgBox"_s), qPrintable(r.err));
    QVERIFY(QFileInfo(inst->path(u"Data/Database/datadir/kivora"_s)).isDir());
    QVERIFY(QFileInfo::exists(inst->path(u"Data/Database/datadir/Kivora.err"_s)));
    QVERIFY(!answers(*inst, port));

    // Again on the same installation, then the demo data. The update has given the accounts
    // their password, so connecting and stopping the server must follow them.
    r = runAdmin(admin, { u"U:"_s }, port);
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(u"UPDATE FINISHED !! Failed statements: 0"_s), qPrintable(r.out));
    QVERIFY(!answers(*inst, port));
    r = runAdmin(admin, { u"S:es"_s }, port);
    QVERIFY2(r.status == 0, qPrintable(QString::number(r.status) + u" "_s + r.err));
    QVERIFY(!answers(*inst, port));
}

void TstDbAdminRun::refusals_data()
{
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("installed"); // false: the program outside any installation
    QTest::addColumn<int>("status");

    const QString local = u"[Database]\r\nServer=localhost\r\nBindAddress=127.0.0.1\r\n"_s;
    QTest::newRow("lower-case update") << u"u:"_s << local << true << int(Admin::L::exitRefused);
    QTest::newRow("blank before update") << u" U:"_s << local << true << int(Admin::L::exitRefused);
    QTest::newRow("remote server")
        << u"U:"_s << u"[Database]\r\nServer=srv01\r\n"_s << true << int(Admin::L::exitNotServerPc);
    QTest::newRow("network share") << u"S:es"_s << u"[Database]\r\nDataPath=\\\\srv01\\k\r\n"_s
                                   << true << int(Admin::L::exitNotServerPc);
    QTest::newRow("no installation")
        << u"U:"_s << local << false << int(Admin::L::exitNoInstallation);
}

void TstDbAdminRun::refusals()
{
    QFETCH(QString, arg);
    QFETCH(QString, ini);
    QFETCH(bool, installed);
    QFETCH(int, status);
    const auto inst = admintest::installation(true, ini);
    // Outside any installation: a copy of the program in a folder of its own.
    QTemporaryDir elsewhere;
    const QString copy = elsewhere.filePath(u"kivora-admin"_s);
    QVERIFY(QFile::copy(QStringLiteral(KIVORA_ADMIN_EXE), copy));
    const QString program = installed ? inst->path(u"Exe/kivora-admin"_s) : copy;
    const Run r = runAdmin(program, { arg }, testsupport::freePort(), 30000);
    QCOMPARE(r.status, status);
    QVERIFY(!r.out.contains(u"UPDATE FINISHED"_s));
    // Nothing started, nothing made: the installation's empty database folder stays empty.
    QVERIFY(QDir(inst->path(u"Data/Database"_s)).isEmpty());
}

void TstDbAdminRun::noServer()
{
    const auto inst = admintest::installation(false);
    const Run r = runAdmin(inst->path(u"Exe/kivora-admin"_s), { u"U:"_s }, testsupport::freePort());
    QCOMPARE(r.status, int(Admin::L::exitNoConnection));
    QVERIFY(!r.out.contains(u"UPDATE FINISHED"_s));
}

void TstDbAdminRun::foreignServer()
{
    // Another program's server, on a data directory of its own, holds the port.
    const auto other = admintest::installation(true);
    const QString otherData = other->path(u"Data/Database/datadir"_s);
    const testsupport::OwnServerGuard otherGuard(otherData);
    const auto inst = admintest::installation(true);
    const testsupport::OwnServerGuard guard(inst->path(u"Data/Database/datadir"_s));
    const int port = testsupport::freePort();
    OvObjects::MariaDbServer::Options o;
    o.binDir = other->path(u"DataEngine/mysql/bin"_s);
    o.dataDir = otherData;
    o.port = port;
    o.bindAddress = u"127.0.0.1"_s;
    OvObjects::MariaDbServer foreign(o);
    const OvObjects::MariaDbAccount root { u"root"_s, QString() };
    QVERIFY2(foreign.start(root), qPrintable(foreign.lastError()));

    const Run r = runAdmin(inst->path(u"Exe/kivora-admin"_s), { u"U:"_s }, port, 60000);
    QCOMPARE(r.status, int(Admin::L::exitNoConnection));
    QVERIFY2(r.err.contains(u"not this installation's"_s), qPrintable(r.err));
    QVERIFY2(r.err.contains(QFileInfo(otherData).canonicalFilePath()), qPrintable(r.err));
    QVERIFY(!r.out.contains(u"UPDATE FINISHED"_s));

    // Untouched and still running: root keeps no password, no database, no network account.
    QVERIFY(foreign.ping(root));
    platform::ado::ConnectionParams p = testsupport::testServer();
    p.port = port;
    p.password.clear();
    platform::ado::Connection cn;
    cn.Open(p.toConnectionString());
    QCOMPARE(cn.Execute(u"SELECT COUNT(*) FROM information_schema.SCHEMATA "
                        u"WHERE SCHEMA_NAME = 'kivora'"_s)
                 ->Fields(0)
                 .Value()
                 .toInt(),
        0);
    QCOMPARE(cn.Execute(u"SELECT COUNT(*) FROM mysql.user WHERE User = 'global'"_s)
                 ->Fields(0)
                 .Value()
                 .toInt(),
        0);
    cn.Close();
    // The installation's own data directory was never started either.
    QVERIFY(!QFileInfo::exists(inst->path(u"Data/Database/datadir/mysql"_s)));
}

void TstDbAdminRun::portSquatter_data()
{
    QTest::addColumn<QByteArray>("banner");
    QTest::newRow("silent") << QByteArray();
    QTest::newRow("banner") << QByteArray("SSH-2.0-OpenSSH_9.2p1 Debian-2\r\n");
}

void TstDbAdminRun::portSquatter()
{
    QFETCH(QByteArray, banner);
    const auto inst = admintest::installation(true);
    const testsupport::OwnServerGuard guard(inst->path(u"Data/Database/datadir"_s));
    const int port = testsupport::freePort();
    const Squatter squatter(port, banner);
    QVERIFY(squatter.listening());

    QElapsedTimer t;
    t.start();
    const Run r = runAdmin(inst->path(u"Exe/kivora-admin"_s), { u"U:"_s }, port, 20000);
    QVERIFY2(r.status != -1, "the run did not end within 20 s");
    QCOMPARE(r.status, int(Admin::L::exitNoConnection));
    QVERIFY2(
        r.err.contains(u"port "_s + QString::number(port) + u" is in use by another program"_s),
        qPrintable(r.err));
    QVERIFY(t.elapsed() < 20000);
    QVERIFY(!QFileInfo::exists(inst->path(u"Data/Database/datadir/mysql"_s)));
}

// The statements on the installation's server, started for them and stopped again; the first
// column of the last one's first row.
static QVariant onServer(const testsupport::Installation &inst, int port, const QStringList &sql)
{
    OvObjects::MariaDbServer::Options o;
    o.binDir = inst.path(u"DataEngine/mysql/bin"_s);
    o.dataDir = inst.path(u"Data/Database/datadir"_s);
    o.port = port;
    o.bindAddress = u"127.0.0.1"_s;
    OvObjects::MariaDbServer server(o);
    const OvObjects::MariaDbAccount root { u"root"_s, u"quarzo"_s };
    if (!server.start(root))
        return QVariant(QString(u"server did not start: "_s + server.lastError()));
    QVariant value;
    {
        platform::ado::ConnectionParams p = testsupport::testServer(u"kivora"_s);
        p.port = port;
        p.password = root.password;
        platform::ado::Connection cn;
        cn.Open(p.toConnectionString());
        for (const QString &s : sql) {
            auto rs = cn.Execute(s);
            value = rs && rs->State() != platform::ado::adStateClosed && !rs->Eof()
                ? rs->Fields(0).Value()
                : QVariant();
        }
    }
    server.stop(root);
    return value;
}

// S: and U: end 0 only when they did everything: a table the database lacks is refused (4),
// any other error stops the demo data and keeps none of its rows (4), and an update that
// leaves a table of the final schema missing ends 4.
void TstDbAdminRun::demoAndUpdateStatuses()
{
    const auto inst = admintest::installation(true);
    const testsupport::OwnServerGuard guard(inst->path(u"Data/Database/datadir"_s));
    const int port = testsupport::freePort();
    const QString admin = inst->path(u"Exe/kivora-admin"_s);
    Run r = runAdmin(admin, { u"U:"_s }, port);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    r = runAdmin(admin, { u"S:es"_s }, port);
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(u" rows loaded, 0 rows refused"_s), qPrintable(r.out));

    // A table of the data set goes.
    QVERIFY(!onServer(*inst, port, { u"DROP TABLE clinicaref"_s }).isValid());
    r = runAdmin(admin, { u"S:es"_s }, port);
    QCOMPARE(r.status, int(Admin::L::exitFailed));
    QVERIFY2(QRegularExpression(u"Demo data: [1-9]\\d* rows loaded, [1-9]\\d* rows refused"_s)
                 .match(r.out)
                 .hasMatch(),
        qPrintable(r.out));
    QVERIFY(onServer(*inst, port, { u"SELECT COUNT(*) FROM cliente"_s }).toInt() > 0);
    r = runAdmin(admin, { u"U:"_s }, port);
    QCOMPARE(r.status, int(Admin::L::exitFailed));
    QVERIFY2(r.err.contains(u"table clinicaref missing"_s), qPrintable(r.err));

    // The last table of the data set refuses every row: what came before it is given back.
    QVERIFY(!onServer(*inst, port,
        { u"CREATE TRIGGER refuse_demo BEFORE INSERT ON proveedor FOR EACH ROW SIGNAL "
          u"SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the test'"_s })
                 .isValid());
    r = runAdmin(admin, { u"S:es"_s }, port);
    QCOMPARE(r.status, int(Admin::L::exitFailed));
    QVERIFY2(r.err.contains(u"refused by the test"_s), qPrintable(r.err));
    QVERIFY2(r.out.contains(u"Demo data: 0 rows loaded"_s), qPrintable(r.out));
    QCOMPARE(onServer(*inst, port, { u"SELECT COUNT(*) FROM cliente"_s }).toInt(), 0);
}

// The window over a server that went: an operation tells so instead of success, and an
// update whose server dies on the way sends nothing after the statement that found it gone.
void TstDbAdminRun::windowOverLostConnection()
{
    const WindowRun run;
    const auto &inst = run.inst;
    struct Undo
    {
        ~Undo()
        {
            Admin::L_Ado::setStatementObserver({});
            Admin::L_Ado::CloseConnection();
            platform::ui::TestHook::disable();
            qunsetenv("KIVORA_DB_PORT");
            Admin::L::setPaths({});
        }
    } undo;
    const QString lost = Admin::L_Ado::connectionLostText();
    const OvObjects::MariaDbAccount root { u"root"_s, QString() };
    OvObjects::MariaDbServer server = Admin::L_Ado::localServer();

    Admin::MainForm form;
    Admin::L::setStatusLabel(form.messageLabel());
    QVERIFY(Admin::L_Ado::Connect());
    QVERIFY(server.stop(root));
    form.findChildren<QCheckBox *>(u"chkFix"_s).at(7)->setChecked(true);
    form.findChild<QPushButton *>(u"cmdFix"_s)->click();
    QCOMPARE(form.messageLabel()->text(), u" "_s + lost);
    QCOMPARE(platform::ui::TestHook::shown().size(), 1);
    QCOMPARE(platform::ui::TestHook::shown().at(0).prompt, lost);
    form.findChild<QPushButton *>(u"cmdUpdate"_s)->click();
    QCOMPARE(form.messageLabel()->text(), u" "_s + lost);
    QVERIFY(!QFileInfo::exists(Admin::L_Ado::updateLogPath()));

    // Again, with the server killed while the update runs.
    QVERIFY(Admin::L_Ado::Connect());
    platform::ui::TestHook::clear();
    int sent = 0;
    int afterKill = -1;
    Admin::L_Ado::setStatementObserver([&](const QString &) {
        ++sent;
        if (afterKill >= 0) {
            ++afterKill;
        } else if (sent == 40) {
            for (qint64 pid : testsupport::serversOn(inst->path(u"Data/Database/datadir"_s)))
                ::kill(pid_t(pid), SIGKILL);
            QElapsedTimer t;
            t.start();
            while (!testsupport::serversOn(inst->path(u"Data/Database/datadir"_s)).isEmpty()
                && t.elapsed() < 20000)
                QTest::qWait(50);
            afterKill = 0;
        }
    });
    form.findChild<QPushButton *>(u"cmdUpdate"_s)->click();
    QVERIFY2(afterKill >= 0, "the update sent fewer than 40 statements");
    QVERIFY2(afterKill <= 1, qPrintable(QString::number(afterKill)));
    QCOMPARE(form.messageLabel()->text(), u" "_s + lost);
    QVERIFY(Admin::L_Ado::connectionLost());
}

void TstDbAdminRun::failureMessages_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("ini"); // empty: no Kivora.ini
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");

    const QByteArray local = "[Database]\r\nServer=localhost\r\nBindAddress=127.0.0.1\r\n";
    QTest::newRow("BindAddress not of this PC")
        << QStringList { u"U:"_s }
        << QByteArray("[Database]\r\nServer=localhost\r\nBindAddress=192.0.2.1\r\n") << false
        << int(Admin::L::exitNoConnection)
        << u"the BindAddress 192.0.2.1 of Kivora.ini is not an address of this PC"_s;
    QTest::newRow("settings file missing") << QStringList { u"U:"_s } << QByteArray() << false
                                           << int(Admin::L::exitNoInstallation) << u"is missing"_s;
    QTest::newRow("settings file read-only, a change due")
        << QStringList { u"U:"_s } << QByteArray(local + "DataPath=C:\\Kivora\\Data\r\n") << true
        << int(Admin::L::exitFailed) << u"cannot be written"_s;
    QTest::newRow("help") << QStringList { u"--help"_s } << local << false
                          << int(Admin::L::exitRefused) << u"Usage: kivora-admin"_s;
    QTest::newRow("window without a display")
        << QStringList {} << local << false << int(Admin::L::exitRefused)
        << u"Usage: kivora-admin"_s;
}

// Each failure says what it is, and nothing reinstalls Windows.
void TstDbAdminRun::failureMessages()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, ini);
    QFETCH(bool, readOnly);
    QFETCH(int, status);
    QFETCH(QString, said);
    const auto inst = admintest::installation(true);
    const testsupport::OwnServerGuard guard(inst->path(u"Data/Database/datadir"_s));
    QFile::remove(inst->iniPath());
    if (!ini.isEmpty())
        testsupport::writeBytes(inst->iniPath(), ini);
    if (readOnly)
        QVERIFY(QFile::setPermissions(inst->iniPath(), QFileDevice::ReadOwner));
    const Run r = runAdmin(inst->path(u"Exe/kivora-admin"_s), args, testsupport::freePort(), 60000);
    QCOMPARE(r.status, status);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
    QVERIFY2(!r.err.contains(u"Windows"_s), qPrintable(r.err));
    QVERIFY(!r.err.contains(u"does not answer"_s));
    if (!ini.isEmpty())
        QCOMPARE(testsupport::readBytes(inst->iniPath()), ini);
    QVERIFY(!QFileInfo::exists(inst->path(u"Data/Database/datadir/mysql"_s)));
}

// A server that refuses the configured password: said so, and the server the run started is
// stopped again.
void TstDbAdminRun::wrongPassword()
{
    const auto inst = admintest::installation(true);
    const QString dataDir = inst->path(u"Data/Database/datadir"_s);
    const testsupport::OwnServerGuard guard(dataDir);
    const int port = testsupport::freePort();
    OvObjects::MariaDbServer::Options o;
    o.binDir = inst->path(u"DataEngine/mysql/bin"_s);
    o.dataDir = dataDir;
    o.port = port;
    o.bindAddress = u"127.0.0.1"_s;
    OvObjects::MariaDbServer server(o);
    QVERIFY2(server.start({ u"root"_s, QString() }), qPrintable(server.lastError()));
    {
        platform::ado::ConnectionParams p = testsupport::testServer();
        p.port = port;
        platform::ado::Connection cn;
        cn.Open(p.toConnectionString());
        QStringList hosts;
        for (auto rs = cn.Execute(u"SELECT Host FROM mysql.user WHERE User = 'root'"_s); !rs->Eof();
             rs->MoveNext())
            hosts << rs->Fields(0).Value().toString();
        for (const QString &host : hosts)
            cn.executeNoRecords(
                u"SET PASSWORD FOR 'root'@'"_s + host + u"' = PASSWORD('right-pw')"_s);
    }
    QVERIFY(server.stop({ u"root"_s, u"right-pw"_s }));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KIVORA_DB_PORT"_s, QString::number(port));
    env.insert(u"KIVORA_DB_PASSWORD"_s, u"wrong-pw"_s);
    env.remove(u"DISPLAY"_s);
    p.setProcessEnvironment(env);
    p.start(inst->path(u"Exe/kivora-admin"_s), { u"U:"_s });
    QVERIFY(p.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitCode(), int(Admin::L::exitNoConnection));
    QVERIFY2(err.contains(u"refused the password"_s), qPrintable(err));
    QVERIFY(!err.contains(u"does not answer"_s));
    QElapsedTimer t;
    t.start();
    while (!testsupport::serversOn(dataDir).isEmpty() && t.elapsed() < 30000)
        QTest::qWait(100);
    QVERIFY2(testsupport::serversOn(dataDir).isEmpty(), "the server the run started still runs");
}

// A window run that cannot connect says why in a box.
void TstDbAdminRun::windowWithoutConnection()
{
    const auto inst = admintest::installation(false);
    qputenv("KIVORA_DB_PORT", QByteArray::number(testsupport::freePort()));
    admintest::useInstallation(*inst);
    Admin::L::setCommandLine(QString());
    platform::ui::TestHook::enable();
    platform::ui::TestHook::clear();
    const int status = Admin::AdminMain::runWindow(*qApp);
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    platform::ui::TestHook::disable();
    qunsetenv("KIVORA_DB_PORT");
    Admin::L::setPaths({});
    QCOMPARE(status, int(Admin::L::exitNoConnection));
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).title, u"Admin"_s);
    QVERIFY2(shown.at(0).prompt.startsWith(u"The database server does not answer on port"_s),
        qPrintable(shown.at(0).prompt));
}

void TstDbAdminRun::shutdownFromWindow()
{
    const WindowRun run;
    const auto &inst = run.inst;
    const int port = run.port;
    int ended = -1;
    Admin::L::setEndHandler([&ended](int status) { ended = status; });

    {
        Admin::MainForm form;
        Admin::L::setMainWindow(&form);
        QVERIFY(Admin::L_Ado::Connect());
        QVERIFY(answers(*inst, port));
        QVERIFY2(QRegularExpression(u"^Admin \\d+\\.\\d+\\.\\d+$"_s)
                     .match(form.windowTitle())
                     .hasMatch(),
            qPrintable(form.windowTitle()));
        form.findChild<QPushButton *>(u"cmdShutdown"_s)->click();
        QVERIFY(!form.tabs()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(ended != -1, 60000);
        QCOMPARE(ended, int(Admin::L::exitOk));
        QVERIFY(form.shutdownAttempts() == 0 && !form.shuttingDown());
    }
    QVERIFY(!answers(*inst, port));
    const QList<platform::ui::Shown> shown = platform::ui::TestHook::shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).prompt, u" All instances of Mysql were shut down."_s);
    QCOMPARE(shown.at(0).title, u"Operation successful"_s);

    Admin::L_Ado::CloseConnection();
    Admin::L::setEndHandler({});
    platform::ui::TestHook::disable();
    qunsetenv("KIVORA_DB_PORT");
    Admin::L::setPaths({});
}

QTEST_MAIN(TstDbAdminRun)
#include "tst_db_admin_run.moc"
