#pragma once

// Tables of the golden schema (tests/data/schema/golden_schema.tsv) created in a test
// database: only the tables a test names, with their final columns, types, defaults and
// auto-increment keys.

#include "admin_test_support.h"

#include <QFile>
#include <QMap>

namespace admintest {

struct GoldenColumn
{
    QString name;
    QString type;
    bool nullable = true;
    QString defaultValue; // as information_schema gives it; "NULL" for none
    bool autoIncrement = false;
};

// Table (lower case) -> columns in order.
inline const QMap<QString, QList<GoldenColumn>> &goldenSchema()
{
    static const QMap<QString, QList<GoldenColumn>> schema = [] {
        QMap<QString, QList<GoldenColumn>> out;
        QFile f(QStringLiteral(KIVORA_SOURCE_DIR) + u"/tests/data/schema/golden_schema.tsv"_s);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList c = lines.at(i).split(QLatin1Char('\t'));
            if (c.size() < 7)
                continue;
            out[c.at(0).toLower()].append({ c.at(2), c.at(3), c.at(4) == u"YES"_s, c.at(5),
                c.at(6).contains(u"auto_increment"_s) });
        }
        return out;
    }();
    return schema;
}

inline QString goldenCreate(const QString &table)
{
    QStringList parts;
    QString key;
    for (const GoldenColumn &c : goldenSchema().value(table.toLower())) {
        QString def = u"`"_s + c.name + u"` "_s + c.type + (c.nullable ? u""_s : u" NOT NULL"_s);
        if (c.defaultValue != u"NULL"_s)
            def += u" DEFAULT "_s + c.defaultValue;
        if (c.autoIncrement) {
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

inline void createGoldenTables(ScratchDb &db, const QStringList &tables)
{
    for (const QString &t : tables)
        db.exec(goldenCreate(t));
}

} // namespace admintest
