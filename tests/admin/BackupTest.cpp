#include "admin/BackupService.h"
#include "admin/TFmBackup.h"
#include "services/Settings.h"
#include "support/ScreenFixture.h"
#include "ui/Prompt.h"

#include <QMessageBox>
#include <QTimer>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <zip.h>

#include <iostream>

using namespace dovra;

TEST(BackupPlan, FoldersNamesAndMonthlyDates)
{
    EXPECT_EQ(Backup::weekdayFolder(QStringLiteral("/bk/"), Backup::weekdayName(QDate(2024, 12, 30))), QStringLiteral("/bk/요일/월요일"));
    EXPECT_EQ(Backup::weekdayFolder(QStringLiteral("/bk"), QStringLiteral("월요일")), QStringLiteral("/bk/요일/월요일"));
    EXPECT_EQ(Backup::weekdayFolder(QStringLiteral("C:\\QXBACKUP\\"), QStringLiteral("월요일")), QStringLiteral("C:\\QXBACKUP\\요일/월요일"));
    EXPECT_EQ(Backup::monthlyFolder(QStringLiteral("/bk"), 2024, 3), QStringLiteral("/bk/연도/2024/3월"));
    EXPECT_EQ(Backup::dateFolder(QStringLiteral("/bk"), QDate(2024, 12, 31)), QStringLiteral("/bk/일자/2024-12-31"));
    EXPECT_EQ(Backup::fileName(QDate(2024, 12, 31)), QStringLiteral("241231MYCAR.FBK"));
    EXPECT_EQ(Backup::datePrefix(QStringLiteral("/x/241231mycar.fbk")), QStringLiteral("241231"));
    const struct { QDate today; int day; QDate next; } cases[] = {
        {QDate(2024, 3, 20), 15, QDate(2024, 4, 15)}, // after this month's day: next month
        {QDate(2024, 3, 10), 15, QDate(2024, 3, 15)},
        {QDate(2024, 3, 15), 15, QDate(2024, 4, 15)}, // on the day: next month
        {QDate(2024, 1, 31), 31, QDate(2024, 2, 29)}, // a day February lacks: its last day
        {QDate(2023, 1, 31), 31, QDate(2023, 2, 28)},
        {QDate(2024, 4, 1), 31, QDate(2024, 4, 30)},
        {QDate(2024, 12, 20), 5, QDate(2025, 1, 5)},
    };
    for (const auto &c : cases) EXPECT_EQ(Backup::nextMonthlyBackup(c.today, c.day), c.next) << c.today.toString(Qt::ISODate).toStdString();
    QTemporaryDir dir;
    for (const char *name : {"240101MYCAR.FBK", "241231MYCAR.FBK", "notes.txt", "99MYCAR.FBK"}) QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(Backup::newestBackupFile(dir.path())).fileName(), QStringLiteral("241231MYCAR.FBK"));
}

class BackupWindow : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        root = install.folder() + QStringLiteral("backup");
        Settings::write(*dm, QStringLiteral("Backup_DIR"), root);
        db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME) VALUES ('가1', '원래 이름')"));
    }
    std::unique_ptr<TFmBackup> open()
    {
        auto w = std::make_unique<TFmBackup>(context());
        w->today = [] { return QDate(2024, 12, 30); }; // a Monday
        w->setDay(QDate(2024, 12, 30));
        return w;
    }
    QString carName() { return text(QStringLiteral("SELECT CARNAME FROM CAR WHERE CARNO = '가1'")); }
    QString root;
};

