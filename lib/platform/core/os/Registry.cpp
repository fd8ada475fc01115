#include "platform/core/os/Registry.h"

#include "platform/core/os/Host.h"
#include "platform/core/os/RegistryFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace platform {

using registry::findKey;
using registry::findValue;
using registry::Hive;
using registry::Key;
using registry::load;
using registry::NamedValue;
using registry::normalisedPath;
using registry::save;

namespace {

QString g_storePath;

// Waiting for another program's write: bounded, after that the call fails.
constexpr int kLockWaitMs = 5000;

QString fullPath(quint32 root, const QString &path)
{
    const QString rootText = Registry::rootName(root);
    if (rootText.isEmpty())
        return {};
    const QString rel = normalisedPath(path);
    return rel.isEmpty() ? rootText : rootText + QLatin1Char('\\') + rel;
}

bool isBelow(const QString &path, const QString &ancestor)
{
    return path.size() > ancestor.size() + 1 && path.at(ancestor.size()) == QLatin1Char('\\')
        && path.startsWith(ancestor, Qt::CaseInsensitive);
}

// Load, change and save under the file's lock, so that two programs writing at once do not
// lose each other's keys. change returns whether the hive was changed and must be saved.
template <typename Change> bool modify(Change change)
{
    const QString path = Registry::storePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QLockFile lock(path + QLatin1String(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    Hive hive = load();
    bool result = false;
    if (change(hive, result))
        return save(hive) && result;
    return result;
}

} // namespace

QString Registry::rootName(quint32 root)
{
    switch (root) {
    case ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Users:
        return QStringLiteral("HKEY_USERS");
    case PerformanceData:
        return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case DynData:
        return QStringLiteral("HKEY_DYN_DATA");
    default:
        return {};
    }
}

bool Registry::createKey(quint32 root, const QString &path)
{
    const QString full = fullPath(root, path);
    if (full.isEmpty())
        return false;
    return modify([&](Hive &hive, bool &result) {
        result = true;
        bool changed = false;
        const QStringList levels = full.split(QLatin1Char('\\'));
        QString prefix;
        for (const QString &level : levels) {
            prefix = prefix.isEmpty() ? level : prefix + QLatin1Char('\\') + level;
            if (findKey(hive, prefix) < 0) {
                hive.append(Key { prefix, {} });
                changed = true;
            }
        }
        return changed;
    });
}

bool Registry::keyExists(quint32 root, const QString &path)
{
    const QString full = fullPath(root, path);
    if (full.isEmpty())
        return false;
    if (full == rootName(root))
        return true;
    return findKey(load(), full) >= 0;
}

bool Registry::setValue(quint32 root, const QString &path, const QString &name, const Value &value)
{
    const QString full = fullPath(root, path);
    if (full.isEmpty())
        return false;
    return modify([&](Hive &hive, bool &result) {
        qsizetype at = findKey(hive, full);
        if (at < 0) {
            if (full != rootName(root))
                return false;
            hive.append(Key { full, {} });
            at = hive.size() - 1;
        }
        Key &key = hive[at];
        const qsizetype v = findValue(key, name);
        if (v >= 0)
            key.values[v].value = value;
        else
            key.values.append(NamedValue { name, value });
        result = true;
        return true;
    });
}

std::optional<Registry::Value> Registry::value(
    quint32 root, const QString &path, const QString &name)
{
    const QString full = fullPath(root, path);
    if (full.isEmpty())
        return std::nullopt;
    const Hive hive = load();
    const qsizetype at = findKey(hive, full);
    if (at < 0)
        return std::nullopt;
    const qsizetype v = findValue(hive.at(at), name);
    if (v < 0)
        return std::nullopt;
    return hive.at(at).values.at(v).value;
}

bool Registry::deleteValue(quint32 root, const QString &path, const QString &name)
{
    const QString full = fullPath(root, path);
    if (full.isEmpty())
        return false;
    return modify([&](Hive &hive, bool &result) {
        const qsizetype at = findKey(hive, full);
        if (at < 0)
            return false;
        const qsizetype v = findValue(hive.at(at), name);
        if (v < 0)
            return false;
        hive[at].values.removeAt(v);
        result = true;
        return true;
    });
}

bool Registry::deleteKey(quint32 root, const QString &path, const QString &subkey)
{
    const QString parent = fullPath(root, path);
    const QString rel = normalisedPath(subkey);
    if (parent.isEmpty() || rel.isEmpty())
        return false;
    const QString target = parent + QLatin1Char('\\') + rel;
    return modify([&](Hive &hive, bool &result) {
        const qsizetype at = findKey(hive, target);
        if (at < 0)
            return false;
        for (const Key &key : std::as_const(hive)) {
            if (isBelow(key.path, target))
                return false;
        }
        hive.removeAt(at);
        result = true;
        return true;
    });
}

QStringList Registry::subkeys(quint32 root, const QString &path)
{
    const QString full = fullPath(root, path);
    QStringList names;
    if (full.isEmpty())
        return names;
    for (const Key &key : load()) {
        if (isBelow(key.path, full) && !key.path.mid(full.size() + 1).contains(QLatin1Char('\\')))
            names << key.path.mid(full.size() + 1);
    }
    return names;
}

QStringList Registry::valueNames(quint32 root, const QString &path)
{
    const QString full = fullPath(root, path);
    QStringList names;
    const Hive hive = load();
    const qsizetype at = full.isEmpty() ? -1 : findKey(hive, full);
    if (at >= 0) {
        for (const NamedValue &nv : hive.at(at).values)
            names << nv.name;
    }
    return names;
}

void Registry::setStorePath(const QString &path)
{
    g_storePath = path;
}

QString Registry::storePath()
{
    if (!g_storePath.isEmpty())
        return g_storePath;
    return hostSettingsFile(QStringLiteral("Registry.reg"));
}

} // namespace platform
