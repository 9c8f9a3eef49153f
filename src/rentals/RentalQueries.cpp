#include "RentalQueries.h"

#include "data/SqlText.h"
#include "services/LoginState.h"

namespace dovra {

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

} // namespace dovra
