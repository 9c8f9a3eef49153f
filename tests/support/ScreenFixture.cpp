/*
 * Builds a logged-in state for a grade, seeing all users only for "HI" and LoginState's grades A
 * and B.
 */
#include "ScreenFixture.h"

namespace dovra::test {

LoginState loginAs(const QString &grade, const QString &id)
{
    LoginState s;
    s.UserGrade = grade;
    s.SeeAllUsers = grade == QLatin1String("HI") || grade == LoginState::gradeA() || grade == LoginState::gradeB();
    s.UserNo = id;
    s.LoggedIn = true;
    return s;
}

} // namespace dovra::test
