#pragma once

// Internal to the registry (Registry.cpp): its keys as held in memory, and the file they are
// kept in (RegistryFile.cpp).

#include "platform/core/os/Registry.h"

#include <QList>
#include <QString>

namespace platform::registry {

struct NamedValue
{
    QString name;
    Registry::Value value;
};

struct Key
{
    QString path; // ROOT\level\level
    QList<NamedValue> values;
};

using Hive = QList<Key>;

// The path with its levels trimmed, empty levels dropped.
QString normalisedPath(const QString &path);
// The index of the key or of the value (without regard to case), -1 when there is none.
qsizetype findKey(const Hive &hive, const QString &path);
qsizetype findValue(const Key &key, const QString &name);

// The keys in the store file (none when there is no file); broken lines are skipped.
Hive load();
// Replaces the store file with the keys; false when it cannot be written.
bool save(const Hive &hive);

} // namespace platform::registry