// The real backup tool: back up, break a record, restore by weekday beside
// the live database, then switch to it.
TEST_F(BackupWindow, WeekdayBackupRestoreAndSwitch)
{
    auto w = open();
    w->setOption(TFmBackup::Option::Weekday);
    ASSERT_TRUE(w->backup()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const QString file = root + QStringLiteral("/요일/월요일/241230MYCAR.FBK");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("정상적으로 백업을 완료 하였습니다.")));

    db().execute(QStringLiteral("UPDATE CAR SET CARNAME = '바뀐 이름'"));
    // Restore, but keep the live data for now.
    prompt.shown.clear();
    prompt.answers = {true, false};
    ASSERT_TRUE(w->restore()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const QString restored = dm->DataFolder() + QStringLiteral("241230MYCAR.FDB");
    EXPECT_TRUE(QFile::exists(restored));
    EXPECT_EQ(carName(), QStringLiteral("바뀐 이름"));
    // Again, now switching: the restored data is live, the old one kept.
    prompt.answers = {true, true, true};
    ASSERT_TRUE(w->restore()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(carName(), QStringLiteral("원래 이름"));
    EXPECT_EQ(QDir(dm->DataFolder()).entryList({QStringLiteral("MYCAR_*.FDB")}, QDir::Files).size(), 1);
}

TEST_F(BackupWindow, ByDateRestoreNamesTheFileByItsDate)
{
    auto w = open();
    w->setOption(TFmBackup::Option::ByDate);
    ASSERT_TRUE(w->backup());
    const QString made = root + QStringLiteral("/일자/2024-12-30/241230MYCAR.FBK");
    ASSERT_TRUE(QFile::exists(made));
    const QString old = QFileInfo(made).path() + QStringLiteral("/241231MYCAR.FBK");
    QFile::rename(made, old);
    prompt.shown.clear();
    prompt.answers = {true, false};
    prompt.fileAnswers = {old};
    ASSERT_TRUE(w->restore()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(dm->DataFolder() + QStringLiteral("241231MYCAR.FDB")));
    // An existing restored file is replaced only after a question (No: nothing happens).
    prompt.shown.clear();
    prompt.answers = {true, false};
    prompt.fileAnswers = {old};
    EXPECT_FALSE(w->restore());
    EXPECT_EQ(prompt.shown.last().defaultButton, Prompt::Button::No);
}

// A failing tool: its error is shown, no success, no monthly settings, and
// the previous backup file is still there.
TEST_F(BackupWindow, FailureIsReportedAndKeepsTheLastGoodBackup)
{
    auto w = open();
    w->setOption(TFmBackup::Option::Monthly);
    w->setYearMonth(2024, 12);
    ASSERT_TRUE(w->backup());
    const QString file = root + QStringLiteral("/연도/2024/12월/241230MYCAR.FBK");
    const qint64 size = QFileInfo(file).size();
    ASSERT_GT(size, 0);
    EXPECT_EQ(Settings::read(*dm, QStringLiteral("NEXT_BACKUP_DAY")), QStringLiteral("2025-01-01"));
    Settings::write(*dm, QStringLiteral("NEXT_BACKUP_DAY"), QString());

    QTemporaryDir bin;
    QFile tool(bin.filePath(QStringLiteral("failing-gbak")));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\necho 'I/O error during \"open O_CREAT\" operation'\nexit 1\n");
    tool.close();
    tool.setPermissions(QFileDevice::Permissions(0x7755));
    w->backupProgram = bin.filePath(QStringLiteral("failing-gbak"));
    prompt.shown.clear();
    EXPECT_FALSE(w->backup());
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].startsWith(QStringLiteral("화일 복사시 오류가 발생 하였습니다.")));
    EXPECT_TRUE(prompt.texts()[0].contains(QStringLiteral("O_CREAT")));
    EXPECT_TRUE(Settings::read(*dm, QStringLiteral("NEXT_BACKUP_DAY")).isEmpty());
    EXPECT_EQ(QFileInfo(file).size(), size);
}

TEST_F(BackupWindow, AutomaticBackupAndOptionsWhenItIsOn)
{
    Settings::write(*dm, QStringLiteral("AUTOBACKUP"), QStringLiteral("YES"));
    auto w = open();
    EXPECT_FALSE(w->findChild<QRadioButton *>(QStringLiteral("RbCopy0"))->isEnabled());
    EXPECT_FALSE(w->findChild<QRadioButton *>(QStringLiteral("RbCopy1"))->isEnabled());
    EXPECT_TRUE(w->findChild<QRadioButton *>(QStringLiteral("RbCopy2"))->isEnabled());
    // At program end: the weekday backup and, being due, the monthly one; nothing asked.
    ASSERT_TRUE(w->runAutomatic()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/요일/월요일/241230MYCAR.FBK")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/연도/2024/12월/241230MYCAR.FBK")));
}

