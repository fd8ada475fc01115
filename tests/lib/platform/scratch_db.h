#pragma once

// A database of a test's own on the private test server, so test programs run in parallel:
// created under a random name with a root session, dropped at the end.

#include "platform/OdbcConnection.h"

#include <QRandomGenerator>
#include <QString>

namespace platformtest {

// Creates <prefix><random number> on the server of params and returns its name.
inline QString createScratchDb(const QString &prefix, const platform::ado::ConnectionParams &server)
{
    const QString name
        = prefix + QString::number(QRandomGenerator::global()->generate() % 100000000);
    platform::ado::Connection admin;
    admin.Open(server.toConnectionString());
    admin.executeNoRecords(QStringLiteral("CREATE DATABASE ") + name);
    return name;
}

// Drops it; an empty name (a test that never created one) is left alone.
inline void dropScratchDb(const QString &name, const platform::ado::ConnectionParams &server)
{
    if (name.isEmpty())
        return;
    platform::ado::Connection admin;
    admin.Open(server.toConnectionString());
    admin.executeNoRecords(QStringLiteral("DROP DATABASE IF EXISTS ") + name);
}

} // namespace platformtest
