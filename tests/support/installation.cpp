#include "installation.h"

#include "platform/core/files/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

void write(const QString &file, const QString &text)
{
    QVERIFY2(platform::text::writeAtomic(file, text), qPrintable(file));
}

} // namespace

Installation::Installation(const QString &ini, Engine engine)
    : root(m_tmp.path() + u"/Kivora"_s)
{
    for (const QString &dir :
        { u"Data/Database"_s, u"Lang"_s, u"Exe"_s, u"DataEngine/mysql/bin"_s })
        QDir().mkpath(path(dir));
    writeIni(ini);
    writeLang(u"Nombre;Name;Nome;Nom\r\n"_s);
    writeCustom(QString());
    if (engine == WithEngine)
        linkEngine();
}

void Installation::writeIni(const QString &text) const
{
    write(iniPath(), text);
}

void Installation::writeLang(const QString &text) const
{
    write(path(u"Lang/Lang.csv"_s), text);
}

void Installation::writeCustom(const QString &text) const
{
    write(path(u"Data/Lang.custom.csv"_s), text);
}

void Installation::linkEngine() const
{
    for (const QString &name : { u"mariadbd"_s, u"mariadb-admin"_s, u"mariadb-dump"_s,
             u"mariadb-install-db"_s, u"mariadb"_s }) {
        const QString program = serverProgram(name);
        if (!program.isEmpty())
            QFile::link(program, path(u"DataEngine/mysql/bin/"_s + name));
    }
    if (QFileInfo::exists(u"/usr/share/mysql"_s))
        QFile::link(u"/usr/share/mysql"_s, path(u"DataEngine/mysql/share"_s));
}

void Installation::linkAdminTool(const QString &program) const
{
    QFile::link(program, path(u"Exe/kivora-admin"_s));
}

QString serverProgram(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name, { u"/usr/sbin"_s, u"/usr/local/sbin"_s });
}

} // namespace testsupport
