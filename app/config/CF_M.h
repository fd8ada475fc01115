#pragma once

#include <QString>

#include <stop_token>

// Configuration, security and maintenance: the backups.
namespace Kivora::CF_M {

// Where a backup takes the database and the documents from, read on the UI thread so that
// the backup itself touches no program state.
struct BackupSource
{
    QString dumpProgram; // the installation's mariadb-dump
    QString host;
    int port = 3311;
    QString user;
    QString password; // only ever written to a private option file
    QString database;
    QString dataFolder; // Data: its Docs, Mailings and Reports go into the archive
    QString optionFolder; // private folder (0700) for the dump's option file
};

// The program's own: the installation's server, account and Data folder.
BackupSource backupSource();

// Writes sZipFile: a consistent dump of the database (Database/<name>.sql) and the Docs,
// Mailings and Reports folders of Data, all relative to Data. The archive is written under a
// temporary name beside sZipFile, read back whole (every entry against its CRC, the dump's
// closing line present) and only then given its name. Never over an existing file. A stop
// request ends it early. True only for a checked archive; otherwise nothing is left behind
// and failure says why (no password in it). Blocks: run it off the UI thread.
bool createBackup(const BackupSource &source, const QString &sZipFile, std::stop_token stop = {},
    QString *failure = nullptr);

// Removes what killed backups left in folder: their temporary archives only (the names
// createBackup and libzip give them), never a file of another name.
void removeStaleParts(const QString &folder);

} // namespace Kivora::CF_M
