#include "app/SingleInstance.h"
#include "support/TestInstall.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

// Two real copies of the program: the second hands over to the first and ends.
TEST(SingleInstance, SecondCopyActivatesTheFirstAndEnds)
{
    dovra::test::TestInstall install;
    QFile::remove(install.folder() + QStringLiteral("Norvi.ini")); // the first copy waits on its message
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DOVRA_HOME"), install.folder());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(DOVRA_EXE), {});
    ASSERT_TRUE(first.waitForStarted());
    // The first copy is up when it no longer ends by itself.
    EXPECT_FALSE(first.waitForFinished(1500));

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(DOVRA_EXE), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
    // With the first copy gone, a new copy runs (and waits on its own message).
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(QStringLiteral(DOVRA_EXE), {});
    ASSERT_TRUE(third.waitForStarted());
    EXPECT_FALSE(third.waitForFinished(1500));
    third.kill();
    third.waitForFinished();
}

// One installation folder reached through a symbolic link is the same
// installation: the same guard; another folder has its own.
TEST(SingleInstance, KeyFromTheResolvedFolder)
{
    dovra::test::TestInstall install;
    QTemporaryDir links;
    const QString link = links.filePath(QStringLiteral("dovra-link"));
    ASSERT_TRUE(QFile::link(QDir::cleanPath(install.folder()), link));
    EXPECT_EQ(dovra::SingleInstance(QStringLiteral("dovra"), install.folder()).name(),
              dovra::SingleInstance(QStringLiteral("dovra"), link + QLatin1Char('/')).name());
    EXPECT_NE(dovra::SingleInstance(QStringLiteral("dovra"), install.folder()).name(),
              dovra::SingleInstance(QStringLiteral("dovra"), links.path()).name());
}

// The account screen's grade options as the program binary builds them
// (a test binary initialises its statics in another order and once hid
// empty options here: every account then got saved without a grade).
TEST(ProgramBinary, AccountScreenShowsTheFourGradesWithBDefault)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DOVRA_SELFCHECK"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(DOVRA_EXE), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({QStringLiteral("grade:C급 사용자"), QStringLiteral("grade:B급 사용자 (checked)"),
                                  QStringLiteral("grade:A급 사용자"), QStringLiteral("grade:최고관리자")}));
}

// A desktop logout, kill or Ctrl+C ends the real program (the embedded
// engine's own handlers once swallowed them), normally and at once.
TEST(ProgramSignals, TermIntAndHupEndTheProgram)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        dovra::test::TestInstall install;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DOVRA_HOME"), install.folder());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(DOVRA_EXE), {});
        ASSERT_TRUE(program.waitForStarted());
        // Up, attached and waiting at its login window.
        ASSERT_FALSE(program.waitForFinished(3000)) << sig;
        ::kill(pid_t(program.processId()), sig);
        EXPECT_TRUE(program.waitForFinished(15000)) << sig;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << sig;
        EXPECT_EQ(program.exitCode(), 0) << sig;
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
}
