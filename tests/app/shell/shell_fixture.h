#pragma once

// What the shell's tests share: the run's demo database restored into a database of the
// test's own, an installation of the program on it, the program's end recorded, and the
// login dialog reached while the start-up waits in it.

#include "controls/forms/Frm.h"
#include "installation.h"
#include "platform/widgets/ui/Form.h"
#include "test_server.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>

#include <functional>
#include <memory>

namespace Kivora {
class AA_F_Conexion;
}

namespace shelltest {

// Once per test program: no desktop locale, no boxes on screen, the test server's root
// account, the real dialogs' presenters. False without a test server.
bool prepare();

// Restores the run's demo database into database (it exists) on the server at port.
bool restoreDemo(const QString &port, const QString &database);

// The demo database of the run, in a database of its own.
class DemoDatabase final
{
public:
    DemoDatabase();
    testsupport::ScratchDatabase db;
    bool restored = false;
};

// An installation on the test server's database (a client PC): the shipped Lang.csv, the
// program's own settings in head (before [Database]) and tail (after it).
std::unique_ptr<testsupport::Installation> installation(
    const QString &database, const QString &head = {}, const QString &tail = {});
// A program in the installation's Exe folder: a script that writes Data/<marker> with its
// number of arguments.
void markerProgram(
    const testsupport::Installation &inst, const QString &name, const QString &marker);

// Starts each test from nothing: the state reset, the ends recorded, the boxes cleared.
void resetProgram();
// The program started on the installation and logged in as the user (id and login) with
// employee 1, as the start-up leaves it. False when the start-up fails.
bool logIn(const testsupport::Installation &inst, qint32 userId, const QString &login);
// The first loaded window of type T, or null.
template <typename T> T *loadedForm()
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        if (auto *w = qobject_cast<T *>(f))
            return w;
    }
    return nullptr;
}
// The first loaded window of type T whose activation has run, or null.
template <typename T> T *activatedForm()
{
    for (platform::Form *f : platform::Form::loadedForms()) {
        auto *w = qobject_cast<T *>(f);
        const OvControls::Frm *frm = w ? OvControls::Frm::of(w) : nullptr;
        if (frm && frm->FormCurrentState() == OvControls::fcs_Activated)
            return w;
    }
    return nullptr;
}
// Delivers the waiting events and deletes what asked to be deleted, rounds times over.
inline void settle(int rounds = 1)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
// The statuses the program ended with since the reset.
QList<int> ends();

// Runs action on the login dialog once it shows during a start (at most 30 s), then lets
// the start go on. Nothing happens if it never shows.
void onLogin(std::function<void(Kivora::AA_F_Conexion &)> action);
// Starts the program from the installation's Exe folder, as far as it goes.
void startProgram(const testsupport::Installation &inst);

// Closes every window but the main one as the main window's own close would, so their
// slots of the window stack are free for the next test's windows.
void closeChildWindows();
// Every shown box's prompt and title, one line each.
QString shownBoxes();

} // namespace shelltest
