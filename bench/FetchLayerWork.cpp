// The data layer's query of the status SELECT, against its raw fetch.
#include "Bench.h"

using namespace bench;

namespace {

int fetchLayer(const QString &folder)
{
    TDM dm(folder + QLatin1Char('/'));
    dm.AdoConnR.connect();
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    const DbRows rows = fetchAll(dm, kStatusSql);
    // held_kb: what the rows keep once the statement is done (the engine's sort space given back).
    std::printf("ms=%.3f base_kb=%ld rows=%d held_kb=%ld bytes_per_row=%.1f\n", t.nsecsElapsed() / 1e6, base, rows.size(), rssKb("VmRSS:") - base,
                double(rows.packedBytes()) / std::max(1, rows.size()));
    return 0;
}

const bool added = addWork("fetch-layer", fetchLayer) && addLine({40, "fetch layer (query of the status SELECT)", "fetch-layer", "raw-all", false});

} // namespace
