#include "PrivateFiles.h"

#include <QDir>
#include <QFile>

namespace platform::files {

bool makePrivateFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    return QFile::setPermissions(folder, kPrivateFolder);
}

bool makePrivateFile(const QString &file)
{
    return QFile::setPermissions(file, kPrivateFile);
}

bool makePrivate(QFileDevice &file)
{
    return file.setPermissions(kPrivateFile);
}

} // namespace platform::files
