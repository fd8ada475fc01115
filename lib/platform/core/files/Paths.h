#pragma once

#include <QString>

// Paths as the system's settings and callers write them.
namespace platform::path {

// A path written the Windows way ("C:\Kivora\Data", "\\pc1\share") with "/" for every "\".
// QDir::fromNativeSeparators does not do this here: "\" is no separator on this system.
QString fromWindows(const QString &path);

// A folder below another: folder (written either way, a trailing separator or not) + "/" + sub.
QString below(const QString &folder, const QString &sub);

} // namespace platform::path
