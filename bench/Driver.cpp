// The driver: `all` runs every work and its floor as child processes, in
// turn, and prints the table; `one` runs one work in this process.
//
//   dovra-bench generate FOLDER          a new installation with the data set
//   dovra-bench one WORK FOLDER          one run of one piece of work (prints ms= base_kb= rows=)
//   dovra-bench all FOLDER [ROUNDS]      every piece of work and its floor, ROUNDS times each, A B A B ...
#include "Bench.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

using namespace bench;

namespace {

struct Run {
    double ms = 0;      // the work's own figure, or the whole process for start-up
    double peakMb = 0;  // the process's peak resident memory
    double extraMb = 0; // peak less the resident memory just before the work
    double rssMb = 0;   // resident memory the work printed (rss_kb=)
};

Run runChild(const QStringList &args, const QStringList &extraEnv, bool wholeProcess)
{
    QByteArrayList argBytes;
    for (const QString &a : args) argBytes << QFile::encodeName(a);
    std::vector<char *> argv;
    for (QByteArray &a : argBytes) argv.push_back(a.data());
    argv.push_back(nullptr);
    QByteArrayList envBytes;
    for (char **e = environ; *e; ++e) envBytes << QByteArray(*e);
    for (const QString &e : extraEnv) envBytes << e.toUtf8();
    std::vector<char *> envp;
    for (QByteArray &e : envBytes) envp.push_back(e.data());
    envp.push_back(nullptr);

    QTemporaryDir dir;
    const QByteArray outPath = QFile::encodeName(dir.filePath(QStringLiteral("out")));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double wall = t.nsecsElapsed() / 1e6;
    posix_spawn_file_actions_destroy(&actions);
    QFile out(QString::fromLocal8Bit(outPath));
    out.open(QIODevice::ReadOnly);
    const QByteArray text = out.readAll();
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.ms = wall;
    for (const QByteArray &word : text.simplified().split(' ')) {
        if (!wholeProcess && word.startsWith("ms=")) run.ms = word.mid(3).toDouble();
        if (word.startsWith("base_kb=")) run.extraMb = run.peakMb - word.mid(8).toDouble() / 1024.0;
        if (word.startsWith("rss_kb=")) run.rssMb = word.mid(7).toDouble() / 1024.0;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "%s failed: %s\n", qPrintable(args.join(' ')), text.constData());
    return run;
}

// The one-minute load average: a busy machine makes every figure worse.
double loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

int all(const QString &folder, int rounds)
{
    vehicleManagementOn(folder);
    const QString self = QCoreApplication::applicationFilePath();
    const QString program = QFileInfo(self).absoluteDir().filePath(QStringLiteral("../src/dovra"));
    std::printf("%-44s %10s %10s %8s %8s %9s %9s %9s %6s\n", "work", "ms", "floor ms", "min x", "median x", "extra MB", "floor MB",
                "peak MB", "load");
    for (const TableLine &l : tableLines()) {
        QList<double> ratios, ms, floorMs, extra, floorExtra, peak, floorPeak;
        // The start-up is short and varies most: five times the rounds.
        for (int r = 0; r < (l.wholeProcess ? 5 * rounds : rounds); ++r) {
            Run a = QLatin1String(l.work) == QLatin1String("startup")
                        ? runChild({program}, {QStringLiteral("DOVRA_HOME=") + folder, QStringLiteral("DOVRA_BENCH_STARTUP=1")}, true)
                        : runChild({self, QStringLiteral("one"), QLatin1String(l.work), folder}, {}, false);
            Run b = runChild({self, QStringLiteral("one"), QLatin1String(l.floor), folder}, {}, l.wholeProcess);
            ms << a.ms;
            floorMs << b.ms;
            ratios << (b.ms > 0 ? a.ms / b.ms : 0);
            extra << a.extraMb;
            floorExtra << b.extraMb;
            peak << a.peakMb;
            floorPeak << b.peakMb;
        }
        const bool wholeProcess = l.wholeProcess;
        std::printf("%-44s %10.1f %10.1f %8.2f %8.2f %9.1f %9.1f %9.1f %6.2f\n", l.title, median(ms), median(floorMs),
                    *std::min_element(ratios.begin(), ratios.end()), median(ratios), wholeProcess ? median(peak) : median(extra),
                    wholeProcess ? median(floorPeak) : median(floorExtra), median(peak), loadAverage());
        std::fflush(stdout);
    }
    {
        // Memory two seconds after login against a bare main window with an attach.
        QList<double> after, bare, ratios;
        for (int r = 0; r < rounds; ++r) {
            const Run a = runChild({program}, {QStringLiteral("DOVRA_HOME=") + folder, QStringLiteral("DOVRA_BENCH_LOGIN=DOVRA:1234")}, true);
            const Run b = runChild({self, QStringLiteral("one"), QStringLiteral("memory-floor"), folder}, {}, true);
            after << a.rssMb;
            bare << b.rssMb;
            ratios << (b.rssMb > 0 ? a.rssMb / b.rssMb : 0);
        }
        std::printf("%-44s %10s %10s %8.2f %8.2f %9.1f %9.1f %9s %6.2f\n", "memory 2 s after login (MB)", "-", "-",
                    *std::min_element(ratios.begin(), ratios.end()), median(ratios), median(after), median(bare), "-", loadAverage());
    }
    std::printf("\nms: the work's own time (start-up: the whole process); x: program / floor, paired per round;\n"
                "extra MB: peak resident memory less the memory just before the work (start-up: the whole peak).\n");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("generate") && args.size() == 3) return generate(QDir(args[2]).absolutePath());
    if (mode == QLatin1String("one") && args.size() == 4) return runWork(args[2], QDir(args[3]).absolutePath());
    if (mode == QLatin1String("all") && args.size() >= 3) return all(QDir(args[2]).absolutePath(), args.value(3, QStringLiteral("5")).toInt());
    std::fprintf(stderr, "usage: dovra-bench generate FOLDER | one WORK FOLDER | all FOLDER [ROUNDS]\n");
    return 2;
}
