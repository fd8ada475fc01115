#pragma once

#include "installation.h"
#include "test_server.h"

#include <functional>

// What the benchmarks of the program's windows share: the test server, the demo database made
// as the administration tool makes it, and the program started on it.
namespace bench {

// Before the application: offscreen unless a platform is asked for, the test server's port
// from the first argument when one is given.
void beforeApplication(int argc, char **argv);
// After it: no desktop locale, no boxes on screen. False, with a line on stderr, without a
// test server.
bool serverReady();
// The schema and the Spanish demo data in db; false, with a line on stderr, when it cannot
// be opened.
bool makeDemoDatabase(testsupport::ScratchDatabase &db);
// The program's state started on the installation; any end of the program ends the
// benchmark. False, with a line on stderr, when it does not start.
bool startProgram(const testsupport::Installation &inst);
// The median time of run in milliseconds over runs timed runs after warmUps untimed ones.
double medianMs(int warmUps, int runs, const std::function<void()> &run);

} // namespace bench
