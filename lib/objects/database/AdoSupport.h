#pragma once

#include <QString>

// Small helpers the members of the database object share.
namespace OvObjects::dbsupport {

// folder + "/" + sub, with "\" read as "/" and no doubled separator.
QString below(const QString &folder, const QString &sub);
// The database password: KIVORA_DB_PASSWORD, else [Database] DbPassword, else "quarzo".
QString databasePassword(const QString &iniPath);
// The ODBC driver: [Database] Driver, else "MariaDB Unicode".
QString driverName(const QString &iniPath);
// A value as a quoted SQL text: ' doubled, \ escaped.
QString sqlQuote(const QString &value);
// VB's Trim: blanks only.
QString trimBlanks(const QString &s);

} // namespace OvObjects::dbsupport
