#pragma once

#include "objects/OvObjectsExport.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rights of the account every program of the practice connects with, and the statements
// that bring an account to them. The account holds what the programs use on the
// installation's database and nothing on the server's own: no account can be made, changed
// or given rights through it.
namespace OvObjects::NetworkAccount {

struct Grant
{
    QString privilege; // as SHOW GRANTS spells it: "SELECT", "GRANT OPTION"
    QString level; // "*.*" or "`kivora`.*"
    friend bool operator==(const Grant &, const Grant &) = default;
};

// The hosts the programs of the server PC come from (they reach their own server through
// 127.0.0.1), then "%" for the other PCs.
OVOBJECTS_EXPORT QStringList loopbackHosts();
OVOBJECTS_EXPORT QStringList hosts();

// What the account on host must hold on database.
OVOBJECTS_EXPORT QList<Grant> grantsFor(const QString &host, const QString &database);

// 'user'@'host', quoted.
OVOBJECTS_EXPORT QString accountName(const QString &user, const QString &host);

// Grants the account on host its list.
OVOBJECTS_EXPORT QStringList grantStatements(
    const QString &user, const QString &host, const QString &database);
// Creates the accounts that are missing (with the password) and grants each its list; the
// network account of the other PCs is required to come over TLS.
OVOBJECTS_EXPORT QStringList createStatements(
    const QString &user, const QString &password, const QString &database);

// The (privilege, level) pairs of SHOW GRANTS' rows; USAGE, which is no right, is left out
// and ALL PRIVILEGES is kept as one privilege.
OVOBJECTS_EXPORT QList<Grant> parseShowGrants(const QStringList &rows);

// The statements that take from the account what it holds beyond wanted.
OVOBJECTS_EXPORT QStringList revokeStatements(
    const QString &account, const QList<Grant> &held, const QList<Grant> &wanted);

// Whether two lists hold the same pairs, order and repetition aside.
OVOBJECTS_EXPORT bool sameSet(QList<Grant> a, QList<Grant> b);

} // namespace OvObjects::NetworkAccount
