#pragma once

#include <functional>

namespace dovra {

// SIGTERM, SIGINT and SIGHUP (a desktop logout, kill, Ctrl+C) end the
// program as a user closing it would, without questions. The embedded
// database engine installs handlers of its own for them, and a signal that
// interrupts its threads leaves its detach spinning: the signals are blocked
// first thing in main (blockEndingSignals, before any thread starts) and read
// here on the event loop, where quit runs.
void quitOnSignals(std::function<void()> quit);

} // namespace dovra
