#pragma once

#include <QString>

namespace platform {
class HostApp;
class HostScreen;
} // namespace platform

namespace OvObjects {

// What the library's modules need of the database object: its translation.
class ITranslator
{
public:
    virtual ~ITranslator();
    virtual QString Translate(const QString &text) = 0;
};

// The library settings, filled by Ov_C::Setup and Settings_Application. One copy per
// deliverable that links the modules; before set-up texts are empty and numbers 0.
struct LibrarySettings
{
    platform::HostApp *app = nullptr;
    platform::HostScreen *screen = nullptr;
    QString pathApp; // installation folder, as passed
    QString pathIni; // ini path, as passed
    QString pathData; // short path of installation + "/Data"
    QString pathEngine; // short path of installation + "/DataEngine/mysql"
    quint8 debugLevel = 0;
    QString lang;
    qint16 branch = 0;
    qint32 user = 0;
};

LibrarySettings &librarySettings();

// The database object whose Setup ran last; none before.
void registerDatabaseObject(ITranslator *db);
ITranslator *registeredDatabaseObject();
// Translate through the registered database object. With none registered it fails with
// error 91 (object variable not set), as the callers expect.
QString libTranslate(const QString &text);

// The database layer's error trail: the entries of the failure being propagated, inner
// first. The error report clears it once the failure has been reported.
QString &errorTrail();

// The library's own version, major.minor.revision.
QString libraryVersion();

} // namespace OvObjects
