#include "platform/core/files/Paths.h"

namespace platform::path {

QString fromWindows(const QString &path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

} // namespace platform::path
