#pragma once

#include "objects/OvObjectsExport.h"

#include <QString>
#include <QVariant>

namespace platform {
class HostApp;
class HostScreen;
} // namespace platform

namespace OvObjects {

struct LibrarySettings;

// Set-up of the library. The host calls Setup once at start-up, before any other class of
// the library, and Settings_Application after the login. Members are static: the library
// holds the one instance.
class OVOBJECTS_EXPORT Ov_C final
{
public:
    Ov_C() = delete;

    // Fills the library settings from the host objects, the installation folder and the ini
    // file ([Console] Debug and Lang), and writes the user locale's short-date and time
    // formats. Raises error 6 when Debug is outside 0..255; the settings stored before that
    // step stay. sEdition is not used. Always returns an empty value.
    static QVariant Setup(platform::HostApp *oApp, platform::HostScreen *oScreen,
        const QString &sPathApp, const QString &sPathIni, const QString &sEdition = {});
    // Stores the branch and user chosen at the login. Always returns an empty value.
    static QVariant Settings_Application(qint16 sAppBranch, qint32 sAppUser);

    // The library's own copy of the settings, read-only (every deliverable that links the
    // modules keeps its own; this is the one the library's classes read).
    static const LibrarySettings &Settings();
};

} // namespace OvObjects
