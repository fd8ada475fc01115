#pragma once

// The main program's side of the updater: its version on request, and what an updater's
// swap left behind at the next start.
#include <QString>

namespace Kivora::AA_M {

// True when the command line asks for --version; the version is printed then.
bool versionAsked(int argc, char **argv);

// Settles the swaps of Update/ unless an updater is running: an interrupted one is undone
// (true: the installation went back to its previous version, which the updater then brings
// up again), a finished one leaves no previous copies behind.
bool settleUpdate(const QString &root);

} // namespace Kivora::AA_M
