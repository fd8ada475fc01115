#pragma once

// Ports for servers a test starts of its own.

namespace testsupport {

// A port of 127.0.0.1 that nobody uses, held for this test program until it ends: chosen at
// random in 20000-32000, below the kernel's ephemeral ports, bindable now, and reserved
// against the other test programs by a lock file of ours in /tmp/kivora-test-ports. Never
// the same twice in one program; 0 when none could be found.
int freePort();

} // namespace testsupport
