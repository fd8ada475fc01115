#pragma once

#include <QString>
#include <QVariant>

// Generic registry access: keys under a root, text and number values.
namespace OvObjects::Ov_M_Registry {

enum eRegistry : qint32 {
    HKEY_CLASSES_ROOT = static_cast<qint32>(0x80000000u),
    HKEY_CURRENT_USER = static_cast<qint32>(0x80000001u),
    HKEY_LOCAL_MACHINE = static_cast<qint32>(0x80000002u),
    HKEY_USERS = static_cast<qint32>(0x80000003u),
    HKEY_PERFORMANCE_DATA = static_cast<qint32>(0x80000004u),
    HKEY_CURRENT_CONFIG = static_cast<qint32>(0x80000005u),
    HKEY_DYN_DATA = static_cast<qint32>(0x80000006u),
};

// Creates the key with every missing level.
void Reg_CreateKey(eRegistry nRootKey, const QString &sRegKeyPath);
// Stores vRegData under the value name sRegSubKey, creating the key: a number, or a text that
// reads as one, as a 32-bit number (rounded half to even; out of range raises error 6);
// anything else as its text without surrounding blanks.
void Reg_CreateKeyValue(eRegistry nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey,
    const QVariant &vRegData);
bool Reg_DoesKeyExist(eRegistry nRootKey, const QString &sRegKeyPath);
// The text or the 32-bit number stored under the value name; the empty text for a missing
// key or value and for values of any other kind.
QVariant Reg_QueryKey(qint32 nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey);
// Deletes the subkey sRegKeyName of the key; false when the key or the subkey is missing, or
// when the subkey has subkeys of its own.
bool Reg_DeleteKey(eRegistry nRootKey, const QString &sRegKeyPath, const QString &sRegKeyName);
// Deletes the value sRegSubKey of the key (a value, despite the name).
void Reg_DeleteSubKey(qint32 nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey);

} // namespace OvObjects::Ov_M_Registry
