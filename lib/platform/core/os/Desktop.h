#pragma once

#include <functional>

class QUrl;

// The desktop's opening of files and addresses (ShellExecute "open"), one seam per process
// like the message-box hook, so tests and hosts can see or replace what would be opened.
namespace platform::desktop {

// Hands the address to the desktop's program for it. False for an invalid address, without a
// GUI application, or when the desktop (or the installed handler) refused it.
bool openUrl(const QUrl &url);

using OpenUrlHandler = std::function<bool(const QUrl &)>;
// Replaces the desktop (QDesktopServices::openUrl); an empty function restores it.
void setOpenUrlHandler(OpenUrlHandler handler);

} // namespace platform::desktop
