// The fuel log's day list, a typical day and a busy one, against one statement giving the day's refuellings with each one's previous reading.
#include "Bench.h"

using namespace bench;

namespace {

// One statement giving the day's refuellings with each one's previous reading.
QByteArray fuelDaySql(const char *day)
{
    return QByteArray("Select O.*, (select max(P.CarMile) from CarOil P where P.CarNo=O.CarNo and P.CarMile>0 and "
                      "(P.WorkDay<O.WorkDay or (P.WorkDay=O.WorkDay and P.OilID<O.OilID))) as PREVMILE "
                      "From CarOil O Where O.WorkDay='") + day + "' Order By O.CarNo, O.OilID";
}

int fuelDay(const QString &folder, const char *day)
{
    Screen s(folder);
    TFmCarOil w(s.context());
    w.findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(QString::fromLatin1(day));
    const long base = rssKb("VmRSS:");
    QElapsedTimer t;
    t.start();
    w.search();
    std::printf("ms=%.3f base_kb=%ld rows=%d\n", t.nsecsElapsed() / 1e6, base, w.rowCount());
    return 0;
}

const bool added = addWork("fuel-day", [](const QString &f) { return fuelDay(f, kTypicalDay); })
                   && addWork("fuel-day-floor", [](const QString &f) { return rawFetch(f, std::vector<QByteArray>{fuelDaySql(kTypicalDay)}, -1) >= 0 ? 0 : 1; })
                   && addWork("fuel-busy", [](const QString &f) { return fuelDay(f, kBusyDay); })
                   && addWork("fuel-busy-floor", [](const QString &f) { return rawFetch(f, std::vector<QByteArray>{fuelDaySql(kBusyDay)}, -1) >= 0 ? 0 : 1; })
                   && addLine({100, "fuel day list, a typical day", "fuel-day", "fuel-day-floor", false})
                   && addLine({110, "fuel day list, a day of ~1 900 rows", "fuel-busy", "fuel-busy-floor", false});

} // namespace
