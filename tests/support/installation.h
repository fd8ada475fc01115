#pragma once

// An installation folder named Kivora in a temporary folder, as the programs expect one:
// Data/Kivora.ini, Lang/Lang.csv, Data/Lang.custom.csv, Data/Database, Exe/ and
// DataEngine/mysql/bin, with links to MariaDB's programs and to the administration tool
// when asked. Removed with everything in it at the end.

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class Installation
{
public:
    enum Engine { NoEngine, WithEngine }; // MariaDB's programs in DataEngine/mysql/bin

    explicit Installation(const QString &ini = {}, Engine engine = NoEngine);
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }
    QString iniPath() const { return path(QStringLiteral("Data/Kivora.ini")); }

    void writeIni(const QString &text) const;
    void writeLang(const QString &text) const; // Lang/Lang.csv
    void writeCustom(const QString &text) const; // Data/Lang.custom.csv

    // mariadbd, mariadb-admin, mariadb-dump, mariadb-install-db and mariadb as found on the
    // machine, and DataEngine/mysql/share when the machine has /usr/share/mysql.
    void linkEngine() const;
    // program as Exe/kivora-admin.
    void linkAdminTool(const QString &program) const;

private:
    QTemporaryDir m_tmp;

public:
    const QString root;
};

// A MariaDB program on PATH or in /usr/sbin; empty when the machine has none.
QString serverProgram(const QString &name);

} // namespace testsupport
