#include "objects/server/NetworkAccount.h"

#include "platform/core/sql/SqlQuote.h"

#include <algorithm>

namespace OvObjects::NetworkAccount {

using namespace Qt::StringLiterals;

namespace {

QString databaseLevel(const QString &database)
{
    // The server keeps database names in lower case (lower_case_table_names=1).
    return platform::sql::quoteName(database.toLower()) + u".*"_s;
}

// The items of a privilege list: commas inside a column list stay.
QStringList splitPrivileges(const QString &text)
{
    QStringList out;
    int depth = 0;
    QString item;
    for (const QChar c : text) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            out << item.trimmed();
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.trimmed().isEmpty())
        out << item.trimmed();
    return out;
}

QString key(const Grant &g)
{
    return g.privilege.toUpper() + u'\n' + g.level.toLower();
}

} // namespace

QStringList loopbackHosts()
{
    return { u"localhost"_s, u"127.0.0.1"_s, u"::1"_s };
}

QStringList hosts()
{
    return loopbackHosts() << u"%"_s;
}

QList<Grant> grantsFor(const QString &host, const QString &database)
{
    // Reading and writing the practice's tables, its schema updates, and what the backup's
    // dump reads (triggers and views).
    const char *const onDatabase[] = { "SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP",
        "ALTER", "INDEX", "TRIGGER", "SHOW VIEW" };
    QList<Grant> out;
    const QString level = databaseLevel(database);
    for (const char *p : onDatabase)
        out.append({ QString::fromLatin1(p), level });
    // The session count before a stop sees every session; only the server PC's own
    // programs stop the server.
    out.append({ u"PROCESS"_s, u"*.*"_s });
    if (loopbackHosts().contains(host))
        out.append({ u"SHUTDOWN"_s, u"*.*"_s });
    return out;
}

QString accountName(const QString &user, const QString &host)
{
    return platform::sql::quote(user) + u'@' + platform::sql::quote(host);
}

QStringList grantStatements(const QString &user, const QString &host, const QString &database)
{
    const QString account = accountName(user, host);
    QStringList onDb;
    QStringList onServer;
    for (const Grant &g : grantsFor(host, database))
        (g.level == u"*.*"_s ? onServer : onDb) << g.privilege;
    return { u"GRANT "_s + onDb.join(u", "_s) + u" ON "_s + databaseLevel(database) + u" TO "_s
            + account,
        u"GRANT "_s + onServer.join(u", "_s) + u" ON *.* TO "_s + account };
}

QStringList createStatements(const QString &user, const QString &password, const QString &database)
{
    QStringList out;
    for (const QString &host : hosts()) {
        const QString account = accountName(user, host);
        out << u"CREATE USER IF NOT EXISTS "_s + account + u" IDENTIFIED BY "_s
                + platform::sql::quote(password);
        out << grantStatements(user, host, database);
        // Another PC's traffic crosses the practice network: encrypted only.
        if (host == u"%"_s)
            out << u"ALTER USER "_s + account + u" REQUIRE SSL"_s;
    }
    return out;
}

QList<Grant> parseShowGrants(const QStringList &rows)
{
    QList<Grant> out;
    for (const QString &row : rows) {
        if (!row.startsWith(u"GRANT "_s, Qt::CaseInsensitive)
            || row.startsWith(u"GRANT PROXY "_s, Qt::CaseInsensitive))
            continue;
        const qsizetype to = row.indexOf(u" TO "_s, 0, Qt::CaseInsensitive);
        if (to < 0)
            continue;
        const qsizetype on = row.lastIndexOf(u" ON "_s, to, Qt::CaseInsensitive);
        if (on < 0) {
            // A role granted to the account.
            out.append({ row.mid(6, to - 6).trimmed(), QString() });
            continue;
        }
        const QString level = row.mid(on + 4, to - on - 4).trimmed();
        for (const QString &p : splitPrivileges(row.mid(6, on - 6)))
            if (p.compare(u"USAGE"_s, Qt::CaseInsensitive) != 0)
                out.append({ p, level });
        if (row.contains(u" WITH GRANT OPTION"_s, Qt::CaseInsensitive))
            out.append({ u"GRANT OPTION"_s, level });
    }
    return out;
}

QStringList revokeStatements(
    const QString &account, const QList<Grant> &held, const QList<Grant> &wanted)
{
    QStringList out;
    for (const Grant &g : held) {
        const bool keep = std::any_of(
            wanted.cbegin(), wanted.cend(), [&g](const Grant &w) { return key(w) == key(g); });
        if (keep)
            continue;
        if (g.level.isEmpty())
            out << u"REVOKE "_s + g.privilege + u" FROM "_s + account;
        else
            out << u"REVOKE "_s + g.privilege + u" ON "_s + g.level + u" FROM "_s + account;
    }
    return out;
}

bool sameSet(QList<Grant> a, QList<Grant> b)
{
    QStringList ka;
    QStringList kb;
    for (const Grant &g : a)
        ka << key(g);
    for (const Grant &g : b)
        kb << key(g);
    ka.sort();
    kb.sort();
    ka.removeDuplicates();
    kb.removeDuplicates();
    return ka == kb;
}

} // namespace OvObjects::NetworkAccount
