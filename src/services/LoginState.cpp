#include "LoginState.h"

#include "data/DbRows.h"
#include "data/SqlText.h"

namespace dovra {

LoginState LoginState::fromAccount(const DbRows &rows, int row)
{
    LoginState s;
    const bool admin = rows.text(row, QStringLiteral("HIMASTER")).trimmed().toUpper() == QLatin1String("ADMIN");
    s.UserGrade = admin ? QStringLiteral("HI") : rows.text(row, QStringLiteral("GUBUN"));
    s.SeeAllUsers = admin || s.UserGrade == gradeA() || s.UserGrade == gradeB();
    // Trimmed as every typed text is (blanks and control characters only):
    // an ID stored with an ideographic space keeps it, and owner filters match.
    s.UserNo = TrimText(rows.text(row, QStringLiteral("ID")));
    s.UserName = rows.text(row, QStringLiteral("USERNAME")).left(30);
    s.Department = rows.text(row, QStringLiteral("DEPARTMENT")).left(50);
    s.LoggedIn = true;
    return s;
}

QString LoginState::ownRowsFilter(const QString &column) const
{
    if (!ownRowsOnly()) return QString();
    return QStringLiteral(" and ") + column + QLatin1Char('=') + QuotedText(UserNo);
}

} // namespace dovra
