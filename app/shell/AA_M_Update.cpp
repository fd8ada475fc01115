#include "AA_M_Update.h"

#include "AA_M.h"

#include "platform/core/files/SwapJournal.h"
#include "platform/core/files/TextFile.h"

#include <QDateTime>
#include <QDir>
#include <QLockFile>

#include <cstdio>
#include <cstring>

namespace Kivora::AA_M {

using namespace Qt::StringLiterals;

bool versionAsked(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("kivora %d.%d.%d\n", KIVORA_VERSION_MAJOR, KIVORA_VERSION_MINOR,
                KIVORA_VERSION_PATCH);
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}

bool settleUpdate(const QString &root)
{
    const QString update = root + u"/Update"_s;
    if (QDir(update).entryList({ u"swap-*.journal"_s }, QDir::Files).isEmpty())
        return false;
    // A running updater owns its swap.
    QLockFile updater(update + u"/kivora-updater.lock"_s);
    if (!updater.tryLock(0))
        return false;
    QString why;
    const bool undone
        = platform::files::SwapJournal::settleAll(update, u"swap-*.journal"_s, root, &why);
    if (undone || !why.isEmpty()) {
        platform::text::appendLine(root + u"/Data/Update.log"_s,
            QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"  kivora: "_s
                + (undone ? u"Se ha deshecho una actualización interrumpida. "_s : QString())
                + why);
    }
    return undone;
}

} // namespace Kivora::AA_M
