// Costs per vehicle (차량 통계) over one year and six years, against their own five SELECTs fetched raw.
#include "Bench.h"

using namespace bench;

namespace {

// The statistics' own statements over a period (per vehicle costs and income, all vehicles).
std::vector<QByteArray> statisticsSql(const QString &from, const QString &to)
{
    // The dates are wrapped in single quotes and written straight into the statements, so they
    // must hold no quote themselves.
    const QString a = QLatin1Char('\'') + from + QLatin1Char('\''), b = QLatin1Char('\'') + to + QLatin1Char('\'');
    // Statements 1 to 3 give fuel, repairs and fees in one shape: CarNo, WDay, Amount, Liters,
    // Reading. The last one takes every contract that overlaps the period: it ends on or after the
    // start and begins on or before the end.
    const QStringList sql = {
        QStringLiteral("select A.CarNo, A.CarName from Car A where 1=1 order by A.CarNo"),
        QStringLiteral("select A.CarNo, A.WorkDay as WDay, A.OilMoney as Amount, A.OilLiter as Liters, A.CarMile as Reading from CarOil A "
                       "where A.WorkDay>=%1 and A.WorkDay<=%2 order by A.WorkDay, A.OilID").arg(a, b),
        QStringLiteral("select A.CarNo, A.IbGoDay as WDay, A.FixMoney as Amount, 0 as Liters, A.Mile as Reading from CarFix A "
                       "where A.IbGoDay>=%1 and A.IbGoDay<=%2 order by A.IbGoDay, A.FixID").arg(a, b),
        QStringLiteral("select A.CarNo, A.WorkDay as WDay, A.Fee as Amount, 0 as Liters, 0 as Reading from CarFee A "
                       "where A.WorkDay>=%1 and A.WorkDay<=%2 order by A.WorkDay, A.FixID").arg(a, b),
        QStringLiteral("select A.CarNo, A.StartDay, A.EndDay, A.PayKeum from CarRent A where A.EndDay>=%1 and A.StartDay<=%2").arg(a, b)};
    std::vector<QByteArray> out;
    // toLatin1 keeps these texts whole only because they and the dates are plain ASCII.
    for (const QString &q : sql) out.push_back(q.toLatin1());
    return out;
}

// Reads the period through the statistics window and prints its time and row count. With
// DOVRA_BENCH_PHASES set, it also times the same five statements, their texts and their amounts
// separately.
int statistics(const QString &folder, const QString &from, const QString &to)
{
    Screen s(folder);
    TFmCarFeeCalc w(s.context(), 0);
    // The period is set before the timer starts, so only the calculation is measured.
    w.setPeriod(from, to);
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    // A failed calculation returns 1 and prints nothing.
    if (!w.calculateCosts()) return 1;
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, int(w.costRows().size()));
    if (qEnvironmentVariableIsSet("DOVRA_BENCH_PHASES")) {
        QElapsedTimer p;
        p.start();
        std::vector<DbRows> read;
        for (const QByteArray &sql : statisticsSql(from, to)) read.push_back(s.dm.AdoConnR.query(QString::fromLatin1(sql)));
        std::printf("queries_ms=%.3f\n", p.nsecsElapsed() / 1e6);
        p.restart();
        qsizetype n = 0;
        // Indexes 1..3 are the three cost statements, and columns 0 and 1 are CarNo and WDay. The
        // lengths are summed and printed so that the texts are actually used.
        for (int k = 1; k < 4; ++k)
            for (int r = 0; r < read[k].size(); ++r) n += valueText(read[k].value(r, 0)).size() + valueText(read[k].value(r, 1)).size();
        std::printf("texts_ms=%.3f (%lld)\n", p.nsecsElapsed() / 1e6, (long long)n);
        p.restart();
        Money sum;
        for (int k = 1; k < 4; ++k)
            for (int r = 0; r < read[k].size(); ++r) sum += valueMoney(read[k].value(r, 2)) + valueMoney(read[k].value(r, 3));
        std::printf("money_ms=%.3f\n", p.nsecsElapsed() / 1e6);
    }
    return 0;
}

// The one-year period is 2025. The six-year period from 2021-01-01 to 2026-12-31 covers every
// running-cost day the generator draws, since at most 2 189 days are added to 2021-01-01.
const QString kYear = QStringLiteral("2025-01-01"), kYearEnd = QStringLiteral("2025-12-31"), kSixFrom = QStringLiteral("2021-01-01"),
              kSixTo = QStringLiteral("2026-12-31");

const bool added = addWork("stats-1y", [](const QString &f) { return statistics(f, kYear, kYearEnd); })
                   && addWork("stats-1y-floor", [](const QString &f) { return rawFetch(f, statisticsSql(kYear, kYearEnd), -1) >= 0 ? 0 : 1; })
                   && addWork("stats-6y", [](const QString &f) { return statistics(f, kSixFrom, kSixTo); })
                   && addWork("stats-6y-floor", [](const QString &f) { return rawFetch(f, statisticsSql(kSixFrom, kSixTo), -1) >= 0 ? 0 : 1; })
                   && addLine({80, "costs per vehicle, 1 year, all vehicles", "stats-1y", "stats-1y-floor", false})
                   && addLine({90, "costs per vehicle, 6 years, all vehicles", "stats-6y", "stats-6y-floor", false});

} // namespace
