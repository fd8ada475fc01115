#pragma once

#include "platform/core/ado/OdbcConnection.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace bench {

constexpr int kRuns = 3;

// Milliseconds of the fastest of kRuns runs.
double bestOf(const std::function<void()> &run);

void write(const QString &path, const QString &text);

// A database of a random name on the test server, dropped again at the end.
struct ScratchDatabase
{
    platform::ado::ConnectionParams params;
    platform::ado::Connection admin;
    QString name;

    ScratchDatabase(const QString &port, const QString &prefix);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;
};

// The table "bench" of the fetch figures: 10 columns of texts, numbers and dates, rows 1..rows.
void createBenchTable(ScratchDatabase &scratch, int rows);

// An installation folder whose ini points the database object at the test server.
struct Installation
{
    QTemporaryDir tmp;
    QString root = tmp.path() + QStringLiteral("/Kivora");

    Installation(const QString &port, const QString &database, const QString &langCsv);
};

} // namespace bench
