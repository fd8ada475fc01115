#include "golden_schema.h"

#include "test_helpers.h"
#include "test_server.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace testsupport {

bool GoldenColumn::autoIncrement() const
{
    return extra.contains(u"auto_increment"_s, Qt::CaseInsensitive);
}

QString GoldenColumn::line() const
{
    return QStringList { table, QString::number(position), name, type,
        nullable ? u"YES"_s : u"NO"_s, defaultValue, extra }
        .join(QLatin1Char('\t'));
}

const QMap<QString, QList<GoldenColumn>> &goldenSchema()
{
    static const QMap<QString, QList<GoldenColumn>> schema = [] {
        QMap<QString, QList<GoldenColumn>> out;
        QFile f(dataPath(u"schema/golden_schema.tsv"_s));
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 1; i < lines.size(); ++i) { // after the heading
            const QStringList c = lines.at(i).split(QLatin1Char('\t'));
            if (c.size() < 7)
                continue;
            out[c.at(0)].append({ c.at(0), c.at(1).toInt(), c.at(2), c.at(3), c.at(4) == u"YES"_s,
                c.at(5), c.at(6).trimmed() });
        }
        return out;
    }();
    return schema;
}

QString generatedExpression(const QString &table, const QString &column)
{
    if (table.compare(u"dietarioevento"_s, Qt::CaseInsensitive) == 0
        && column.compare(u"bVariosDias"_s, Qt::CaseInsensitive) == 0)
        return u"LEFT(sInicio,10) <> LEFT(sFin,10)"_s;
    return {};
}

QString goldenCreateTable(const QString &table)
{
    QStringList parts;
    QString key;
    for (const GoldenColumn &c : goldenSchema().value(table.toLower())) {
        // A generated column's expression is not in the file: the one the after-update fixes
        // give it.
        if (c.extra.contains(u"GENERATED"_s, Qt::CaseInsensitive)) {
            const QString expr = generatedExpression(c.table, c.name);
            if (!expr.isEmpty())
                parts.append(
                    u"`"_s + c.name + u"` "_s + c.type + u" AS ("_s + expr + u") VIRTUAL"_s);
            continue;
        }
        QString def = u"`"_s + c.name + u"` "_s + c.type + (c.nullable ? u""_s : u" NOT NULL"_s);
        if (c.defaultValue != u"NULL"_s)
            def += u" DEFAULT "_s + c.defaultValue;
        if (c.autoIncrement()) {
            def += u" AUTO_INCREMENT"_s;
            key = c.name;
        }
        parts.append(def);
    }
    if (!key.isEmpty())
        parts.append(u"PRIMARY KEY (`"_s + key + u"`)"_s);
    return u"CREATE TABLE `"_s + table.toLower() + u"` ("_s + parts.join(u", "_s)
        + u") ENGINE=InnoDB"_s;
}

void createGoldenTables(ScratchDatabase &db, const QStringList &tables)
{
    for (const QString &t : tables)
        db.exec(goldenCreateTable(t));
}

} // namespace testsupport
