#pragma once

namespace dovra {

// Prints, one a line, texts that screens build when the program starts:
// the options of the account screen's grade group ("grade:" + text). Run
// by the program when DOVRA_SELFCHECK is set, before anything else, so
// that a test sees what the program itself shows — the program binary
// links and initialises differently from a test binary. Returns the exit code.
int runSelfCheck();

} // namespace dovra
