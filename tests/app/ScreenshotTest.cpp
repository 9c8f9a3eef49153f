/*
 * Saves grabs of the login, main, company, company list and accounts windows into the
 * DOVRA_SCREENSHOTS folder, all built over one test installation with a scripted prompt.
 */
#include "services/Settings.h"
#include "app/TFmMain.h"
#include "support/TestInstall.h"
#include "ui/Prompt.h"
#include "users/TFmID.h"
#include "admin/TFmUser.h"
#include "admin/TFmUserList.h"
#include "users/TFmLogIn.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace dovra;

// Renders the windows a user sees first into build/screenshots for a look.
TEST(Screenshots, LoginAndMainWindow)
{
    // Creates the output folder first, since saving a grab into a missing folder fails.
    QDir().mkpath(QStringLiteral(DOVRA_SCREENSHOTS));
    test::TestInstall install;
    auto dm = install.makeDM();
    ScriptedPrompt prompt;

    TFmLogIn login(dm->AdoConnR, prompt);
    login.show();
    const QPixmap loginShot = login.grab();
    EXPECT_TRUE(loginShot.save(QStringLiteral(DOVRA_SCREENSHOTS "/login.png")));
    // The hint label must be at least as wide as the text (초기 ID:, so the hint is not cut off.
    EXPECT_GE(login.findChild<QLabel *>(QStringLiteral("LbHint"))->sizeHint().width(),
              login.findChild<QLabel *>(QStringLiteral("LbHint"))->fontMetrics().horizontalAdvance(QStringLiteral("(초기 ID:")));

    // CARMANAGE YES makes the main window grab show every vehicle item.
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    TFmMain main(*dm, prompt);
    main.resize(1366, 768);
    main.show();
    EXPECT_TRUE(main.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/main.png")));

    LoginState admin;
    admin.UserGrade = QStringLiteral("HI");
    TFmUser company(*dm, prompt, admin);
    company.show();
    EXPECT_TRUE(company.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/company.png")));
    // One inserted company gives the list window a row to show.
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO CARUSERLIST (SEQNO, SANGHO, DAEPYO, TEL) VALUES ('2024-05-01-00001', '도브라 렌탈', '홍길동', '02-123-4567')"));
    TFmUserList list(*dm, prompt, admin, &company);
    list.show();
    EXPECT_TRUE(list.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/company-list.png")));

    TFmID accounts(dm->AdoConnR, prompt);
    accounts.show();
    EXPECT_TRUE(accounts.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/accounts.png")));
}
