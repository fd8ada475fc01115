#pragma once

#include <QString>
#include <QStringList>

// The tables of an older database that the schema steps expect and that no step creates
// (schema/baseline.sql, compiled in). A new database gets them before its first update, so
// new and old databases follow the same steps.
namespace Admin::Baseline {

// The statements of the baseline, cut at each ";" outside quoted text; blank pieces left out.
QStringList statements(const QString &sqlText);
// The tables the baseline creates, in lower case.
QStringList tableNames(const QString &sqlText);
// The compiled-in baseline text.
QString text();

// True when the connected database has no _actualizacion and none of the baseline tables.
bool isNewDatabase();
// Runs every statement of the baseline as written (no dialect translation). A refused
// statement is logged and the next one runs. Returns the number of statements that ran.
int create();
// create() when isNewDatabase(); true when it ran.
bool createIfNew();

} // namespace Admin::Baseline
