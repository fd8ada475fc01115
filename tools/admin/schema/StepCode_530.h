#pragma once

#include <QString>
#include <QStringList>

// The statements behind the account operations of steps 530 and 547, built from the
// configured database password (the tests read them without touching a server's accounts).
namespace Admin::StepCode530 {

// The network account global on the loopback hosts and '%' with the password, and its rights
// on database.
QStringList networkAccountStatements(const QString &password, const QString &database);
// Every root account of rootHosts, every global account and clientuser get the password;
// clientuser is then dropped.
QStringList accountPasswordStatements(const QString &password, const QStringList &rootHosts);

} // namespace Admin::StepCode530
