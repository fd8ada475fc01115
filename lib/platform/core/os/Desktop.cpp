#include "platform/core/os/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace platform::desktop {

namespace {

OpenUrlHandler &handler()
{
    static OpenUrlHandler h;
    return h;
}

} // namespace

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (const OpenUrlHandler &h = handler())
        return h(url);
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(url);
}

void setOpenUrlHandler(OpenUrlHandler h)
{
    handler() = std::move(h);
}

} // namespace platform::desktop
