#pragma once

#include <QString>

namespace dovra {

class DbRows;

// Who is logged in, set once by the login and handed to every screen.
struct LoginState {
    // The grade texts. Functions, not static objects: lists of them built
    // elsewhere at start-up must never see them unconstructed.
    static QString gradeA() { return QStringLiteral("A급 사용자"); }
    static QString gradeB() { return QStringLiteral("B급 사용자"); }
    static QString gradeC() { return QStringLiteral("C급 사용자"); }
    // The grade text stored for a top administrator.
    static QString topAdminGrade() { return QStringLiteral("최고관리자"); }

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
    bool readOnlyB() const { return UserGrade == gradeB(); }
    // A C-grade user, and anybody whose grade is none of the known ones
    // (an empty or damaged GUBUN): unknown grades get the least rights.
    bool readOnlyC() const { return !isTopAdmin() && UserGrade != gradeA() && UserGrade != gradeB(); }
    // True when the user sees only the rows they entered.
    bool ownRowsOnly() const { return !SeeAllUsers && UserGrade != gradeA(); }
    // The condition list screens append: " and userno='ID'" or nothing.
    QString ownRowsFilter(const QString &column = QStringLiteral("userno")) const;
};

} // namespace dovra
