// The availability board (배차 현황), 2 000 vehicles over 92 days, against the raw fetch of its vehicles, contracts and workshop stays.
#include "Bench.h"

using namespace bench;

namespace {

// The window is built, shown and given one event pass before the timer starts, so construction and
// first layout stay outside ms. What is timed is the search plus one synchronous repaint of the
// board's viewport.
int boardWork(const QString &folder)
{
    Screen s(folder);
    TFmBoard w(s.context());
    w.resize(1300, 700);
    w.show();
    QCoreApplication::processEvents();
    // January 31 + February 28 + March 31 + 2 days of April = 92 days, both ends included.
    w.setPeriod(QDate(2025, 1, 1), QDate(2025, 4, 2)); // 92 days
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    // Returns 1 when the search fails, and the driver then reports the child as failed.
    if (!w.search()) return 1;
    const double searched = t.nsecsElapsed() / 1e6;
    w.view()->viewport()->repaint();
    // search_ms is the search alone, while ms also includes the paint.
    std::printf("ms=%.3f base_kb=%ld rows=%d search_ms=%.3f\n", t.nsecsElapsed() / 1e6, base, w.model()->rowCount(), searched);
    // For a profiler: the same search and paint again and again.
    for (int i = qEnvironmentVariableIntValue("DOVRA_BENCH_REPEAT"); i > 0; --i) {
        w.search();
        w.view()->viewport()->repaint();
    }
    // Each step the board is built from is timed on its own here, after the main figure has been
    // printed, so none of it enters ms.
    if (qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES")) {
        QElapsedTimer p;
        p.start();
        BoardFilter f;
        f.inUseOnly = true;
        // Reads the board with only in-use vehicles, for the same period the window searched.
        const BoardData b = readBoard(s.dm.AdoConnR, s.login, QDate(2025, 1, 1), QDate(2025, 4, 2), QDate::currentDate(), f, false);
        std::printf("readBoard_ms=%.3f\n", p.nsecsElapsed() / 1e6);
        p.restart();
        const DbRows cars = s.dm.AdoConnR.query(QStringLiteral("Select CarNo, CarName, Load, WorkSpot, CarSaYong From Car Where 1=1 and ((CarSaYong='사용') or (CarSaYong is null)) Order By CarNo"));
        // Contracts that overlap the period: started on or before its last day and ended on or
        // after its first.
        const DbRows rents = s.dm.AdoConnR.query(QStringLiteral("Select SEQNO, CarNo, StartDay, EndDay, EnterName, ExpChk From CarRent Where StartDay<=? and EndDay>=?"),
                                                 {QStringLiteral("2025-04-02"), QStringLiteral("2025-01-01")});
        std::printf("queries_ms=%.3f rows=%d\n", p.nsecsElapsed() / 1e6, cars.size() + rents.size());
        p.restart();
        // Workshop stays that entered on or before the last day and either left on or after the
        // first day or entered on or after it.
        const DbRows fixes = s.dm.AdoConnR.query(QStringLiteral("Select CarNo, IbGoDay, ChulGoDay From CarFix Where IbGoDay<=? and (ChulGoDay>=? or IbGoDay>=?)"),
                                                 {QStringLiteral("2025-04-02"), QStringLiteral("2025-01-01"), QStringLiteral("2025-01-01")});
        std::printf("workshop_ms=%.3f rows=%d\n", p.nsecsElapsed() / 1e6, fixes.size());
        p.restart();
        // Lays the board out again from vehicles and bars already read, timing the layout without
        // any reads.
        const BoardData again = layOutBoard(QDate(2025, 1, 1), QDate(2025, 4, 2), QDate::currentDate(), b.vehicles, b.bars, {});
        std::printf("layout_ms=%.3f bars=%d\n", p.nsecsElapsed() / 1e6, int(again.bars.size()));
        p.restart();
        int n = 0;
        // Turns column 1 (CarNo) and column 4 (EnterName) of every contract into text to time
        // decoding alone. The total length is printed so the work has a visible result.
        for (int i = 0; i < rents.size(); ++i) n += valueText(rents.value(i, 1)).size() + valueText(rents.value(i, 4)).size();
        std::printf("decode_ms=%.3f (%d)\n", p.nsecsElapsed() / 1e6, n);
        p.restart();
        w.model()->setBoard(b, QDate::currentDate());
        std::printf("setBoard_ms=%.3f\n", p.nsecsElapsed() / 1e6);
    }
    return 0;
}

// Runs the three statements the board reads, with the period written in as literals, fetching
// every row. Exit 0 means the fetch gave a count.
int boardFloor(const QString &folder)
{
    return rawFetch(folder,
                    std::vector<QByteArray>{QByteArray("Select CarNo, CarName, Load, WorkSpot, CarSaYong From Car Where 1=1 "
                                                       "and ((CarSaYong='\xbb\xe7\xbf\xeb') or (CarSaYong is null)) Order By CarNo"),
                                            QByteArray("Select SEQNO, CarNo, StartDay, EndDay, EnterName, ExpChk From CarRent "
                                                       "Where StartDay<='2025-04-02' and EndDay>='2025-01-01'"),
                                            // With vehicle management on, the workshop stays too.
                                            QByteArray("Select CarNo, IbGoDay, ChulGoDay From CarFix Where IbGoDay<='2025-04-02' "
                                                       "and (ChulGoDay>='2025-01-01' or IbGoDay>='2025-01-01')")},
                    -1) >= 0
               ? 0
               : 1;
}

// Registers the work, its floor and its table line at place 120; tableLines orders the table by
// that place.
const bool added = addWork("board", boardWork) && addWork("board-floor", boardFloor)
                   && addLine({120, "availability board, 2 000 vehicles x 92 days", "board", "board-floor", false});

} // namespace
