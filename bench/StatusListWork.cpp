// The rental status list (임대 현황) over every contract: its first screenful and the whole list.
#include "Bench.h"

using namespace bench;

namespace {

int statusList(const QString &folder, bool firstOnly)
{
    Screen s(folder);
    TfmTotalRent w(s.context());
    w.resize(1300, 700);
    w.show();
    QCoreApplication::processEvents();
    auto *grid = w.findChild<DataGrid *>(QStringLiteral("GridJaeKo"));
    // The period that holds every contract.
    w.findChild<DateEdit *>(QStringLiteral("deStartDay"))->setDateText(QStringLiteral("2000-01-01"));
    w.findChild<DateEdit *>(QStringLiteral("DeEndDay"))->setDateText(QStringLiteral("2099-12-31"));
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    if (!w.search()) return 1;
    grid->viewport()->repaint();
    const double first = t.nsecsElapsed() / 1e6;
    // The rest of the list arrives while the window goes on (when it is filled in batches).
    if (!firstOnly) {
        ListFiller *filler = w.findChild<ListFiller *>();
        while (filler && filler->listing()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::printf("ms=%.3f base_kb=%ld rows=%d first_ms=%.3f\n", firstOnly ? first : t.nsecsElapsed() / 1e6, base, w.rowCount(), first);
    return 0;
}

const bool added = addWork("status-first", [](const QString &f) { return statusList(f, true); })
                   && addWork("status-all", [](const QString &f) { return statusList(f, false); })
                   && addWork("raw-first", [](const QString &f) { return rawFetch(f, kStatusSql, kScreenful) >= 0 ? 0 : 1; })
                   && addWork("raw-all", [](const QString &f) { return rawFetch(f, kStatusSql, -1) >= 0 ? 0 : 1; })
                   && addLine({10, "rental status, first rows painted", "status-first", "raw-first", false})
                   && addLine({20, "rental status, all 100 000 rows listed", "status-all", "raw-all", false});

} // namespace
