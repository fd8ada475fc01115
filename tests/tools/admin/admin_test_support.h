#pragma once

// What the tool's tests share: an installation folder named Kivora in a temporary folder,
// a free port, and a database of their own on the private test server with the tool's
// connection opened on it.

#include "L.h"
#include "L_Ado.h"

#include "platform/OdbcConnection.h"
#include "platform/OvError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace admintest {

using namespace Qt::StringLiterals;

inline int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

inline QString serverProgram(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(name, { u"/usr/sbin"_s, u"/usr/local/sbin"_s });
}

// Kivora/Exe/kivora-admin (a link to the built program), Kivora/Data/Kivora.ini and, when
// asked, Kivora/DataEngine/mysql/bin with links to MariaDB's programs.
class Installation final
{
public:
    explicit Installation(bool serverPrograms = false,
        const QString &ini = u"[Database]\r\nServer=localhost\r\nBindAddress=127.0.0.1\r\n"_s)
        : base(m_tmp.path() + u"/Kivora"_s)
    {
        QDir().mkpath(base + u"/Exe"_s);
        QDir().mkpath(base + u"/Data"_s);
        QDir().mkpath(base + u"/DataEngine/mysql/bin"_s);
        QFile::link(QStringLiteral(KIVORA_ADMIN_EXE), base + u"/Exe/kivora-admin"_s);
        platform::text::writeAtomic(base + u"/Data/Kivora.ini"_s, ini);
        if (serverPrograms) {
            for (const QString &name : { u"mariadbd"_s, u"mariadb-admin"_s, u"mariadb-install-db"_s,
                     u"mariadb-dump"_s, u"mariadb"_s }) {
                const QString program = serverProgram(name);
                if (!program.isEmpty())
                    QFile::link(program, base + u"/DataEngine/mysql/bin/"_s + name);
            }
            if (QFileInfo::exists(u"/usr/share/mysql"_s))
                QFile::link(u"/usr/share/mysql"_s, base + u"/DataEngine/mysql/share"_s);
        }
    }

    QString path(const QString &relative) const { return base + u"/"_s + relative; }
    void use() const { Admin::L::setPaths(Admin::L::pathsFor(base)); }

private:
    QTemporaryDir m_tmp;

public:
    const QString base;
};

inline platform::ado::ConnectionParams testServer(const QString &database = {})
{
    platform::ado::ConnectionParams p;
    p.server = u"127.0.0.1"_s;
    p.port = qEnvironmentVariableIntValue("KIVORA_TEST_DB_PORT");
    p.user = u"root"_s;
    p.database = database;
    return p;
}

// A database of its own on the test server, the tool's connection opened on it, and a root
// session of the test to look at the results. Dropped at the end.
class ScratchDb final
{
public:
    ScratchDb()
        : name(u"kva_"_s
            + QString::number(QRandomGenerator::global()->generate64() % 1000000000000ULL))
        , m_root(std::make_unique<platform::ado::Connection>())
    {
        m_root->Open(testServer().toConnectionString());
        m_root->executeNoRecords(u"CREATE DATABASE "_s + name);
        m_root->executeNoRecords(u"USE "_s + name);
        opened = Admin::L_Ado::OpenConnection(testServer(name));
    }
    ~ScratchDb()
    {
        Admin::L_Ado::CloseConnection();
        try {
            m_root->executeNoRecords(u"DROP DATABASE IF EXISTS "_s + name);
        } catch (const OvError &) { }
    }
    void exec(const QString &sql) { m_root->executeNoRecords(sql); }
    QVariant value(const QString &sql)
    {
        auto rs = m_root->Execute(sql);
        return rs && !rs->Eof() ? rs->Fields(0).Value() : QVariant();
    }
    QVariantList column(const QString &sql)
    {
        auto rs = m_root->Execute(sql);
        QVariantList out;
        for (; rs && !rs->Eof(); rs->MoveNext())
            out.append(rs->Fields(0).Value());
        return out;
    }

    const QString name;
    bool opened = false;

private:
    std::unique_ptr<platform::ado::Connection> m_root;
};

} // namespace admintest