TEST_F(BackupWindow, ZipRoundTripWithAFreshBackupInside)
{
    QTemporaryDir media;
    Settings::write(*dm, QStringLiteral("ZIP_DIR"), media.path());
    auto w = open();
    w->setTarget(TFmBackup::Target::RemovableMedia);
    prompt.answers = {true};
    ASSERT_TRUE(w->backup()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const QString zipPath = media.filePath(QStringLiteral("MyCarBak.zip"));
    ASSERT_TRUE(QFile::exists(zipPath));
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    ASSERT_TRUE(z);
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    EXPECT_TRUE(names.contains(QStringLiteral("241230MYCAR.FBK"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Norvi.ini")));

    db().execute(QStringLiteral("UPDATE CAR SET CARNAME = '바뀐 이름'"));
    prompt.shown.clear();
    prompt.answers = {true, true};
    ASSERT_TRUE(w->restore()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(carName(), QStringLiteral("원래 이름"));

    // A missing "drive": said so, nothing written.
    Settings::write(*dm, QStringLiteral("ZIP_DIR"), media.path() + QStringLiteral("/gone"));
    prompt.shown.clear();
    prompt.answers = {true};
    EXPECT_FALSE(w->backup());
    EXPECT_TRUE(prompt.texts().last().startsWith(QStringLiteral("이동식 디스크가 준비되지 않았습니다.")));
}

namespace {
// A stand-in for gbak: a shell script in its own folder.
QString fakeTool(const QTemporaryDir &bin, const QByteArray &body)
{
    QFile tool(bin.filePath(QStringLiteral("fake-gbak")));
    EXPECT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\n" + body);
    tool.close();
    tool.setPermissions(QFileDevice::Permissions(0x7755));
    return tool.fileName();
}
} // namespace

// A backup cut to half: the real gbak gives up at once (nobody answers its
// question on its input), the message carries its words, nothing is left
// beside the database, and the live data is untouched.
TEST_F(BackupWindow, DamagedBackupRestoreEndsWithAMessage)
{
    auto w = open();
    w->setOption(TFmBackup::Option::Weekday);
    ASSERT_TRUE(w->backup());
    const QString file = root + QStringLiteral("/요일/월요일/241230MYCAR.FBK");
    QFile cut(file);
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    prompt.shown.clear();
    prompt.answers = {true};
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(w->restore());
    std::cout << "damaged restore ended after " << clock.elapsed() << " ms\n";
    ASSERT_EQ(prompt.texts().size(), 2) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(prompt.texts()[1].startsWith(QStringLiteral("화일 복사시 오류가 발생 하였습니다."))) << prompt.texts()[1].toStdString();
    EXPECT_GT(prompt.texts()[1].size(), QStringLiteral("화일 복사시 오류가 발생 하였습니다.").size() + 5); // gbak's own words follow
    const QStringList left = QDir(dm->DataFolder()).entryList({QStringLiteral("241230*")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(carName(), QStringLiteral("원래 이름"));
}

// The same with the real message boxes, answered as a user would: the
// question, then the failure message, which must take its Enter although
// the job's panel (holding input back while gbak ran) has not gone yet.
TEST_F(BackupWindow, DamagedRestoreMessageCanBeAnswered)
{
    auto w = open();
    w->setOption(TFmBackup::Option::Weekday);
    ASSERT_TRUE(w->backup());
    QFile cut(root + QStringLiteral("/요일/월요일/241230MYCAR.FBK"));
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    QtPrompt real;
    ScreenContext ctx = context();
    TFmBackup window(ScreenContext{ctx.dm, real, ctx.login, ctx.reports, ctx.refreshOpenScreens, ctx.openFile, {}, {}});
    window.today = [] { return QDate(2024, 12, 30); };
    window.setDay(QDate(2024, 12, 30));
    window.setOption(TFmBackup::Option::Weekday);
    window.show();
    QStringList seen;
    int unanswered = 0;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (seen.isEmpty() || seen.last() != box->text()) seen << box->text();
        if (box->standardButtons() & QMessageBox::Yes) { // the question before the restore: 예
            box->button(QMessageBox::Yes)->click();
            return;
        }
        // Enter as a user presses it; a box that does not take it is tried again, then given up.
        if (++unanswered > 50) {
            box->done(QMessageBox::Ok);
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
    });
    answer.start();
    EXPECT_FALSE(window.restore());
    answer.stop();
    ASSERT_EQ(seen.size(), 2) << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(seen[1].startsWith(QStringLiteral("화일 복사시 오류가 발생 하였습니다.")));
    EXPECT_LE(unanswered, 50) << "a message box did not take its key";
}

// A database gbak cannot read: the backup says so with gbak's words.
TEST_F(BackupWindow, BackupOfAnUnreadableDatabaseIsReported)
{
    QTemporaryDir other;
    QFile garbage(other.filePath(QStringLiteral("MYCAR.FDB")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(64 * 1024, 'x'));
    garbage.close();
    dm->AdoConnR.disconnect();
    install.writeNorvi(other.path() + QLatin1Char('/'), QString());
    auto w = open();
    w->setOption(TFmBackup::Option::Weekday);
    EXPECT_FALSE(w->backup());
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts()[0].startsWith(QStringLiteral("화일 복사시 오류가 발생 하였습니다."))) << prompt.texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/요일/월요일/241230MYCAR.FBK")));
}

// Backups hold the accounts and their passwords: owner only.
TEST_F(BackupWindow, BackupsAreForTheOwnerOnly)
{
    auto w = open();
    w->setOption(TFmBackup::Option::Weekday);
    ASSERT_TRUE(w->backup());
    const auto mode = [](const QString &path) { return QFile::permissions(path); };
    const QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QString file = root + QStringLiteral("/요일/월요일/241230MYCAR.FBK");
    EXPECT_EQ(mode(file) & (ownerFile | others), ownerFile);
    for (const QString &folder : {root, root + QStringLiteral("/요일"), root + QStringLiteral("/요일/월요일")})
        EXPECT_EQ(mode(folder) & others, QFileDevice::Permissions()) << folder.toStdString();
    // A new file in a folder that was there before (made open by someone else) is private too.
    QFile::setPermissions(root + QStringLiteral("/요일/월요일"), QFileDevice::Permissions(0x7755));
    QFile::remove(file);
    ASSERT_TRUE(w->backup());
    EXPECT_EQ(mode(file) & (ownerFile | others), ownerFile);
}

// The monthly backup at closing, without a stored next date, falls on this
// month's day of the day field: not before it.
TEST_F(BackupWindow, MonthlyDefaultIsThisMonthsDay)
{
    auto w = open();
    w->today = [] { return QDate(2024, 12, 13); };
    w->findChild<QLineEdit *>(QStringLiteral("Ce_Day"))->setText(QStringLiteral("20"));
    ASSERT_TRUE(w->runAutomatic());
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/요일/금요일/241213MYCAR.FBK")));
    EXPECT_FALSE(QDir(root + QStringLiteral("/연도")).exists());
    w->today = [] { return QDate(2024, 12, 20); };
    ASSERT_TRUE(w->runAutomatic());
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("/연도/2024/12월/241220MYCAR.FBK")));
}

// gbak that does not end: ended at its time limit or by 취소, its partial
// file removed, the reason told.
TEST(BackupToolLimits, TimeLimitAndCancelEndGbak)
{
    QTemporaryDir bin, out;
    const QString program = fakeTool(bin, "for a in \"$@\"; do last=\"$a\"; done\necho started > \"$last\"\nexec sleep 60\n");
    const QString target = out.filePath(QStringLiteral("241230MYCAR.FBK"));
    BackupTool limited(program);
    limited.timeLimitMs = 300;
    const BackupTool::Result timedOut = limited.backup(QStringLiteral("/nowhere/MYCAR.FDB"), target);
    EXPECT_FALSE(timedOut.ok);
    EXPECT_TRUE(timedOut.error.contains(QStringLiteral("제한 시간"))) << timedOut.error.toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());

    BackupTool cancelled(program);
    int asked = 0;
    cancelled.cancelled = [&asked] { return ++asked > 5; };
    const BackupTool::Result result = cancelled.backup(QStringLiteral("/nowhere/MYCAR.FDB"), target);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    // The limit grows with the size of what gbak reads.
    EXPECT_LT(BackupTool::timeLimitFor(0), BackupTool::timeLimitFor(4LL * 1024 * 1024 * 1024));
    // A server's database is no file here: its size is the one the server told.
    BackupTool server(program);
    EXPECT_EQ(server.backupTimeLimit(QStringLiteral("dbhost/3050:C:\\DOVRA\\DATA\\mycar.fdb")), BackupTool::timeLimitFor(0));
    server.databaseBytes = 4LL * 1024 * 1024 * 1024;
    EXPECT_EQ(server.backupTimeLimit(QStringLiteral("dbhost/3050:C:\\DOVRA\\DATA\\mycar.fdb")),
              BackupTool::timeLimitFor(4LL * 1024 * 1024 * 1024));
}

// The engine tells the database's size, on a server too (pages × page size).
TEST(BackupToolLimits, TheDatabaseTellsItsSize)
{
    test::TestInstall embedded;
    auto dm = embedded.makeDM();
    const qint64 file = QFileInfo(dm->connectionTarget().database).size();
    EXPECT_GT(dm->databaseBytes(), 0);
    EXPECT_LE(dm->databaseBytes(), file);
    if (!test::serverTestsEnabled()) return;
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
    test::TestInstall onServer(true);
    auto server = onServer.makeDM();
    EXPECT_GT(server->databaseBytes(), 100 * 1024);
}
