#include "app/Settings.h"
#include "app/TFmMain.h"
#include "support/TestInstall.h"
#include "ui/Prompt.h"
#include "users/TFmID.h"
#include "users/TFmLogIn.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace dovra;

// Renders the windows a user sees first into build/screenshots for a look.
TEST(Screenshots, LoginAndMainWindow)
{
    QDir().mkpath(QStringLiteral(DOVRA_SCREENSHOTS));
    test::TestInstall install;
    auto dm = install.makeDM();
    ScriptedPrompt prompt;

    TFmLogIn login(dm->AdoConnR, prompt);
    login.show();
    const QPixmap loginShot = login.grab();
    EXPECT_TRUE(loginShot.save(QStringLiteral(DOVRA_SCREENSHOTS "/login.png")));
    EXPECT_GE(login.findChild<QLabel *>(QStringLiteral("LbHint"))->sizeHint().width(),
              login.findChild<QLabel *>(QStringLiteral("LbHint"))->fontMetrics().horizontalAdvance(QStringLiteral("(초기 ID:")));

    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    TFmMain main(*dm, prompt);
    main.resize(1366, 768);
    main.show();
    EXPECT_TRUE(main.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/main.png")));

    TFmID accounts(dm->AdoConnR, prompt);
    accounts.show();
    EXPECT_TRUE(accounts.grab().save(QStringLiteral(DOVRA_SCREENSHOTS "/accounts.png")));
}
