/*
 * Builds the SQL for the rental expiry list and checks a vehicle's stored rentals against a
 * requested period. bookedDays returns the rentals that overlap the period. bookedDaysText turns
 * them into a short message listing at most five. bookedDaysWarning and bookedDaysQuestion wrap
 * that message either as a plain warning or as a question before saving.
 */
#include "RentalQueries.h"

#include "data/DbError.h"
#include "data/DbRows.h"
#include "data/TDM.h"

#include "data/SqlText.h"
#include "services/LoginState.h"

namespace dovra {

// For each car, the subquery finds the latest EndDay among its contracts ending between from and
// to, and the join keeps the contracts ending on that day. Two contracts of one car sharing that
// day both appear. The owner filter applies inside the subquery.
QString rentalExpirySql(const QString &from, const QString &to, const LoginState &login)
{
    // The contracts themselves carry no owner.
    const QString owner = login.SeeAllUsers
                              ? QString()
                              : QStringLiteral(" and CarNo in (Select C.CarNo From Car C Where C.userno=") + QuotedText(login.UserNo)
                                    + QLatin1Char(')');
    return QStringLiteral("Select CarNo,CarName, StartDay, EndDay, PayKeum, DeposiKeum, EnterName, Bigo,ExpChk, SeqNo From CarRent A, "
                          "(Select CarNo as MCarNo, Max(EndDay) as MaxEndDay from CarRent where EndDay>=")
           + QuotedText(from) + QStringLiteral(" and EndDay<=") + QuotedText(to) + owner
           + QStringLiteral(" GROUP BY CarNO) as B where A.CarNO=B.MCarNo and A.EndDay=B.MaxEndDay order by EndDay,CarNo");
}

// A stored rental overlaps when StartDay<=to and EndDay>=from, ends included, so a rental ending
// on the requested start day counts. exceptSeqNo leaves out the contract being edited, and rows
// with a null SeqNo always remain.
QList<BookedDays> bookedDays(DbConnection &db, const QString &carNo, const QString &from, const QString &to, qlonglong exceptSeqNo)
{
    // Days are stored as "YYYY-MM-DD" texts, whose order is the days' order.
    const DbRows rows = db.query(QStringLiteral("Select SeqNo, EnterName, StartDay, EndDay From CarRent Where CarNo=? and StartDay<=? and EndDay>=? "
                                                "and (SeqNo<>? or SeqNo is null) Order By StartDay, SeqNo"),
                                 {carNo, to, from, exceptSeqNo});
    QList<BookedDays> out;
    for (int r = 0; r < rows.size(); ++r)
        out << BookedDays{rows.integer(r, QStringLiteral("SEQNO")), rows.text(r, QStringLiteral("ENTERNAME")).trimmed(),
                          rows.text(r, QStringLiteral("STARTDAY")).trimmed(), rows.text(r, QStringLiteral("ENDDAY")).trimmed()};
    return out;
}

QString bookedDaysText(const QList<BookedDays> &booked)
{
    QStringList lines;
    // With seven bookings, five lines are listed, followed by "외 2건".
    for (int i = 0; i < booked.size() && i < 5; ++i) {
        const BookedDays &b = booked[i];
        lines << QStringLiteral("%1 %2~%3").arg(b.client.isEmpty() ? QStringLiteral("(거래처 없음)") : b.client, b.startDay, b.endDay);
    }
    if (booked.size() > 5) lines << QStringLiteral("외 %1건").arg(booked.size() - 5);
    return QStringLiteral("이 기간에 이미 임대 중입니다: ") + lines.join(QLatin1Char('\n'));
}

QString bookedDaysWarning(DbConnection &db, const QString &carNo, const QString &from, const QString &to, qlonglong exceptSeqNo)
{
    try {
        const QList<BookedDays> booked = bookedDays(db, carNo, from, to, exceptSeqNo);
        // A DbError yields an empty string, the same result as no overlapping rental.
        return booked.isEmpty() ? QString() : bookedDaysText(booked) + QLatin1Char('.');
    } catch (const DbError &) {
        return QString();
    }
}

QString bookedDaysQuestion(const QList<BookedDays> &booked)
{
    return bookedDaysText(booked) + QStringLiteral(". 그래도 저장하시겠습니까?");
}

} // namespace dovra
