#pragma once
// Helpers for tests that run with the toolkit's event loop available.
#include <functional>
#include <string>

namespace testsupport {

// Dispatches pending toolkit events (and idle events) for about `ms` milliseconds.
void pumpEvents(int ms);

// Dispatches events until `done` returns true or `timeoutMs` passes; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// A fresh, empty directory below the system's temporary folder ($TMPDIR, else /tmp), made for
// this process; it is removed with everything in it when the process ends normally.
std::string makeTempDir(const std::string& prefix);

// Points HOME and XDG_CONFIG_HOME at a fresh temporary directory, so that no test
// ever reads or writes the user's own configuration. Returns that directory.
std::string useTemporaryHome();

// Ends the test process with `status` by calling exit() from here instead of returning from
// main, after the toolkit's cleanup. The static destructors then run below this frame, which
// tests/sanitizers/tsan.supp names: the toolkit destroys at exit locks of its own that an
// ended detached worker thread last took in its own teardown, after the last point where our
// code could wait for it.
[[noreturn]] void endTestProcess(int status);

} // namespace testsupport
