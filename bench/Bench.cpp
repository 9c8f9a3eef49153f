/*
 * Helpers shared by the benchmark works. They read the process's resident memory from /proc. They
 * run a floor fetch that sends statements straight through Firebird's own interface into raw byte
 * buffers, and a query through the program's data module. They also hold the two registries that
 * work files fill while the program starts. Each work file calls addWork and addLine from a
 * namespace-scope initialiser, so both lists are function-local statics built on first use.
 * runWork looks a name up in the map, and tableLines hands back the lines sorted by place.
 * rawFetch prints its figures on stdout, where the driver reads them.
 */
#include "Bench.h"

#include <map>

extern char **environ;

namespace bench {

// Reads the whole status file and returns the first number after the label. For example, "VmRSS:
// 123456 kB" loses its 6-character label, is trimmed to "123456 kB", splits on the space and gives
// 123456. The result is 0 when the file can't be opened or no line starts with the label.
long rssKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(strlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Opens its own attachment through the dispatcher, so none of the program's data layer is
// involved. The timer and the base memory start only after the attach, which keeps the attach cost
// out of ms and out of the extra memory. Firebird errors throw through ThrowStatusWrapper rather
// than giving a negative count.
long rawFetch(const QString &folder, const std::vector<QByteArray> &sqls, long limit)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IUtil *util = master->getUtilInterface();
    IXpbBuilder *dpb = util->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&st, isc_dpb_password, TDM::serverPassword().toUtf8().constData());
    // NONE asks the engine for no character set conversion, so text columns arrive as stored.
    dpb->insertString(&st, isc_dpb_lc_ctype, "NONE");
    // Limits the attach to the Engine12 provider, the engine loaded into this process.
    dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
    IProvider *provider = master->getDispatcher();
    const QByteArray path = (folder + QStringLiteral("/data/MYCAR.FDB")).toUtf8();
    IAttachment *att = provider->attachDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    QElapsedTimer t;
    t.start();
    const long base = rssKb("VmRSS:");
    ITransaction *tra = att->startTransaction(&st, 0, nullptr);
    std::vector<unsigned char> kept;
    long rows = 0;
    for (const QByteArray &sql : sqls) {
        IStatement *stmt = att->prepare(&st, tra, 0, sql.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *meta = stmt->getOutputMetadata(&st);
        const unsigned length = meta->getMessageLength(&st);
        IResultSet *rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        std::vector<unsigned char> buffer(length);
        long here = 0;
        // The limit is tested before fetchNext, so once a statement has given `limit` rows no
        // further row is fetched. The limit counts per statement: with 40 and three statements, up
        // to 120 rows.
        while ((limit < 0 || here < limit) && rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK) {
            // Every row's message is appended, so the run holds the whole result in memory as a
            // real list would, and bytes= reports it.
            kept.insert(kept.end(), buffer.begin(), buffer.end());
            ++here;
        }
        rows += here;
        // The phase time is cumulative from the start of the transaction, not per statement.
        if (qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES")) std::printf("  %8.3f ms  %ld rows  %.60s\n", t.nsecsElapsed() / 1e6, here, sql.constData());
        rs->close(&st);
        meta->release();
        stmt->free(&st);
    }
    // ms covers every statement but not the commit and detach that follow.
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("ms=%.3f base_kb=%ld rows=%ld bytes=%zu\n", ms, base, rows, kept.size());
    tra->commit(&st);
    att->detach(&st);
    provider->release();
    dpb->dispose();
    // Callers count any non-negative total, zero included, as success.
    return rows;
}

long rawFetch(const QString &folder, const char *sql, long limit)
{
    return rawFetch(folder, std::vector<QByteArray>{QByteArray(sql)}, limit);
}

DbRows fetchAll(TDM &dm, const char *sql)
{
    // fromLatin1 suffices for the shared statements, which are plain ASCII.
    return dm.AdoConnR.query(QString::fromLatin1(sql));
}

void vehicleManagementOn(const QString &folder)
{
    TDM dm(folder + QLatin1Char('/'));
    // Writes only when the setting is off, so repeated runs leave an existing setting untouched.
    if (!Settings::carManage(dm)) Settings::write(dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
}

QString outFolder(const QTemporaryDir &tmp)
{
    return qEnvironmentVariableIsSet("DOVRA_BENCH_OUT") ? qEnvironmentVariable("DOVRA_BENCH_OUT") : tmp.path();
}

// The temporary folder lives until `write` returns and is removed afterwards, so the file survives
// only when DOVRA_BENCH_OUT is set. The data module connects before `write` is called.
int inFile(const QString &folder, int (*write)(TDM &, const QString &), const char *name)
{
    QTemporaryDir tmp;
    TDM dm(folder + QLatin1Char('/'));
    dm.AdoConnR.connect();
    return write(dm, outFolder(tmp) + QLatin1Char('/') + QLatin1String(name));
}

namespace {
// Built on first use: the works add themselves while the program starts,
// in whatever order their files come.
std::map<QString, WorkFn> &workList()
{
    // A function-local static is constructed on its first call. That makes it ready for whichever
    // work file's initialiser calls addWork first.
    static std::map<QString, WorkFn> works;
    return works;
}
std::vector<TableLine> &lineList()
{
    static std::vector<TableLine> lines;
    return lines;
}
} // namespace

bool addWork(const char *name, WorkFn run)
{
    // A later work with the same name replaces the earlier one.
    workList()[QLatin1String(name)] = std::move(run);
    // Returning true lets the call initialise a namespace-scope bool, which is what makes it run
    // at start-up.
    return true;
}

int runWork(const QString &name, const QString &folder)
{
    const auto it = workList().find(name);
    if (it == workList().end()) {
        std::fprintf(stderr, "unknown work %s\n", qPrintable(name));
        // 2 sets an unknown name apart from a work that ran and failed, which returns 1.
        return 2;
    }
    return it->second(folder);
}

bool addLine(const TableLine &line)
{
    lineList().push_back(line);
    return true;
}

std::vector<TableLine> tableLines()
{
    // The sort works on a copy, so the registry keeps its arrival order. std::sort is not stable,
    // so lines sharing a place may come in either order.
    std::vector<TableLine> lines = lineList();
    std::sort(lines.begin(), lines.end(), [](const TableLine &a, const TableLine &b) { return a.place < b.place; });
    return lines;
}

} // namespace bench
