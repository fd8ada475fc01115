#pragma once

#include <QFileDevice>
#include <QString>

// Files the programs write with personal data (settings, logs, letters, exports, temporary
// pictures, backups) and the installation's folders that hold them are for the one system
// account the installation runs under: files 0600, folders 0700.
namespace platform::files {

inline constexpr QFileDevice::Permissions kPrivateFile
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kPrivateFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Makes folder (with any missing parent) and leaves it 0700. Only for the installation's own
// folders: a folder the user chose keeps its mode.
bool makePrivateFolder(const QString &folder);
// Leaves file 0600: for writers that cannot be given a mode when they create it.
bool makePrivateFile(const QString &file);
// A file opened for writing (a QSaveFile before its commit): 0600 before it has its name.
bool makePrivate(QFileDevice &file);

} // namespace platform::files
