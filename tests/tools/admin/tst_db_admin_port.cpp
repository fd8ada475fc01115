// The installation's port: kept by the update, the one every program of the run asks, refused
// when it is set and is no port; the run stops only the server it started.
#include "free_port.h"
#include "own_server.h"
#include "test_helpers.h"
#include "tool_fixture.h"

#include "repairs/L_Index.h"
#include "repairs/L_Index_Consultations.h"
#include "repairs/L_Index_Products.h"
#include "schema/Refusals.h"

#include "objects/ovshared/Ov_M_File.h"
#include "objects/server/MariaDbServer.h"
#include "platform/core/ado/OdbcConnection.h"
#include "platform/core/ado/OdbcRecordset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using admintest::Run;

const QString kUnset = u"<unset>"_s;

// A silent run with KIVORA_DB_PORT as given (kUnset: not in the environment).
Run runAdmin(const testsupport::Installation &inst, const QStringList &args, const QString &envPort,
    int timeoutMs = 240000)
{
    QProcessEnvironment env = admintest::silentRunEnvironment();
    env.remove(u"KIVORA_DB_PORT"_s);
    if (envPort != kUnset)
        env.insert(u"KIVORA_DB_PORT"_s, envPort);
    return admintest::runProgram(inst.path(u"Exe/kivora-admin"_s), args, env, timeoutMs);
}

// Puts a recorder in place of the engine's program: it writes its arguments, one call a line,
// to log, then runs the real program (or, without one, fails).
void record(const testsupport::Installation &inst, const QString &program, const QString &log,
    const QString &real)
{
    const QString path = inst.path(u"DataEngine/mysql/bin/"_s + program);
    QFile::remove(path);
    QByteArray script = "#!/bin/sh\necho \"$*\" >>'" + QFile::encodeName(log) + "'\n";
    script += real.isEmpty() ? QByteArray("exit 1\n")
                             : "exec '" + QFile::encodeName(real) + "' \"$@\"\n";
    testsupport::writeBytes(path, script);
    QFile::setPermissions(
        path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The ports the recorded calls asked for.
QSet<QString> askedPorts(const QString &log)
{
    QSet<QString> ports;
    static const QRegularExpression port(u"--port=(\\S*)"_s);
    for (auto m = port.globalMatch(QString::fromLocal8Bit(testsupport::readBytes(log)));
         m.hasNext();)
        ports.insert(m.next().captured(1));
    return ports;
}

// The refusals the update's log holds.
QList<Admin::L_Ado::Refusal> loggedRefusals(const QString &log)
{
    QList<Admin::L_Ado::Refusal> out;
    static const QRegularExpression head(u"^\\S+ \\S+ version (\\d+): (.*)$"_s);
    static const QRegularExpression error(u"^\\s+error (-?\\d+): (.*)$"_s);
    const QStringList lines = QString::fromUtf8(testsupport::readBytes(log)).split(u"\r\n"_s);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const auto h = head.match(lines.at(i));
        const auto e = error.match(lines.at(i + 1));
        if (h.hasMatch() && e.hasMatch())
            out.append(
                { h.captured(1).toLong(), h.captured(2), e.captured(1).toLong(), e.captured(2) });
    }
    return out;
}

// Every listed index whose table and columns the database has, under its name or another
// one that leads with its columns; the ones missing.
QStringList missingIndexes(platform::ado::Connection &cn)
{
    QHash<QString, QSet<QString>> columns;
    QHash<QString, QList<QStringList>> indexes;
    for (auto rs = cn.Execute(u"SELECT LOWER(TABLE_NAME), LOWER(COLUMN_NAME) FROM "
                              u"information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"_s);
         !rs->Eof(); rs->MoveNext())
        columns[rs->Fields(0).Value().toString()].insert(rs->Fields(1).Value().toString());
    for (auto rs = cn.Execute(u"SELECT LOWER(TABLE_NAME), LOWER(GROUP_CONCAT(COLUMN_NAME ORDER "
                              u"BY SEQ_IN_INDEX)) FROM information_schema.STATISTICS WHERE "
                              u"TABLE_SCHEMA = DATABASE() GROUP BY TABLE_NAME, INDEX_NAME"_s);
         !rs->Eof(); rs->MoveNext())
        indexes[rs->Fields(0).Value().toString()] << rs->Fields(1).Value().toString().split(u',');
    QStringList entries = Admin::CF_M_IndexData::entries();
    entries << Admin::L_Index::searchIndexes() << Admin::L_Index::productIndexes()
            << Admin::L_Index_Consultations::consultationIndexes() << Admin::L_Index::diaryIndexes()
            << Admin::L_Index::balanceIndexes();
    QStringList missing;
    for (const QString &entry : std::as_const(entries)) {
        const QStringList parts = entry.split(u'|');
        const QString table = parts.at(1).toLower();
        QStringList wanted;
        for (const QString &c : parts.at(2).split(u','))
            wanted << c.section(u'(', 0, 0).trimmed().toLower();
        bool known = columns.contains(table);
        for (const QString &c : std::as_const(wanted))
            known = known && columns.value(table).contains(c);
        bool covered = false;
        for (const QStringList &has : indexes.value(table))
            covered = covered || has.mid(0, wanted.size()) == wanted;
        if (known && !covered)
            missing << entry;
    }
    return missing;
}

bool answers(const testsupport::Installation &inst, int port)
{
    OvObjects::MariaDbServer::Options o;
    o.binDir = inst.path(u"DataEngine/mysql/bin"_s);
    o.dataDir = inst.path(u"Data/Database/datadir"_s);
    o.port = port;
    return OvObjects::MariaDbServer(o).ping({ u"root"_s, QString() });
}

} // namespace

