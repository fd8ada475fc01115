#pragma once

#include "objects/OvObjectsExport.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryFile;

namespace OvObjects {

// An account the server programs log in with. The password never reaches a command line:
// each program reads it from an option file in a private folder of the installation that
// lives only while the program runs (files left by a program that was killed are removed
// by the next one).
struct MariaDbAccount
{
    QString user;
    QString password;
};

// The installation's own MariaDB server: initialise its data directory, start it, ask it
// whether it answers, stop it and dump a database, with the programs of one folder. Every
// wait is bounded and keeps the caller's event loop running. One routine for every program
// that runs the installation's server.
class OVOBJECTS_EXPORT MariaDbServer final
{
public:
    struct Options
    {
        QString binDir; // mariadbd, mariadb-admin, mariadb-dump, mariadb-install-db
        QString dataDir; // the server's data directory
        QString errorLog; // empty: dataDir/error.log
        QString pidFile; // empty: dataDir/Kivora.pid
        QString socket; // empty: kivora.sock beside the data directory
        QString tmpDir; // empty: tmp beside the data directory
        // The one folder the server reads and writes files in (secure_file_priv); empty:
        // files beside the data directory.
        QString filesDir;
        // The private folder (0700) of the client programs' option files; empty: Temp/db-client
        // of the installation's Data folder when the data directory is Data/Database/...,
        // else db-client beside the data directory.
        QString clientDir;
        int port = 3311;
        // empty: every interface; else 127.0.0.1 and this address
        QString bindAddress;
        // The server's certificate and key (server-cert.pem, server-key.pem); empty: tls
        // beside the data directory. The server speaks TLS when both are there.
        QString tlsDir;
        QStringList serverOptions = defaultServerOptions();
    };

    explicit MariaDbServer(Options options);

    // lower_case_table_names=1, utf8mb4 with utf8mb4_general_ci, sql_mode
    // NO_ENGINE_SUBSTITUTION and max_allowed_packet=1G, as command-line options.
    static QStringList defaultServerOptions();
    // Whether the settings' server names this machine: localhost, a loopback address (127.x,
    // ::1), this host's name or one of its addresses. No name is looked up.
    static bool isThisMachine(const QString &host);
    // Whether the settings make this PC the server PC: their server is this machine and their
    // port (empty: ownPort) is the one of the installation's own server.
    static bool isServerPc(const QString &server, const QString &port, int ownPort);

    const Options &options() const { return m; }
    QString programPath(const QString &name) const;
    QString errorLogPath() const;
    QString pidFilePath() const;
    QString socketPath() const;
    // The server's own folder for its internal temporary tables. A server deletes every
    // "#sql*" file of its temporary folder when it starts, so no two servers may share one.
    QString tmpDirPath() const;
    QString filesDirPath() const;
    QString clientDirPath() const;
    // The environment of the programs the routine starts: the system's secrets stay out.
    static QProcessEnvironment programEnvironment();
    // The address the programs of this PC reach the server at: 127.0.0.1, which the server
    // always listens on, so the network account's loopback accounts serve them.
    QString clientHost() const;
    QString tlsDirPath() const;
    QString certificatePath() const;
    QString keyPath() const;
    // Makes the certificate and key of the server in tlsDirPath() when they are missing,
    // for the host name, this PC's IPv4 addresses and localhost (replace: made again).
    bool makeCertificate(bool replace = false);
    // The SHA-1 fingerprint of a PEM certificate, as hex digits; empty when unreadable.
    static QString fingerprint(const QString &certificateFile);

    // The data directory holds the system tables.
    bool isInitialised() const;
    bool initialise(int timeoutMs = 180000);
    // The server's arguments (no secret among them). Files the server reads or writes stay
    // in its files folder, and no client may send it one of its own.
    QStringList startArguments() const;

    // True when a server answers on the port (an answer refusing the account counts).
    bool ping(const MariaDbAccount &account) const;
    // Starts the server unless one answers already (initialising the data directory first
    // when needed, its temporary folder created or emptied) and waits until it answers.
    // False when it ends or stays silent.
    bool start(const MariaDbAccount &account, int timeoutMs = 60000);
    // Whether the last start launched the server (rather than finding one that answered).
    bool startedHere() const { return m_started; }
    // Ends the server process of the pid file, only when it runs on this data directory:
    // a polite signal first, a kill after timeoutMs. True when none runs any more.
    bool terminate(int timeoutMs = 30000) const;
    // Asks the server to stop and waits until it no longer answers.
    bool stop(const MariaDbAccount &account, int timeoutMs = 60000);
    // Dumps database into file: never over an existing file, and true only when the program
    // succeeded and the file holds a complete dump (a failed one is removed).
    bool dump(const MariaDbAccount &account, const QString &database, const QString &file,
        int timeoutMs = 3600000);

    // The account as a client program's option file (--defaults-extra-file), readable by this
    // user only, in dir, a folder made here for this user alone; the file goes with the
    // object. Null, with why, when either cannot be written.
    static std::unique_ptr<QTemporaryFile> writeOptionFile(
        const QString &dir, const MariaDbAccount &account, QString *why);

    // Runs a client program (mariadb-admin, mariadb-dump, mariadb) against the server with
    // the account; returns its exit status, or -1 when it could not run or ran out of time.
    int runClient(const QString &program, const MariaDbAccount &account, const QStringList &args,
        int timeoutMs, QByteArray *output = nullptr) const;

    // What went wrong in the last call that failed, with the account's password masked.
    QString lastError() const;

private:
    bool waitUntil(int timeoutMs, qint64 pid, bool answering, const MariaDbAccount &account);

    Options m;
    mutable QString m_error;
    mutable QString m_lastPassword;
    bool m_started = false;
};

} // namespace OvObjects
