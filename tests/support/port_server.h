#pragma once

// The tests' own servers (tests/data/*/..._server.py and the like): started with python3,
// they print "PORT n" once they listen and end when their input closes.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// A self-signed certificate for localhost: dir/<prefix>cert.pem and dir/<prefix>key.pem.
bool makeTestCertificate(const QString &dir, const QString &prefix = {},
    const QString &subjectAltName = QStringLiteral("DNS:localhost"));

// Starts /usr/bin/python3 with arguments (the script first) on process, with the process's
// environment as set, and waits at most 15 s for its "PORT n" line: n, or 0.
int startPortServer(QProcess &process, const QStringList &arguments);

// Closes the server's input and waits for it to end (killed after 5 s).
void stopPortServer(QProcess &process);

} // namespace testsupport