class TstDbAdminPort final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void portKept();
    void refusedPorts_data();
    void refusedPorts();
    void defaultPort();
};

void TstDbAdminPort::initTestCase()
{
    if (testsupport::serverProgram(u"mariadbd"_s).isEmpty())
        QSKIP("the MariaDB server programs are not installed");
}

// [Database] Port=N through a fresh update and the demo data: the key stays, every call of the
// engine's client names N, and no server is left behind.
void TstDbAdminPort::portKept()
{
    const int port = testsupport::freePort();
    const auto inst = admintest::installation(
        true, admintest::kToolIni + u"Port="_s + QString::number(port) + u"\r\n"_s);
    const QString dataDir = inst->path(u"Data/Database/datadir"_s);
    const testsupport::OwnServerGuard guard(dataDir);
    const QString log = inst->path(u"mariadb-admin.calls"_s);
    record(*inst, u"mariadb-admin"_s, log, testsupport::serverProgram(u"mariadb-admin"_s));

    for (const QString &arg : { u"U:"_s, u"S:es"_s }) {
        const Run r = runAdmin(*inst, { arg }, kUnset);
        if (arg == u"U:"_s) {
            // What a new database refused is exactly the listed refusals, each as often.
            const QList<Admin::L_Ado::Refusal> refused
                = loggedRefusals(inst->path(u"Data/AdminUpdate.log"_s));
            const Admin::Refusals::Check check = Admin::Refusals::check(refused);
            QVERIFY2(check.unexpected.isEmpty(), qPrintable(check.unexpected.join(u'\n')));
            QList<int> counts(Admin::Refusals::expected().size(), 0);
            for (const Admin::L_Ado::Refusal &one : refused)
                ++counts[Admin::Refusals::match(one)];
            for (qsizetype i = 0; i < counts.size(); ++i) {
                const Admin::Refusals::Expected &e = Admin::Refusals::expected().at(i);
                QVERIFY2(counts.at(i) == e.count,
                    qPrintable(QString::number(e.step) + u" "_s + e.words.join(u' ') + u": "_s
                        + QString::number(counts.at(i))));
            }
            QVERIFY2(r.out.contains(u"Refusals expected of a new database:"_s), qPrintable(r.out));
        }
        QVERIFY2(r.status == 0, qPrintable(arg + u" "_s + QString::number(r.status) + r.err));
        QVERIFY2(!r.err.contains(u"did not stop"_s), qPrintable(r.err));
        QCOMPARE(OvObjects::Ov_M_File::File_IniRead(inst->iniPath(), u"Database"_s, u"Port"_s),
            QString::number(port));
        QVERIFY(testsupport::serversOn(dataDir).isEmpty());
        QVERIFY(!answers(*inst, port));
    }
    QCOMPARE(askedPorts(log), QSet<QString> { QString::number(port) });

    // A server that ran before the update is left running.
    OvObjects::MariaDbServer::Options o;
    o.binDir = inst->path(u"DataEngine/mysql/bin"_s);
    o.dataDir = dataDir;
    o.port = port;
    o.bindAddress = u"127.0.0.1"_s;
    OvObjects::MariaDbServer server(o);
    QVERIFY2(server.start({ u"root"_s, u"quarzo"_s }), qPrintable(server.lastError()));
    {
        platform::ado::ConnectionParams p = testsupport::testServer(u"kivora"_s);
        p.port = port;
        p.password = u"quarzo"_s;
        platform::ado::Connection cn;
        cn.Open(p.toConnectionString());
        const QStringList missing = missingIndexes(cn);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }
    const Run again = runAdmin(*inst, { u"U:"_s }, kUnset);
    QVERIFY2(again.status == 0, qPrintable(again.err));
    QVERIFY(answers(*inst, port));
    QVERIFY(server.stop({ u"root"_s, u"quarzo"_s }));
    QCOMPARE(askedPorts(log), QSet<QString> { QString::number(port) });
}

