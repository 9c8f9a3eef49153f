/*
 * Builds the start page's lines from several reads on the one shared connection, in group order:
 * contracts ending within kRentalDays, vehicles in use with no contract today taken from the
 * rental board, inspection dues and, with vehicle management on, insurance ends and instalments,
 * then alarms due now or projected, and with vehicle management the monthly running costs. Each
 * line carries the screen it opens and, for rentals, the contract's serial. Day texts get a
 * days-left or days-past note against today. Any DbError from a read passes straight to the
 * caller.
 */
#include "StartLines.h"

#include "alarms/AlarmScan.h"
#include "alarms/OdometerProjection.h"
#include "alarms/ExpiryQueries.h"
#include "data/DbRows.h"
#include "data/NumberFormat.h"
#include "data/TDM.h"
#include "board/RentalBoard.h"
#include "rentals/RentalQueries.h"
#include "services/LoginState.h"
#include "ui/Inputs.h"

namespace dovra {

QString startGroupTitle(StartLine::Group group)
{
    // The titles take their day counts from kRentalDays and kDueDays, so they always match the
    // ranges the reads use.
    switch (group) {
    case StartLine::Rentals: return QStringLiteral("%1일 안에 끝나는 임대").arg(kRentalDays);
    case StartLine::IdleToday: return QStringLiteral("오늘 쉬는 차량");
    case StartLine::Inspections: return QStringLiteral("%1일 안의 검사 만기").arg(kDueDays);
    case StartLine::InsuranceEnds: return QStringLiteral("%1일 안의 보험 만기").arg(kDueDays);
    case StartLine::Instalments: return QStringLiteral("%1일 안의 보험 분납").arg(kDueDays);
    case StartLine::Alarms: return QStringLiteral("알람");
    case StartLine::Costs: return QStringLiteral("이번 달 운영비");
    }
    return QString();
}

namespace {

QString daysLeft(const QDate &today, const QString &day)
{
    // Text that is not a date once trimmed is returned untouched. Otherwise the signed day
    // difference picks the note: a day three days ahead reads "(3일 남음)", one two days back "(2일
    // 지남)", today "(오늘)".
    if (!isDateText(day.trimmed())) return day;
    const qint64 n = today.daysTo(dateFromText(day.trimmed()));
    if (n == 0) return day.trimmed() + QStringLiteral(" (오늘)");
    if (n < 0) return day.trimmed() + QStringLiteral(" (%1일 지남)").arg(-n);
    return day.trimmed() + QStringLiteral(" (%1일 남음)").arg(n);
}

QString km(qint64 value)
{
    return formatValue(QVariant::fromValue(value), QStringLiteral("#,0")) + QStringLiteral(" km");
}

QString won(Money m)
{
    return formatValue(QVariant::fromValue(m), QStringLiteral("#,0")) + QStringLiteral("원");
}

} // namespace

QList<StartLine> readStartLines(TDM &dm, const LoginState &login, const QDate &today, bool carManage, const AlarmScanResult *alarmsRead)
{
    DbConnection &db = dm.AdoConnR;
    QList<StartLine> out;
    const QString from = dateToText(today);

    // Range is today through today + kRentalDays; the login decides whose contracts the SQL
    // selects.
    const DbRows rentals = db.query(rentalExpirySql(from, dateToText(today.addDays(kRentalDays)), login));
    for (int i = 0; i < rentals.size(); ++i) {
        const QString client = rentals.text(i, QStringLiteral("ENTERNAME")).trimmed();
        const QString name = rentals.text(i, QStringLiteral("CARNAME")).trimmed();
        // The text is the client alone when the car has no name, else "client · name"; SEQNO goes
        // into record so the rental screen can open that contract.
        out.append({StartLine::Rentals, rentals.text(i, QStringLiteral("CARNO")),
                    name.isEmpty() ? client : client + QStringLiteral(" · ") + name,
                    daysLeft(today, rentals.text(i, QStringLiteral("ENDDAY"))), QStringLiteral("TFmCarRent"),
                    rentals.text(i, QStringLiteral("SEQNO"))});
    }

    // Vehicles in use with no contract today (a workshop stay is no rental).
    BoardFilter inUse;
    inUse.inUseOnly = true;
    // A board of just today, in-use vehicles only, so cells[v][0] is each vehicle's cell for
    // today.
    const BoardData board = readBoard(db, login, today, today, today, inUse, false);
    QList<StartLine> idle;
    for (int v = 0; v < board.vehicles.size(); ++v) {
        if (board.cells[v][0].rented()) continue;
        const BoardVehicle &car = board.vehicles[v];
        QStringList about;
        // Empty parts are skipped, so no stray " · " separators appear.
        for (const QString &part : {car.name, car.load, car.workSpot})
            if (!part.isEmpty()) about << part;
        idle.append({StartLine::IdleToday, car.carNo, about.join(QStringLiteral(" · ")), QStringLiteral("오늘"), QStringLiteral("TFmCarRent"), QString()});
    }
    // The total is set on the first idle line before the list is cut to kIdleShown, and mid keeps
    // that line: with 35 idle vehicles, 20 lines are added and the first carries 35.
    if (!idle.isEmpty()) {
        idle.first().groupTotal = int(idle.size());
        out += idle.mid(0, kIdleShown);
    }

    const QString to = dateToText(today.addDays(kDueDays));
    // An SQL fragment appended after each WHERE condition, here and in the cost sums below.
    const QString owner = login.ownRowsFilter();
    struct Expiry { StartLine::Group group; ExpiryKind kind; QString what; };
    // Inspections always come first; insurance and instalments are added only with vehicle
    // management, so the group order holds either way.
    QList<Expiry> expiries{{StartLine::Inspections, ExpiryKind::Inspection, QStringLiteral("검사 장소 ")}};
    if (carManage)
        expiries << Expiry{StartLine::InsuranceEnds, ExpiryKind::InsuranceEnd, QStringLiteral("보험사 ")}
                 << Expiry{StartLine::Instalments, ExpiryKind::Instalment, QStringLiteral("분납 · ")};
    for (const Expiry &e : std::as_const(expiries)) {
        const DbRows rows = db.query(expirySql(e.kind, from, to, owner));
        for (int i = 0; i < rows.size(); ++i) {
            // The instalment list names the instalment day as its start.
            const QString day = rows.text(i, e.kind == ExpiryKind::Instalment ? QStringLiteral("STARTDAY") : QStringLiteral("ENDDAY"));
            out.append({e.group, rows.text(i, QStringLiteral("CARNO")), e.what + rows.text(i, QStringLiteral("NAME")).trimmed(),
                        daysLeft(today, day), e.kind == ExpiryKind::Inspection ? QStringLiteral("TFmCarAdd") : QStringLiteral("TFmBoHeom"),
                        QString()});
        }
    }

    // A scan handed in is copied and used; otherwise alarms are scanned now, projecting kDueDays
    // ahead.
    const AlarmScanResult alarms = alarmsRead ? *alarmsRead : scanAlarms(dm, login, today, kDueDays);
    for (const AlarmRow &a : alarms.due) {
        // A non-negative trigger marks an odometer alarm, whose text also shows the current
        // reading.
        const bool odometer = odometerTrigger(a.Way, a.RunValue) >= 0;
        out.append({StartLine::Alarms, a.CarNo,
                    a.AlarmName.trimmed() + QStringLiteral(" (") + a.Way.trimmed()
                        + (odometer ? QStringLiteral(", 현재 ") + km(a.NowValue.toLongLong()) + QLatin1Char(')') : QStringLiteral(")")),
                    QStringLiteral("지금"), QStringLiteral("TFmCarAdd"), QString()});
    }
    // Projected alarms show the reading at which they fall due and the projected day with its
    // days-left note.
    for (const AlarmRow &a : alarms.projected)
        out.append({StartLine::Alarms, a.CarNo,
                    a.AlarmName.trimmed() + QStringLiteral(" (%1, ").arg(a.Way.trimmed()) + km(a.RunValue.trimmed().toLongLong())
                        + QStringLiteral("에서)"),
                    QStringLiteral("예상일 ") + daysLeft(today, a.Projected), QStringLiteral("TFmCarAdd"), QString()});

    if (carManage) {
        const QPair<QString, QString> now = monthPeriod(today);
        // Subtracting today's day of the month lands on the last day of the previous month: on the
        // 15th, 15 days back is that month's last day.
        const QPair<QString, QString> before = monthPeriod(today.addDays(-today.day()));
        struct Cost { const char *table, *column, *label, *screen; };
        const Cost costs[] = {{"CarOil", "OilMoney", "연료비", "TFmCarOil"},
                              {"CarFix", "FixMoney", "정비비", "TFmCarFix"},
                              {"CarFee", "Fee", "기타 경비", "TFmCarFee"}};
        // This month's and last month's sum of each table, in one statement.
        QStringList sums;
        QVariantList values;
        for (int k = 0; k < 3; ++k) {
            const QString sum = QStringLiteral("(Select Coalesce(Sum(%1), 0) From %2 Where WorkDay>=? and WorkDay<=?%3)")
                                    .arg(QLatin1String(costs[k].column), QLatin1String(costs[k].table), owner);
            // Each subquery has two placeholders, and the values are appended in the same order as
            // the aliases, this month then last month per table: six subqueries, twelve values.
            sums << sum + QStringLiteral(" as NowSum%1").arg(k) << sum + QStringLiteral(" as LastSum%1").arg(k);
            values << now.first << now.second << before.first << before.second;
        }
        // RDB$DATABASE holds exactly one row, so the six sums come back as one row read at row 0.
        // Unquoted aliases return in upper case, hence the NOWSUM/LASTSUM names below.
        const DbRows rows = db.query(QStringLiteral("Select ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" From RDB$DATABASE"), values);
        for (int k = 0; k < 3; ++k) {
            const Cost &c = costs[k];
            // Cost lines name no vehicle and no day, only the screen of their table.
            out.append({StartLine::Costs, QString(),
                        QString::fromUtf8(c.label) + QStringLiteral("  이번 달 ") + won(rows.money(0, QStringLiteral("NOWSUM%1").arg(k)))
                            + QStringLiteral(" · 지난 달 ") + won(rows.money(0, QStringLiteral("LASTSUM%1").arg(k))),
                        QString(), QLatin1String(c.screen), QString()});
        }
    }
    return out;
}

} // namespace dovra
