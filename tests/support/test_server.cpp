#include "test_server.h"

#include "objects/server/NetworkAccount.h"
#include "platform/core/vb/OvError.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace testsupport {

QString testPort()
{
    return qEnvironmentVariable("KIVORA_TEST_DB_PORT");
}

platform::ado::ConnectionParams testServer(const QString &database)
{
    platform::ado::ConnectionParams p;
    p.server = u"127.0.0.1"_s;
    p.port = testPort().toInt();
    p.user = u"root"_s;
    p.database = database;
    return p;
}

std::unique_ptr<platform::ado::Connection> rootSession(const QString &database)
{
    auto cn = std::make_unique<platform::ado::Connection>();
    cn->Open(testServer(database).toConnectionString());
    return cn;
}

QString uniqueName(const QString &prefix)
{
    return prefix + QString::number(QRandomGenerator::global()->generate64() % 1000000000000ULL);
}

QString networkAccount(const QString &database)
{
    // The test server resolves no names: its sessions come from 127.0.0.1.
    const QString user = uniqueName(u"kvn"_s);
    auto root = rootSession();
    root->executeNoRecords(u"CREATE USER '"_s + user + u"'@'127.0.0.1' IDENTIFIED BY ''"_s);
    for (const QString &sql :
        OvObjects::NetworkAccount::grantStatements(user, u"127.0.0.1"_s, database))
        root->executeNoRecords(sql);
    return user;
}

QString testIni(const QString &database, const QString &head)
{
    return head + u"[Database]\r\nServer=127.1\r\nUid="_s + networkAccount(database)
        + u"\r\nPort="_s + testPort() + u"\r\nDatabase="_s + database + u"\r\n"_s;
}

namespace {

// The session is opened in the new database rather than moved there with USE, which the
// ODBC driver answers with a read past the end of its own copy of the name.
std::unique_ptr<platform::ado::Connection> createAndOpen(const QString &database)
{
    rootSession()->executeNoRecords(u"CREATE DATABASE "_s + database);
    return rootSession(database);
}

} // namespace

ScratchDatabase::ScratchDatabase(const QString &prefix)
    : name(uniqueName(prefix))
    , m_root(createAndOpen(name))
{ }

ScratchDatabase::~ScratchDatabase()
{
    try {
        m_root->executeNoRecords(u"DROP DATABASE IF EXISTS "_s + name);
    } catch (const OvError &e) {
        // The run's server is thrown away afterwards; the reason is worth a line.
        qWarning(
            "scratch database %s left behind: %s", qPrintable(name), qPrintable(e.description));
    }
}

void ScratchDatabase::exec(const QString &sql)
{
    m_root->executeNoRecords(sql);
}

QVariant ScratchDatabase::value(const QString &sql)
{
    auto rs = m_root->Execute(sql);
    return rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
}

QVariantList ScratchDatabase::column(const QString &sql)
{
    auto rs = m_root->Execute(sql);
    QVariantList out;
    for (; rs && !rs->Eof(); rs->MoveNext())
        out.append(rs->Fields(0).Value());
    return out;
}

} // namespace testsupport
