#pragma once

// The files of a zip archive (an .xlsx, a .docx) read back through libzip.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace testsupport {

// Every entry by its name; none when the file is no archive.
QMap<QString, QByteArray> zipEntries(const QString &path);

} // namespace testsupport
