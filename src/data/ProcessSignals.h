#pragma once

namespace dovra {

// SIGTERM, SIGINT and SIGHUP end the program through its event loop: they
// are blocked in every thread (the database engine's threads included, so no
// engine handler sees them) and read there. Programs started from here get
// them back, so a viewer or gbak still ends on a logout.
void blockEndingSignals();   // first thing in main, before any thread starts
void unblockEndingSignals(); // in a started child before it runs its program
// A descriptor that becomes readable when one of them arrives (Linux's
// signalfd, non-blocking); -1 where there is none.
int openEndingSignalsFd();

// Unblocks them in the calling thread while it lives: children started from
// here (through a library that forks for us) inherit the mask.
class EndingSignalsUnblocked {
public:
    EndingSignalsUnblocked();
    ~EndingSignalsUnblocked();
    EndingSignalsUnblocked(const EndingSignalsUnblocked &) = delete;
    EndingSignalsUnblocked &operator=(const EndingSignalsUnblocked &) = delete;

private:
    unsigned char m_saved[128]; // the thread's mask before (a sigset_t)
    bool m_changed = false;
};

} // namespace dovra
