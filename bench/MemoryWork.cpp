// The memory two seconds after a login (the program itself, run by the driver) against a bare main window with an attach.
#include "Bench.h"

using namespace bench;

namespace {

// A bare main window with an attach, two seconds after it shows.
int memoryFloor(const QString &folder)
{
    TDM dm(folder + QLatin1Char('/'));
    dm.AdoConnR.connect();
    QMainWindow w;
    w.resize(1366, 768);
    w.show();
    // With the start page's statements read raw: how much of the difference
    // is the database's page cache holding what they read.
    if (qEnvironmentVariableIsSet("DOVRA_BENCH_WITH_READS")) runWork(QStringLiteral("start-page-floor"), folder);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("rss_kb=%ld\n", rssKb("VmRSS:"));
    return 0;
}

const bool added = addWork("memory-floor", memoryFloor);

} // namespace
