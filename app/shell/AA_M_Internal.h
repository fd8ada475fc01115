#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace platform {
struct OvError;
}

// What the start-up module's files share with each other and with its tests.
namespace Kivora::AA_M {

// Step 1 of Init: the folders and the settings file below the root.
void setFolders(const QString &root);
// The report, letter and mailing folders of the language.
void setLanguageFolders(const QString &lang);
// The five workstation settings of Load_Gi, without the database.
void loadWorkstationSettings();
// A line in ErrorReport.log naming a setting that did not convert.
void logSettingLine(
    const QString &section, const QString &key, const QString &value, const QString &readAs);
// A start-up handler: the report, the box with the procedure and the description while no
// main window shows, and the end with a failure status.
void failStartup(const platform::OvError &e, const QString &procedure, const QString &extra);
// The database object's translation; while the translation table could not be loaded, the
// text with its line breaks.
QString tr(const QString &text);
// The main window and the database object go; the next use makes new ones.
void releaseObjects();
// Where the main window is kept.
std::unique_ptr<QWidget> &mainWindowSlot();
// Closes the splash when it shows.
void closeSplash();

} // namespace Kivora::AA_M
