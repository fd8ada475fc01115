#include "platform/core/files/Paths.h"

namespace platform::path {

QString fromWindows(const QString &path)
{
    QString out = path;
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

QString below(const QString &folder, const QString &sub)
{
    QString base = fromWindows(folder);
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + sub;
}

} // namespace platform::path
