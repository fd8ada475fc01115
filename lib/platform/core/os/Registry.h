#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// The registry: keys under a root, each holding named values of a kind. Kept per user in one
// file (the .reg text form: a "[ROOT\key\path]" line per key, '"name"=...' per value), so
// several programs of the user see the same keys. Key paths and value names are compared
// without regard to case and keep the case they were created with; "\" separates levels.
namespace platform {

class Registry final
{
public:
    // The registry roots, numbered as the Windows interface numbers them.
    enum Root : quint32 {
        ClassesRoot = 0x80000000u,
        CurrentUser = 0x80000001u,
        LocalMachine = 0x80000002u,
        Users = 0x80000003u,
        PerformanceData = 0x80000004u,
        CurrentConfig = 0x80000005u,
        DynData = 0x80000006u,
    };

    enum Kind : int {
        None = 0,
        String = 1, // a text
        ExpandString = 2, // a text with %variables%
        Binary = 3, // bytes
        Dword = 4, // a 32-bit integer
        MultiString = 7, // a list of texts
    };

    struct Value
    {
        Kind kind = None;
        // QString for String and ExpandString, qint32 for Dword, QByteArray for Binary,
        // QStringList for MultiString.
        QVariant data;
    };

    // The root's name ("HKEY_CURRENT_USER"); empty for a number that is no root.
    static QString rootName(quint32 root);

    // Creates the key and every missing level; true when it exists afterwards. An empty path
    // is the root itself.
    static bool createKey(quint32 root, const QString &path);
    static bool keyExists(quint32 root, const QString &path);
    // Sets a value of an existing key; false when the key does not exist.
    static bool setValue(
        quint32 root, const QString &path, const QString &name, const Value &value);
    // The value, or none when the key or the value does not exist.
    static std::optional<Value> value(quint32 root, const QString &path, const QString &name);
    // False when the key or the value does not exist.
    static bool deleteValue(quint32 root, const QString &path, const QString &name);
    // Deletes the subkey (a name or a relative path) of the key with its values. A subkey that
    // has subkeys of its own stays, and the result is false, as for a missing one.
    static bool deleteKey(quint32 root, const QString &path, const QString &subkey);
    // Names of the direct subkeys and of the values of a key (empty when it does not exist).
    static QStringList subkeys(quint32 root, const QString &path);
    static QStringList valueNames(quint32 root, const QString &path);

    // The file: by default "Registry.reg" in the user's config folder, under the
    // organisation's name (or "platform"). Tests point it at a temporary file.
    static void setStorePath(const QString &path);
    static QString storePath();
};

} // namespace platform
