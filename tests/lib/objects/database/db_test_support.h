#pragma once

// What the database tests share: a temporary installation folder named Kivora, a database
// of their own on the private test server, and a database object connected to it.

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C.h"
#include "platform/Locale.h"
#include "platform/MsgBox.h"
#include "platform/OdbcConnection.h"
#include "platform/OvError.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace dbtest {

using namespace Qt::StringLiterals;

inline QString testPort()
{
    return qEnvironmentVariable("KIVORA_TEST_DB_PORT");
}

// Kivora.ini text that points the database object at the test server and a database of it;
// head goes before the [Database] section.
inline QString testIni(const QString &database, const QString &head = {})
{
    return head + u"[Database]\r\nServer=127.1\r\nUid=root\r\nPort="_s + testPort()
        + u"\r\nDatabase="_s + database + u"\r\n"_s;
}

inline QString uniqueName(const QString &prefix)
{
    return prefix + QString::number(QRandomGenerator::global()->generate64() % 1000000000000ULL);
}

// A root session on the test server, optionally in one database.
inline std::unique_ptr<platform::ado::Connection> rootSession(const QString &database = {})
{
    platform::ado::ConnectionParams p;
    p.server = u"127.0.0.1"_s;
    p.port = testPort().toInt();
    p.user = u"root"_s;
    p.database = database;
    auto cn = std::make_unique<platform::ado::Connection>();
    cn->Open(p.toConnectionString());
    return cn;
}

// A database of its own, dropped at the end.
class ScratchDatabase final
{
public:
    ScratchDatabase()
        : name(uniqueName(u"kvt_"_s))
        , m_admin(rootSession())
    {
        m_admin->executeNoRecords(u"CREATE DATABASE "_s + name);
    }
    ~ScratchDatabase()
    {
        try {
            m_admin->executeNoRecords(u"DROP DATABASE IF EXISTS "_s + name);
        } catch (const OvError &) { }
    }
    void exec(const QString &sql) { m_admin->executeNoRecords(sql); }
    // One value of a query, read on a session of its own.
    QVariant value(const QString &sql)
    {
        auto one = rootSession(name)->Execute(sql);
        return one && !one->Eof() ? one->Fields(0).Value() : QVariant();
    }
    platform::ado::Connection &admin() { return *m_admin; }

    const QString name;

private:
    std::unique_ptr<platform::ado::Connection> m_admin;
};

// An installation folder named Kivora in a temporary folder, with Data/Kivora.ini,
// Lang/Lang.csv, Data/Lang.custom.csv and, when asked, the server programs linked into
// DataEngine/mysql/bin.
class Installation final
{
public:
    explicit Installation(const QString &ini, bool engine = true)
        : root(m_tmp.path() + u"/Kivora"_s)
    {
        for (const char *d : { "Data/Database", "Lang", "DataEngine/mysql/bin" })
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
        writeIni(ini);
        writeLang(u"Nombre;Name;Nome;Nom\r\n"_s);
        writeCustom(QString());
        if (engine)
            linkEngine();
    }

    QString iniPath() const { return root + u"/Data/Kivora.ini"_s; }
    QString path(const QString &rel) const { return root + QLatin1Char('/') + rel; }

    void writeIni(const QString &text) { write(iniPath(), text); }
    void writeLang(const QString &text) { write(path(u"Lang/Lang.csv"_s), text); }
    void writeCustom(const QString &text) { write(path(u"Data/Lang.custom.csv"_s), text); }

    void linkEngine()
    {
        const QString bin = path(u"DataEngine/mysql/bin/"_s);
        const QList<std::pair<QString, QString>> programs { { u"mariadbd"_s,
                                                                u"/usr/sbin/mariadbd"_s },
            { u"mariadb-admin"_s, u"/usr/bin/mariadb-admin"_s },
            { u"mariadb-dump"_s, u"/usr/bin/mariadb-dump"_s },
            { u"mariadb-install-db"_s, u"/usr/bin/mariadb-install-db"_s },
            { u"mariadb"_s, u"/usr/bin/mariadb"_s } };
        for (const auto &[name, target] : programs)
            QFile::link(target, bin + name);
    }

    // The library settings of this installation (language and debug level from the ini).
    void setup() const { OvObjects::Ov_C::Setup(nullptr, nullptr, root, iniPath()); }

private:
    static void write(const QString &file, const QString &text)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(platform::text::encode(text));
    }

    QTemporaryDir m_tmp;

public:
    const QString root;
};

// Once per test program: no desktop locale, no boxes on screen, the server's root account.
inline bool prepareAdoTests()
{
    if (testPort().isEmpty())
        return false;
    platform::UserLocale::setStorePath(QString());
    platform::ui::TestHook::enable();
    qputenv("KIVORA_DB_PASSWORD", QByteArray());
    return true;
}

// A database object connected to a scratch database.
class AdoOnScratch final
{
public:
    explicit AdoOnScratch(const QString &lang = u"es"_s, const QString &langCsv = {})
        : inst(testIni(db.name, u"[Console]\r\nLang="_s + lang + u"\r\n"_s), false)
    {
        if (!langCsv.isEmpty())
            inst.writeLang(langCsv);
        inst.setup();
        ado = std::make_unique<OvObjects::Ov_C_Ado>();
        opened = ado->Setup();
    }
    ~AdoOnScratch() { ado.reset(); }

    ScratchDatabase db;
    Installation inst;
    std::unique_ptr<OvObjects::Ov_C_Ado> ado;
    bool opened = false;
};

// The first error line a failure's description holds for a member ("" when none).
inline QString trailLine(const QString &description, const QString &member)
{
    for (const QString &line : description.split(u"\r\n"_s)) {
        if (line.startsWith(member + QLatin1Char(' ')))
            return line;
    }
    return {};
}

} // namespace dbtest
