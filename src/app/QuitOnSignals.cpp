#include "QuitOnSignals.h"

#include "data/ProcessSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>
#endif

namespace dovra {

#ifdef Q_OS_LINUX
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
} // namespace

void quitOnSignals(std::function<void()> quit)
{
    // The signals stay blocked in every thread (threads inherit the mask) and
    // are read here, on the event loop: no handler of the database engine
    // ever sees them.
    const sigset_t set = endingSignals();
    const int fd = ::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd < 0) return;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, quit] {
        signalfd_siginfo info;
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        quit();
    });
}
#else
void quitOnSignals(std::function<void()> quit)
{
    Q_UNUSED(quit);
}
#endif

} // namespace dovra
