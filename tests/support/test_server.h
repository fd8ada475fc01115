#pragma once

// The private test server of a test run (scripts/testdb.sh exports its port as
// KIVORA_TEST_DB_PORT), reached as root over TCP on 127.0.0.1, and databases of a test's
// own on it, so test programs can run in parallel.

#include "platform/core/ado/OdbcConnection.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace testsupport {

// The test server's port as the environment gives it; empty when no test server runs.
QString testPort();

// root at 127.0.0.1 on the test server, in database when one is given.
platform::ado::ConnectionParams testServer(const QString &database = {});

// An open root session on the test server.
std::unique_ptr<platform::ado::Connection> rootSession(const QString &database = {});

// prefix and a random number: a name of a test's own for a database or an account.
QString uniqueName(const QString &prefix);

// An account of the test's own with the rights of the practice's network account on
// database (and no password): what every program's session holds at a practice.
QString networkAccount(const QString &database);

// Kivora.ini text that points the database object at database on the test server, as the
// network account; head goes before the [Database] section.
QString testIni(const QString &database, const QString &head = {});

// A database of its own under a random name, created on construction with a root session
// that stays in it, and dropped at the end.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(const QString &prefix = QStringLiteral("kvt_"));
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;

    void exec(const QString &sql);
    // The first column of the first row; an invalid value when there is no row.
    QVariant value(const QString &sql);
    // The first column of every row.
    QVariantList column(const QString &sql);
    platform::ado::Connection &session() { return *m_root; }

    const QString name;

private:
    std::unique_ptr<platform::ado::Connection> m_root;
};

} // namespace testsupport
