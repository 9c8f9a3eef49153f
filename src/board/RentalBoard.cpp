/*
 * Builds the availability board in memory. readBoard queries the vehicles, the contracts meeting
 * the period and, optionally, the workshop stays, then hands them to layOutBoard. layOutBoard
 * fills a vehicle-by-day grid of cells that point into the kept bars by index. The remaining
 * functions only read the finished BoardData: freeVehicles and doubtfulVehicles serve the
 * free-vehicle search, boardCellText is shared by the sheet and the printed report, and
 * boardWorkSpots feeds the filter. A cell's indices stay meaningful only while bars is left as
 * layOutBoard built it.
 */
#include "RentalBoard.h"

#include "data/DbRows.h"
#include "data/IsoDate.h"
#include "data/TDM.h"
#include "services/LoginState.h"

#include <QHash>
#include <QSet>

namespace dovra {

namespace {
// A ten-character text goes to isoDate as it is, and any other length is trimmed first so padded
// stored days still read; callers check the result with isValid.
QDate dayOf(const QString &text)
{
    return isoDate(text.size() == 10 ? text : text.trimmed());
}
} // namespace

// An out-of-range vehicle or day gives an empty list. It scans every bar by car number and date
// instead of reading the cell, so it also lists a third or later overlapping contract that the
// cell's two indices cannot hold. Order is that of bars (start day, then SEQNO), and the pointers
// stay valid only while bars is unchanged.
QList<const BoardBar *> BoardData::barsOn(int vehicle, int day) const
{
    QList<const BoardBar *> out;
    if (vehicle < 0 || vehicle >= cells.size() || day < 0 || day >= cells[vehicle].size()) return out;
    const QDate d = from.addDays(day);
    const QString car = vehicles[vehicle].carNo;
    for (const BoardBar &b : bars)
        if (b.carNo == car && b.start <= d && d <= b.end) out.append(&b);
    return out;
}

// Cells are sized vehicles × days before any bar is placed, so every day offset from the clamped
// ranges below falls inside a row.
BoardData layOutBoard(const QDate &from, const QDate &to, const QDate &today, QList<BoardVehicle> vehicles, QList<BoardBar> bars,
                      const QList<WorkshopStay> &workshop)
{
    BoardData board;
    board.from = from;
    board.to = to;
    board.vehicles = std::move(vehicles);
    const int days = board.days();
    // Maps car number to row; if a car number is listed twice the later row wins and the earlier
    // row stays empty.
    QHash<QString, int> rowOf;
    for (int v = 0; v < board.vehicles.size(); ++v) rowOf.insert(board.vehicles[v].carNo, v);
    board.cells.resize(board.vehicles.size());
    for (QVector<BoardCell> &row : board.cells) row.resize(days);
    // The contracts of listed vehicles, by start day.
    std::stable_sort(bars.begin(), bars.end(), [](const BoardBar &a, const BoardBar &b) {
        // Ties on the start day fall back to SEQNO, so among contracts starting together the lower
        // number fills `bar` and the next fills `other`.
        return a.start != b.start ? a.start < b.start : a.seqNo < b.seqNo;
    });
    board.bars.reserve(bars.size());
    for (BoardBar &b : bars) {
        const auto row = rowOf.constFind(b.carNo);
        // Dropped here: contracts of vehicles not on the board (the contract query does not filter
        // by vehicle), unreadable days and reversed ranges; doubtfulVehicles reports vehicles with
        // the last two.
        if (row == rowOf.constEnd() || !b.start.isValid() || !b.end.isValid() || b.end < b.start) continue;
        // Only contracts touching the period are kept, so cell indices count kept bars only.
        if (b.end < from || b.start > to) continue;
        // Taken before the append, so it is the new bar's position in board.bars; nothing is
        // removed afterwards, so it stays correct.
        const int index = int(board.bars.size());
        board.bars.append(std::move(b));
        BoardBar &bar = board.bars.last();
        // Judged against the given today, not the period: an unfinished contract that ended
        // yesterday is overdue even on a board showing next month.
        bar.overdue = !bar.finished && bar.end < today;
        // Both ends are clamped to the period and turned into offsets from `from`. Example: period
        // 03-01..03-31 and a contract 02-25..03-03 give first 0 and last 2, marking three cells.
        const int first = int(from.daysTo(std::max(from, bar.start))), last = int(from.daysTo(std::min(to, bar.end)));
        for (int d = first; d <= last; ++d) {
            BoardCell &c = board.cells[*row][d];
            // The first contract on a day takes `bar`, the second `other`; a third leaves the cell
            // as it is and shows only through barsOn.
            if (c.bar < 0) c.bar = index;
            else if (c.other < 0) c.other = index;
        }
    }
    for (const WorkshopStay &w : workshop) {
        const auto row = rowOf.constFind(w.carNo);
        if (row == rowOf.constEnd() || !w.in.isValid()) continue;
        // A missing exit day, or one before the entry day, counts as the entry day alone.
        const QDate out = w.out.isValid() && w.out >= w.in ? w.out : w.in;
        if (out < from || w.in > to) continue;
        const int first = int(from.daysTo(std::max(from, w.in))), last = int(from.daysTo(std::min(to, out)));
        // The workshop flag sits beside any contract indices, so one day can be both rented and in
        // the workshop.
        for (int d = first; d <= last; ++d) board.cells[*row][d].workshop = true;
    }
    return board;
}

BoardData readBoard(DbConnection &db, const LoginState &login, const QDate &from, const QDate &to, const QDate &today,
                    const BoardFilter &filter, bool workshop)
{
    // "Where 1=1" lets each optional condition below be appended with a leading " and", whichever
    // of them apply.
    QString sql = QStringLiteral("Select CarNo, CarName, Load, WorkSpot, CarSaYong From Car Where 1=1") + login.ownRowsFilter();
    QVariantList params;
    const QString text = filter.text.trimmed();
    if (!text.isEmpty()) {
        sql += QStringLiteral(" and (CarNo Containing ? or CarName Containing ?)");
        // The same text is bound once per placeholder, in the order they appear.
        params << text << text;
    }
    // A null use field counts as in use, as the inUse flag computed for each row below also does.
    if (filter.inUseOnly) sql += QStringLiteral(" and ((CarSaYong='사용') or (CarSaYong is null))");
    if (!filter.workSpot.trimmed().isEmpty()) {
        sql += QStringLiteral(" and WorkSpot=?");
        params << filter.workSpot.trimmed();
    }
    sql += QStringLiteral(" Order By CarNo");
    const DbRows cars = db.query(sql, params);
    QList<BoardVehicle> vehicles;
    vehicles.reserve(cars.size());
    const int carNo = cars.columnIndex(QStringLiteral("CARNO")), carName = cars.columnIndex(QStringLiteral("CARNAME")),
              load = cars.columnIndex(QStringLiteral("LOAD")), spot = cars.columnIndex(QStringLiteral("WORKSPOT")),
              inUse = cars.columnIndex(QStringLiteral("CARSAYONG"));
    const QString used = QStringLiteral("사용");
    for (int i = 0; i < cars.size(); ++i) {
        // Empty (null included) or exactly the in-use value after trimming means in use;
        // freeVehicles skips the others and the board greys their row header.
        const QString use = valueText(cars.value(i, inUse)).trimmed();
        vehicles.append({valueText(cars.value(i, carNo)), valueText(cars.value(i, carName)).trimmed(), valueText(cars.value(i, load)).trimmed(),
                         valueText(cars.value(i, spot)).trimmed(), use.isEmpty() || use == used});
    }
    // Stored days in yyyy-MM-dd form compare in date order as strings, so StartDay<=to and
    // EndDay>=from select every contract overlapping the period, for any vehicle.
    const QString a = from.toString(Qt::ISODate), b = to.toString(Qt::ISODate);
    const DbRows contracts = db.query(QStringLiteral("Select SEQNO, CarNo, StartDay, EndDay, EnterName, ExpChk From CarRent "
                                                     "Where StartDay<=? and EndDay>=?"),
                                      {b, a});
    QList<BoardBar> bars;
    bars.reserve(contracts.size());
    // By column number, found once: a busy period holds thousands of contracts.
    const int seq = contracts.columnIndex(QStringLiteral("SEQNO")), car = contracts.columnIndex(QStringLiteral("CARNO")),
              client = contracts.columnIndex(QStringLiteral("ENTERNAME")), start = contracts.columnIndex(QStringLiteral("STARTDAY")),
              end = contracts.columnIndex(QStringLiteral("ENDDAY")), done = contracts.columnIndex(QStringLiteral("EXPCHK"));
    for (int i = 0; i < contracts.size(); ++i)
        bars.append({valueInteger(contracts.value(i, seq)), valueText(contracts.value(i, car)), valueText(contracts.value(i, client)).trimmed(),
                     dayOf(valueText(contracts.value(i, start))), dayOf(valueText(contracts.value(i, end))),
                     valueInteger(contracts.value(i, done)) == 1, false});
    QList<WorkshopStay> stays;
    if (workshop) {
        // An exit day left empty ("-  -") sorts below every date: the entry day alone counts then.
        const DbRows fixes = db.query(QStringLiteral("Select CarNo, IbGoDay, ChulGoDay From CarFix Where IbGoDay<=? and (ChulGoDay>=? or IbGoDay>=?)"),
                                      {b, a, a});
        for (int i = 0; i < fixes.size(); ++i)
            stays.append({fixes.text(i, QStringLiteral("CARNO")), dayOf(fixes.text(i, QStringLiteral("IBGODAY"))),
                          dayOf(fixes.text(i, QStringLiteral("CHULGODAY")))});
    }
    // With workshop false the stay list is empty, so no cell gets the workshop flag.
    return layOutBoard(from, to, today, std::move(vehicles), std::move(bars), stays);
}

// Two queries: one over all contracts for stored days that miss the form or are reversed, one over
// the period's contracts for texts of the right form that are no real date. Only vehicles on the
// board are returned, each once, compared after trimming, in the order first met.
QStringList doubtfulVehicles(DbConnection &db, const BoardData &board)
{
    QSet<QString> listed;
    for (const BoardVehicle &v : board.vehicles) listed.insert(v.carNo.trimmed());
    QStringList out;
    auto add = [&](const QString &carNo) {
        const QString car = carNo.trimmed();
        // The contains check keeps a vehicle with several unreadable contracts to a single entry.
        if (listed.contains(car) && !out.contains(car)) out << car;
    };
    // Days that are not of the stored form, or end before they start, on any day.
    const DbRows odd = db.query(QStringLiteral("Select CarNo, StartDay, EndDay From CarRent Where StartDay is null or EndDay is null "
                                               "or EndDay<StartDay or TRIM(StartDay) not like '____-__-__' or TRIM(EndDay) not like '____-__-__'"));
    for (int r = 0; r < odd.size(); ++r) add(odd.text(r, QStringLiteral("CARNO")));
    // Of the stored form but no day of the calendar ("2024-02-30"), in the period.
    const DbRows near = db.query(QStringLiteral("Select CarNo, StartDay, EndDay From CarRent Where StartDay<=? and EndDay>=?"),
                                 {board.to.toString(Qt::ISODate), board.from.toString(Qt::ISODate)});
    for (int r = 0; r < near.size(); ++r) {
        const QDate start = dayOf(near.text(r, QStringLiteral("STARTDAY"))), end = dayOf(near.text(r, QStringLiteral("ENDDAY")));
        if (!start.isValid() || !end.isValid() || end < start) add(near.text(r, QStringLiteral("CARNO")));
    }
    return out;
}

// A vehicle counts only if it is in use, not in doubtful, and every cell of its row is free of
// contracts and workshop stays; with an empty period the row has no cells, so each in-use vehicle
// passes.
QList<BoardVehicle> freeVehicles(const BoardData &board, const QStringList &doubtful)
{
    QList<BoardVehicle> out;
    for (int v = 0; v < board.vehicles.size(); ++v) {
        if (!board.vehicles[v].inUse || doubtful.contains(board.vehicles[v].carNo.trimmed())) continue;
        bool free = true;
        for (const BoardCell &c : board.cells[v]) free = free && c.free();
        if (free) out.append(board.vehicles[v]);
    }
    return out;
}

namespace {
// Qt numbers weekdays 1 (Monday) to 7 (Sunday), hence the minus one into this Monday-first table.
QString weekdayName(const QDate &d)
{
    static const QString names[] = {QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"), QStringLiteral("목"),
                                    QStringLiteral("금"), QStringLiteral("토"), QStringLiteral("일")};
    return names[d.dayOfWeek() - 1];
}
} // namespace

// A clash outranks a single contract, which outranks the workshop; a rented day with an empty
// client still gets a placeholder so the cell is not blank.
QString boardCellText(const BoardData &board, int vehicle, int day)
{
    const BoardCell &c = board.cells[vehicle][day];
    if (c.clash()) return QStringLiteral("겹침: ") + board.bars[c.bar].client + QStringLiteral(" / ") + board.bars[c.other].client;
    if (c.rented()) return board.bars[c.bar].client.isEmpty() ? QStringLiteral("임대") : board.bars[c.bar].client;
    if (c.workshop) return QStringLiteral("정비");
    return QString();
}

// Three vehicle columns come first, then one per day headed "MM-dd(weekday)", and the cell
// callback subtracts those three to reach the day offset. The callback captures board by
// reference, so the BoardData must outlive every use of the returned section.
SheetSection boardSheet(const BoardData &board)
{
    SheetSection s;
    s.title = QStringLiteral("배차 현황 %1 ~ %2").arg(board.from.toString(Qt::ISODate), board.to.toString(Qt::ISODate));
    s.titleColumn = 2;
    s.columns = {{QStringLiteral("차량번호")}, {QStringLiteral("차명")}, {QStringLiteral("적재")}};
    for (int d = 0; d < board.days(); ++d) {
        const QDate day = board.from.addDays(d);
        s.columns.append({day.toString(QStringLiteral("MM-dd")) + QLatin1Char('(') + weekdayName(day) + QLatin1Char(')')});
    }
    s.rowCount = int(board.vehicles.size());
    s.cell = [&board](int row, int column) -> QVariant {
        const BoardVehicle &v = board.vehicles[row];
        if (column == 0) return v.carNo;
        if (column == 1) return v.name;
        if (column == 2) return v.load;
        return boardCellText(board, row, column - 3);
    };
    return s;
}

// Splits the board into pages of at most kBoardPrintDays days by kBoardPrintRows vehicles, day
// bands outer and vehicle blocks inner. Example: 92 days and 60 vehicles give day bands starting
// at 0, 31 and 62 and row blocks at 0, 26 and 52, so nine pages.
ReportDocument buildBoardReport(const BoardData &board)
{
    ReportDocument doc;
    doc.title = QStringLiteral("배차 현황");
    doc.orientation = QPageLayout::Landscape;
    const qreal left = 10, top = 10, width = 277, carWidth = 46, rowH = 6.2, headH = 10;
    const int days = board.days();
    using Role = ReportItem::Role;
    // max(..., 1) keeps at least one page, with title and headers only, when the board has no days
    // or no vehicles.
    for (int firstDay = 0; firstDay < std::max(days, 1); firstDay += kBoardPrintDays) {
        const int lastDay = std::min(days, firstDay + kBoardPrintDays) - 1;
        // The day width is fixed by kBoardPrintDays, not by the band's own days, so a short last
        // band keeps the same columns: (277 - 46) / 31 ≈ 7.45 per day.
        const qreal dayWidth = (width - carWidth) / kBoardPrintDays;
        for (int firstRow = 0; firstRow < std::max<int>(int(board.vehicles.size()), 1); firstRow += kBoardPrintRows) {
            ReportPage page;
            page.items.append(reportText(Role::Title, QRectF(left, top, width, 9), QStringLiteral("배 차 현 황"), 15, true, Qt::AlignCenter));
            // With no days lastDay is -1, so max(lastDay, firstDay) keeps the period text at the
            // first day.
            page.items.append(reportText(Role::Header, QRectF(left, top + 10, width, 5),
                                         QStringLiteral("기간 : %1 ~ %2").arg(board.from.addDays(firstDay).toString(Qt::ISODate),
                                                                              board.from.addDays(std::max(lastDay, firstDay)).toString(Qt::ISODate)),
                                         9));
            // The header row starts below the title (9 high, at top) and the period line (5 high,
            // at top + 10).
            const qreal y0 = top + 17;
            page.items.append(reportBox(Role::Other, QRectF(left, y0, carWidth, headH)));
            page.items.append(reportText(Role::Caption, QRectF(left + 1, y0, carWidth - 2, headH), QStringLiteral("차량번호 / 차명"), 8, true,
                                         Qt::AlignCenter));
            for (int d = firstDay; d <= lastDay; ++d) {
                const QDate day = board.from.addDays(d);
                const QRectF cell(left + carWidth + (d - firstDay) * dayWidth, y0, dayWidth, headH);
                page.items.append(reportBox(Role::Other, cell));
                // dayOfWeek 6 and 7 are Saturday and Sunday, the days marked in both captions.
                const bool weekend = day.dayOfWeek() >= 6;
                page.items.append(reportText(Role::Caption, QRectF(cell.left(), cell.top() + 0.5, cell.width(), 4.5), QString::number(day.day()), 7,
                                             weekend, Qt::AlignCenter));
                page.items.append(reportText(Role::Caption, QRectF(cell.left(), cell.top() + 5, cell.width(), 4.5), weekdayName(day), 6.5,
                                             weekend, Qt::AlignCenter));
            }
            const int lastRow = std::min<int>(int(board.vehicles.size()), firstRow + kBoardPrintRows) - 1;
            for (int r = firstRow; r <= lastRow; ++r) {
                // Rows are placed by their offset inside the block, so each page starts right
                // under its header: 26 rows of 6.2 from y 37 end at 198.2.
                const qreal y = y0 + headH + (r - firstRow) * rowH;
                const BoardVehicle &v = board.vehicles[r];
                page.items.append(reportBox(Role::Other, QRectF(left, y, carWidth, rowH)));
                ReportItem name = reportText(Role::Detail, QRectF(left + 1, y, carWidth - 2, rowH),
                                             v.carNo + (v.name.isEmpty() ? QString() : QStringLiteral(" ") + v.name), 7.5);
                name.dataRow = r;
                page.items.append(name);
                // One thin frame spans the row across the band's days, under the bars drawn next.
                page.items.append(reportBox(Role::Other, QRectF(left + carWidth, y, (lastDay - firstDay + 1) * dayWidth, rowH), 0.1));
                // Each run of days with the same content: one ruled bar with its text.
                int d = firstDay;
                while (d <= lastDay) {
                    const QString text = boardCellText(board, r, d);
                    const BoardCell &c = board.cells[r][d];
                    int end = d;
                    // A run ends where bar, other or the workshop flag changes, so a contract
                    // running into workshop days prints as two bars, while the screen runs one bar
                    // on through them.
                    while (end + 1 <= lastDay && board.cells[r][end + 1].bar == c.bar && board.cells[r][end + 1].other == c.other &&
                           board.cells[r][end + 1].workshop == c.workshop)
                        ++end;
                    // Free days give empty text and draw nothing; the run still moves past them.
                    if (!text.isEmpty()) {
                        const QRectF bar(left + carWidth + (d - firstDay) * dayWidth + 0.4, y + 0.8, (end - d + 1) * dayWidth - 0.8, rowH - 1.6);
                        // A clash bar gets the heavier frame, and its text gets the same flag the
                        // clash sets.
                        page.items.append(reportBox(Role::Other, bar, c.clash() ? 0.5 : 0.25));
                        ReportItem t = reportText(Role::Detail, bar.adjusted(0.6, 0, -0.4, 0), text, 6.5, c.clash());
                        t.dataRow = r;
                        page.items.append(t);
                    }
                    d = end + 1;
                }
            }
            doc.pages.append(page);
        }
    }
    return doc;
}

// SQL Distinct still lets through values that differ only in surrounding spaces; trimming and the
// contains check merge them and drop blank ones, keeping the sorted order of first appearance.
QStringList boardWorkSpots(DbConnection &db, const LoginState &login)
{
    const DbRows rows = db.query(QStringLiteral("Select Distinct WorkSpot From Car Where WorkSpot is not null and WorkSpot<>''") +
                                 login.ownRowsFilter() + QStringLiteral(" Order By WorkSpot"));
    QStringList out;
    for (int i = 0; i < rows.size(); ++i) {
        const QString w = rows.text(i, QStringLiteral("WORKSPOT")).trimmed();
        if (!w.isEmpty() && !out.contains(w)) out << w;
    }
    return out;
}

} // namespace dovra
