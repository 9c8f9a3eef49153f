/*
 * Maps the data module's expiry mode to a kind and builds the SQL that lists, per vehicle, its
 * latest date of that kind inside a period. Each statement takes the maximum date per vehicle in a
 * grouped subquery and joins back to the table to fetch that row's other columns.
 */
#include "ExpiryQueries.h"

#include "data/SqlText.h"

namespace dovra {

ExpiryKind expiryKindOf(const QString &expiryMode)
{
    if (expiryMode == QLatin1String("BOHEOM")) return ExpiryKind::InsuranceEnd;
    if (expiryMode == QLatin1String("BUNNAP")) return ExpiryKind::Instalment;
    // Any other mode, "GUMSA" included, falls back to inspection.
    return ExpiryKind::Inspection;
}

QString expirySql(ExpiryKind kind, const QString &from, const QString &to, const QString &owner)
{
    // Both bounds are inclusive in every statement below.
    const QString d1 = QuotedText(from), d2 = QuotedText(to);
    switch (kind) {
    case ExpiryKind::InsuranceEnd:
        // The owner filter lands inside the subquery before GROUP BY; when two rows of a vehicle
        // share the maximum date, both are listed.
        return QStringLiteral("Select CarNo, GiGanDate1 as StartDay, GiGanDate2 as EndDay, InSuCompany as Name, InSuTel as Tel From BoHeom A, "
                              "(Select CarNo as MCarNO, Max(GiGanDate2) as MaxGiGan from BoHeom where GiGanDate2>=")
               + d1 + QStringLiteral(" and GiGanDate2<=") + d2 + owner
               + QStringLiteral(" GROUP BY CarNO) as B where A.CarNO=B.MCarNO and A.GiGanDate2=B.MaxGiGan order by GiGanDate2,CarNo");
    case ExpiryKind::Instalment:
        // Here STARTDAY carries the instalment date.
        return QStringLiteral("Select CarNo, BunNabDate as StartDay, GiGanDate2 as EndDay, InSuCompany as Name, InSuTel as TEl From BoHeom A, "
                              "(Select CarNO as MCarNO, Max(BunNabDate) as MaxBunNab from BoHeom where BunNabDate>=")
               + d1 + QStringLiteral(" and BunNabDate<=") + d2 + owner
               + QStringLiteral(" GROUP BY CarNO) as B where A.CarNO=B.MCarNO and A.BunNabDate=B.MaxBunNab order by BunNabDate,CarNo");
    case ExpiryKind::Inspection:
        // Inspection leaves the switch to share the return below, which also serves any value
        // outside the enum.
        break;
    }
    // JangSo fills both NAME and TEL; the screen hides the TEL column for this kind.
    return QStringLiteral("Select CarNo, StartDay, EndDay, JangSo as Name, JangSo as Tel From CarCheck A, "
                          "(Select CarNo as MCarNo, Max(EndDay) as MaxEndDay from CarCheck where EndDay>=")
           + d1 + QStringLiteral(" and EndDay<=") + d2 + owner
           + QStringLiteral(" GROUP BY CarNO) as B where A.CarNO=B.MCarNo and A.EndDay=B.MaxEndDay order by EndDay,CarNo");
}

} // namespace dovra
