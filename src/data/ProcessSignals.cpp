/*
 * Keeps SIGTERM, SIGINT and SIGHUP blocked so they can be read through a descriptor, and lets
 * callers unblock them for a scope. Outside Linux no descriptor is opened, and off Unix every call
 * does nothing.
 */
#include "ProcessSignals.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstring>
#include <pthread.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/signalfd.h>
#endif

namespace dovra {

#ifdef Q_OS_UNIX
namespace {
sigset_t endingSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}
static_assert(sizeof(sigset_t) <= 128, "the saved mask must fit");
} // namespace

void blockEndingSignals()
{
    const sigset_t set = endingSignals();
    // Only the calling thread's mask changes; threads it starts afterwards inherit the blocked
    // set.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void unblockEndingSignals()
{
    const sigset_t set = endingSignals();
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

int openEndingSignalsFd()
{
#ifdef Q_OS_LINUX
    const sigset_t set = endingSignals();
    // signalfd reports only signals that are blocked, so blockEndingSignals has to run first.
    return ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
#else
    return -1;
#endif
}

EndingSignalsUnblocked::EndingSignalsUnblocked()
{
    const sigset_t set = endingSignals();
    sigset_t old;
    // The destructor restores the saved mask only when this unblock succeeded.
    m_changed = pthread_sigmask(SIG_UNBLOCK, &set, &old) == 0;
    std::memcpy(m_saved, &old, sizeof old);
}

EndingSignalsUnblocked::~EndingSignalsUnblocked()
{
    if (!m_changed) return;
    sigset_t old;
    std::memcpy(&old, m_saved, sizeof old);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}
#else
void blockEndingSignals() {}
void unblockEndingSignals() {}
int openEndingSignalsFd() { return -1; }
EndingSignalsUnblocked::EndingSignalsUnblocked() : m_saved{} {}
EndingSignalsUnblocked::~EndingSignalsUnblocked() {}
#endif

} // namespace dovra
