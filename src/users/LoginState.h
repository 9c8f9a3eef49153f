#pragma once

#include <QString>

namespace dovra {

class DbRows;

// Who is logged in, set once by the login and handed to every screen.
struct LoginState {
    static const QString kGradeA; // "A급 사용자"
    static const QString kGradeB;
    static const QString kGradeC;
    static const QString kTopAdmin; // "최고관리자" (the grade text stored for a top administrator)

    QString UserGrade;   // "HI" for a top administrator, else the account's GUBUN
    bool SeeAllUsers = false;
    QString UserNo;      // the account's ID, trimmed
    QString UserName;
    QString Department;
    bool LoggedIn = false;

    // Fills the state from a USERID row.
    static LoginState fromAccount(const DbRows &rows, int row);

    // Grade rules every screen applies.
    bool isTopAdmin() const { return UserGrade == QLatin1String("HI"); }
    bool readOnlyB() const { return UserGrade == kGradeB; }
    bool readOnlyC() const { return UserGrade == kGradeC; }
    // True when the user sees only the rows they entered.
    bool ownRowsOnly() const { return !SeeAllUsers && UserGrade != kGradeA; }
    // The condition list screens append: " and userno='ID'" or nothing.
    QString ownRowsFilter(const QString &column = QStringLiteral("userno")) const;
};

} // namespace dovra