void TstDbAdminPort::refusedPorts_data()
{
    QTest::addColumn<QString>("envPort");
    QTest::addColumn<QString>("keyLine"); // the [Database] line beside Server, or none
    QTest::addColumn<QString>("named");

    QTest::newRow("empty variable") << QString() << u"Port=3312"_s << u"KIVORA_DB_PORT"_s;
    QTest::newRow("variable abc") << u"abc"_s << QString() << u"KIVORA_DB_PORT"_s;
    QTest::newRow("variable 0") << u"0"_s << QString() << u"KIVORA_DB_PORT"_s;
    QTest::newRow("variable 70000") << u"70000"_s << QString() << u"KIVORA_DB_PORT"_s;
    QTest::newRow("empty key") << kUnset << u"Port="_s << u"[Database] Port"_s;
    QTest::newRow("key abc") << kUnset << u"Port=abc"_s << u"[Database] Port"_s;
    QTest::newRow("key 70000") << kUnset << u"Port=70000"_s << u"[Database] Port"_s;
}

// Set and no port: refused before anything starts, naming the setting.
void TstDbAdminPort::refusedPorts()
{
    QFETCH(QString, envPort);
    QFETCH(QString, keyLine);
    QFETCH(QString, named);
    const auto inst = admintest::installation(
        true, admintest::kToolIni + (keyLine.isEmpty() ? QString() : keyLine + u"\r\n"_s));
    const QString log = inst->path(u"mariadb-admin.calls"_s);
    record(*inst, u"mariadb-admin"_s, log, QString());
    for (const QString &arg : { u"U:"_s, u"S:es"_s }) {
        const Run r = runAdmin(*inst, { arg }, envPort, 30000);
        QCOMPARE(r.status, int(Admin::L::exitNoInstallation));
        QVERIFY2(r.err.contains(named) && r.err.contains(u"is no port"_s), qPrintable(r.err));
    }
    QVERIFY(!QFileInfo::exists(log));
    QVERIFY(QDir(inst->path(u"Data/Database"_s)).isEmpty());
}

// Neither the variable nor the key: the default port, and only it. The engine's programs here
// only record and fail, so nothing is started and nothing listens.
void TstDbAdminPort::defaultPort()
{
    const auto inst = admintest::installation(true);
    const QString log = inst->path(u"engine.calls"_s);
    for (const QString &program : { u"mariadb-admin"_s, u"mariadbd"_s, u"mariadb-install-db"_s })
        record(*inst, program, log, QString());
    const Run r = runAdmin(*inst, { u"U:"_s }, kUnset, 120000);
    QCOMPARE(r.status, int(Admin::L::exitNoConnection));
    QVERIFY2(r.err.contains(u"port 3311"_s), qPrintable(r.err));
    const QSet<QString> asked = askedPorts(log);
    QVERIFY2(asked.isEmpty() || asked == QSet<QString> { u"3311"_s },
        qPrintable(QStringList(asked.cbegin(), asked.cend()).join(u' ')));
}

QTEST_GUILESS_MAIN(TstDbAdminPort)
#include "tst_db_admin_port.moc"
