// The client register (거래처 등록) opened on its 20 000 clients.
#include "Bench.h"

using namespace bench;

namespace {

// The timer starts before the window is constructed. ms therefore covers building, showing, one
// event pass and a forced repaint of the grid: the time until the first rows are on screen.
int clientList(const QString &folder)
{
    Screen s(folder);
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    TFmBusiness w(s.context());
    w.resize(1300, 700);
    w.show();
    QCoreApplication::processEvents();
    auto *grid = w.findChild<DataGrid *>(QStringLiteral("GridUpChe"));
    grid->viewport()->repaint();
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, grid->model()->rowCount());
    return 0;
}

const bool added = addWork("client-list", clientList) && addWork("raw-clients", [](const QString &f) { return rawFetch(f, kClientSql, -1) >= 0 ? 0 : 1; })
                   && addLine({30, "client list, open to first rows", "client-list", "raw-clients", false});

} // namespace
