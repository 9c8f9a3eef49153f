/*
 * Runs the setup program as a separate process and checks what it leaves in a temporary folder:
 * the INI settings, the title image, a database that a TDM can open, refusal to set up over an
 * existing database, and the exit code when no folder is given. The --demo option adds sample
 * vehicles, clients and alarms; scanDueAlarms checks the alarms for a top-grade user who sees
 * every user's data.
 */
#include "alarms/AlarmScan.h"
#include "data/IniFile.h"
#include "services/LoginState.h"
#include "data/TDM.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dovra;

namespace {
// Runs the setup executable with args, waits up to 60 seconds and returns its exit code; if output
// is given, it receives stdout followed by stderr.
int runSetup(const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(DOVRA_SETUP_EXE), args);
    p.waitForFinished(60000);
    if (output) *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitCode();
}
} // namespace

TEST(Setup, CreatesACompleteInstallationAndRefusesASecondTime)
{
    QTemporaryDir dir;
    // The folder name contains a space and Hangul, and the folder does not exist yet.
    const QString folder = dir.filePath(QStringLiteral("새 설치"));
    ASSERT_EQ(runSetup({folder}), 0);

    IniFile norvi(folder + QStringLiteral("/Norvi.ini"));
    EXPECT_EQ(norvi.readString(QStringLiteral("Norvi"), QStringLiteral("DataPath")), folder + QStringLiteral("/data/"));
    EXPECT_EQ(norvi.readString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME"), QStringLiteral("x")), QString());
    EXPECT_FALSE(QImage(folder + QStringLiteral("/VEKTATITLE.gif")).isNull());
    const QString db = folder + QStringLiteral("/data/MYCAR.FDB");
    ASSERT_TRUE(QFileInfo::exists(db));
    {
        TDM dm(folder);
        EXPECT_EQ(dm.AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM USERID")).value(0, 0).toLongLong(), 1);
        EXPECT_EQ(dm.AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CAR")).value(0, 0).toLongLong(), 0);
    }

    const QDateTime modified = QFileInfo(db).lastModified();
    const qint64 size = QFileInfo(db).size();
    QString output;
    // A second run, even with --demo, must fail and leave the database's time and size as they
    // were.
    EXPECT_NE(runSetup({folder, QStringLiteral("--demo")}, &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("이미 데이터베이스가 있는 폴더입니다"))) << output.toStdString();
    EXPECT_EQ(QFileInfo(db).lastModified(), modified);
    EXPECT_EQ(QFileInfo(db).size(), size);

    // Giving no folder produces exit code 2.
    EXPECT_EQ(runSetup({}), 2);
}

TEST(Setup, DemoAddsVehiclesAndClients)
{
    QTemporaryDir dir;
    ASSERT_EQ(runSetup({dir.path(), QStringLiteral("--demo")}), 0);
    TDM dm(dir.path());
    EXPECT_GE(dm.AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CAR")).value(0, 0).toLongLong(), 2);
    EXPECT_GE(dm.AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM BUSINESS")).value(0, 0).toLongLong(), 2);
    // The doubled quote matches a client named with an apostrophe, and that client is stored
    // exactly once.
    EXPECT_EQ(dm.AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM BUSINESS WHERE CARNO = 'O''Neil 건설'"))
                  .value(0, 0).toLongLong(), 1);
    EXPECT_EQ(dm.AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CAR WHERE CARSAYONG = '미사용'")).value(0, 0).toLongLong(), 1);
    // The first login sees due alarms of every kind of trigger, and not the others.
    LoginState admin;
    admin.UserGrade = QStringLiteral("HI");
    admin.SeeAllUsers = true;
    QStringList due;
    for (const AlarmRow &r : scanDueAlarms(dm, admin, QDate::currentDate())) due << r.Way;
    // The list is sorted so that the comparison does not depend on scan order.
    due.sort();
    EXPECT_EQ(due, QStringList({QStringLiteral("마일"), QStringLiteral("운행"), QStringLiteral("일수"), QStringLiteral("일자")}));
    // Nine alarms exist, but only four are due, one for each trigger kind.
    EXPECT_EQ(dm.AdoConnR.query(QStringLiteral("SELECT COUNT(*) FROM CARALARM")).value(0, 0).toLongLong(), 9);
}
