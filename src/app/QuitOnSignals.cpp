#include "QuitOnSignals.h"

#include "data/ProcessSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/signalfd.h>
#include <unistd.h>
#endif

namespace dovra {

void quitOnSignals(std::function<void()> quit)
{
#ifdef Q_OS_LINUX
    // The signals stay blocked in every thread (blockEndingSignals) and are
    // read here, on the event loop: no handler of the database engine ever
    // sees them.
    const int fd = openEndingSignalsFd();
    if (fd < 0) return;
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, quit] {
        signalfd_siginfo info;
        while (::read(fd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        quit();
    });
#else
    Q_UNUSED(quit);
#endif
}

} // namespace dovra
