#pragma once

#include <QList>
#include <QString>

namespace dovra {

class DbConnection;
struct LoginState;

// A stored contract of a vehicle whose days touch a period.
struct BookedDays {
    qlonglong seqNo = 0;
    QString client, startDay, endDay;
};

// The vehicle's contracts whose days overlap from..to (days as stored,
// "YYYY-MM-DD"), but the contract exceptSeqNo (the one being changed; 0:
// none). Throws DbError.
QList<BookedDays> bookedDays(DbConnection &db, const QString &carNo, const QString &from, const QString &to, qlonglong exceptSeqNo = 0);

// "이 기간에 이미 임대 중입니다: {거래처} {시작일}~{종료일}" with every
// overlapping contract, one a line, at most five and then "외 N건".
QString bookedDaysText(const QList<BookedDays> &booked);
// The question before storing such a contract (default 아니오).
QString bookedDaysQuestion(const QList<BookedDays> &booked);
// The warning a quote for those days shows ("" when none, or when the
// database cannot tell: the contract's save checks again).
QString bookedDaysWarning(DbConnection &db, const QString &carNo, const QString &from, const QString &to, qlonglong exceptSeqNo);

// The statements the rental screens, their prints and the start page share.

// Per vehicle its latest contract ending inside the period (the expiry list
// and the start page's rentals ending soon); the user's own vehicles only
// when they see only their own rows.
QString rentalExpirySql(const QString &from, const QString &to, const LoginState &login);

} // namespace dovra
