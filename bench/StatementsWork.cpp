// 200 small reads through the program's data layer, against the same reads raw.
#include "Bench.h"

using namespace bench;

namespace {

int statements(const QString &folder)
{
    Screen s(folder);
    // This untimed read comes before the timer starts, so the first statement's setup is not
    // counted in the 200 timed reads.
    s.dm.AdoConnR.query(QStringLiteral("Select CarNo From Car Where CarNo='x'"));
    QElapsedTimer t;
    t.start();
    // The values x0..x199 have none of the generated vehicle numbers' form, so each read finds no
    // row. The printed rows=200 counts statements.
    for (int i = 0; i < 200; ++i) s.dm.AdoConnR.query(QStringLiteral("Select CarNo, CarName From Car Where CarNo=?"), {QStringLiteral("x%1").arg(i)});
    std::printf("ms=%.3f base_kb=0 rows=200\n", t.nsecsElapsed() / 1e6);
    return 0;
}

int statementsFloor(const QString &folder)
{
    std::vector<QByteArray> sqls;
    // The same 200 values are written into the text, since the raw fetch gets no parameters.
    for (int i = 0; i < 200; ++i) sqls.push_back("Select CarNo, CarName From Car Where CarNo='x" + QByteArray::number(i) + "'");
    return rawFetch(folder, sqls, -1) >= 0 ? 0 : 1;
}

const bool added = addWork("statements", statements) && addWork("statements-floor", statementsFloor);

} // namespace
