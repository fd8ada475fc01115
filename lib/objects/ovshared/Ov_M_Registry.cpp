#include "objects/ovshared/Ov_M_Registry.h"

#include "platform/core/os/Registry.h"
#include "platform/core/vb/Vb.h"

namespace OvObjects::Ov_M_Registry {

using platform::Registry;

namespace {

quint32 rootOf(qint32 root)
{
    return static_cast<quint32>(root);
}

} // namespace

void Reg_CreateKey(eRegistry nRootKey, const QString &sRegKeyPath)
{
    Registry::createKey(rootOf(nRootKey), sRegKeyPath);
}

void Reg_CreateKeyValue(eRegistry nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey,
    const QVariant &vRegData)
{
    // The kind is decided, and the number converted, before the registry is touched: an
    // overflow leaves no half-made key behind.
    Registry::Value value;
    if (vb::IsNumeric(vRegData)) {
        value.kind = Registry::Dword;
        value.data = vb::CLng(vRegData);
    } else {
        value.kind = Registry::String;
        value.data = vRegData.isNull() ? QString() : vb::CStr(vRegData).trimmed();
    }
    const quint32 root = rootOf(nRootKey);
    if (Registry::createKey(root, sRegKeyPath))
        Registry::setValue(root, sRegKeyPath, sRegSubKey, value);
}

bool Reg_DoesKeyExist(eRegistry nRootKey, const QString &sRegKeyPath)
{
    return Registry::keyExists(rootOf(nRootKey), sRegKeyPath);
}

QVariant Reg_QueryKey(qint32 nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey)
{
    const auto value = Registry::value(rootOf(nRootKey), sRegKeyPath, sRegSubKey);
    if (!value)
        return QString();
    switch (value->kind) {
    case Registry::String: {
        // A text ends at its first NUL, as the stored form does.
        const QString text = value->data.toString();
        const qsizetype nul = text.indexOf(QChar(0));
        return nul >= 0 ? text.left(nul) : text;
    }
    case Registry::Dword:
        return QVariant(qint32(value->data.toInt()));
    default:
        return QString();
    }
}

bool Reg_DeleteKey(eRegistry nRootKey, const QString &sRegKeyPath, const QString &sRegKeyName)
{
    if (!Reg_DoesKeyExist(nRootKey, sRegKeyPath))
        return false;
    return Registry::deleteKey(rootOf(nRootKey), sRegKeyPath, sRegKeyName);
}

void Reg_DeleteSubKey(qint32 nRootKey, const QString &sRegKeyPath, const QString &sRegSubKey)
{
    if (Registry::keyExists(rootOf(nRootKey), sRegKeyPath))
        Registry::deleteValue(rootOf(nRootKey), sRegKeyPath, sRegSubKey);
}

} // namespace OvObjects::Ov_M_Registry
