#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace dovra {

class TDM;

// Where backups go and what they are called, and the one way this program
// runs the server's backup tool (gbak) for backups and restores.
namespace Backup {

// root + sub, with exactly one separator between them.
QString underRoot(const QString &root, const QString &sub);
QString weekdayName(const QDate &date);                         // "월요일" … "일요일"
QString weekdayFolder(const QString &root, const QString &weekday); // root/요일/<weekday>
QString monthlyFolder(const QString &root, int year, int month);    // root/연도/<year>/<month>월
QString dateFolder(const QString &root, const QDate &date);         // root/일자/YYYY-MM-DD
QString fileName(const QDate &date);                                // YYMMDDMYCAR.FBK
// The day of the month a monthly backup falls on; a day the month lacks
// (29–31) is its last day.
QDate monthlyDay(int year, int month, int day);
// The next monthly backup date after a monthly backup made today.
QDate nextMonthlyBackup(const QDate &today, int day);
// Backups hold the accounts and their passwords: their folders are made for
// the owner alone (0700) from below root down to folder (root itself only
// when it is made here), and files are made private with makePrivateFile.
bool makePrivateFolder(const QString &root, const QString &folder);
void makePrivateFile(const QString &file);

// The newest YYMMDDMYCAR.FBK of a folder (by its date prefix); empty when none.
QString newestBackupFile(const QString &folder);
// "241231" of ".../241231MYCAR.FBK" (the six characters before MYCAR); empty when the name has none.
QString datePrefix(const QString &file);

} // namespace Backup

// Runs gbak and tells the real result. The target is written under a
// temporary name beside it and replaces an older file only after success;
// the password reaches gbak through a file, never its command line.
class BackupTool {
public:
    explicit BackupTool(QString program = QStringLiteral("gbak"));

    struct Result {
        bool ok = false;
        QString error;          // gbak's own words when it failed
        bool cancelled = false; // ended by the user
    };
    // database: the connection string (a path for the embedded engine).
    Result backup(const QString &database, const QString &file);
    // Creates databaseFile from a backup file. connectionPrefix is put in
    // front of the path for gbak ("localhost/3050:" on a server, empty for
    // the embedded engine).
    Result restore(const QString &file, const QString &databaseFile, const QString &connectionPrefix = QString());

    // Called while gbak runs (the screen stays alive).
    std::function<void()> whileRunning;
    // Asked while gbak runs: true ends it (its partial file goes).
    std::function<bool()> cancelled;
    // How long gbak may run before it is ended; 0: timeLimitFor the size of
    // what it reads (the database or the backup file).
    int timeLimitMs = 0;
    // The size of the database a backup reads when the caller knows it (a
    // server's database, which is no file here: the server tells its pages);
    // -1: the size of the file.
    qint64 databaseBytes = -1;
    static int timeLimitFor(qint64 bytes);
    // The limit a backup of database runs under.
    int backupTimeLimit(const QString &database) const;

private:
    Result run(QStringList args, const QString &target, const QString &targetPrefix, qint64 inputBytes);
    QString m_program;
};

} // namespace dovra
