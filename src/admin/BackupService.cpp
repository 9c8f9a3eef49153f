/*
 * Works out where backups live under a root (weekday, year/month and date folders) and what they
 * are named, and runs the external gbak program for backups and restores. BackupTool::backup and
 * restore both lead into run, which has gbak write to a ".part" file beside the target and passes
 * the server password through a temporary file readable by the owner. It polls the process every
 * 50 ms so the caller's callbacks can keep the screen alive or cancel. It moves the finished file
 * into place only after success. The time limit is timeLimitMs when set, otherwise it is derived
 * from the size of what gbak reads.
 */
#include "BackupService.h"

#include "data/TDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "data/ProcessSignals.h"
#include <QRegularExpression>
#include <QTemporaryFile>

namespace dovra {

namespace Backup {

QString underRoot(const QString &root, const QString &sub)
{
    // A separator is added only when root lacks one: "D:/bak" and "D:/bak/" both give "D:/bak/"
    // followed by sub.
    const bool separator = root.endsWith(QLatin1Char('/')) || root.endsWith(QLatin1Char('\\'));
    return root + (separator ? QString() : QStringLiteral("/")) + sub;
}

QString weekdayName(const QDate &date)
{
    static const char *const names[] = {"월요일", "화요일", "수요일", "목요일", "금요일", "토요일", "일요일"};
    // QDate::dayOfWeek gives 1 for Monday through 7 for Sunday, so this table is Monday first,
    // unlike the dialog's Sunday-first kWeekdays.
    return QString::fromUtf8(names[date.dayOfWeek() - 1]);
}

QString weekdayFolder(const QString &root, const QString &weekday)
{
    return underRoot(root, QStringLiteral("요일/") + weekday);
}

QString monthlyFolder(const QString &root, int year, int month)
{
    // The month is not zero-padded: 2024 and 3 give root/연도/2024/3월.
    return underRoot(root, QStringLiteral("연도/%1/%2월").arg(year).arg(month));
}

QString dateFolder(const QString &root, const QDate &date)
{
    return underRoot(root, QStringLiteral("일자/") + date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString fileName(const QDate &date)
{
    // 2024-12-31 gives "241231MYCAR.FBK"; the six-character prefix is what datePrefix and
    // newestBackupFile read back.
    return date.toString(QStringLiteral("yyMMdd")) + QStringLiteral("MYCAR.FBK");
}

QDate monthlyDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    // Day 31 in February 2024 gives 2024-02-29; day 0 or a negative day gives the 1st.
    return QDate(year, month, std::clamp(day, 1, first.daysInMonth()));
}

QDate nextMonthlyBackup(const QDate &today, int day)
{
    const QDate candidate = monthlyDay(today.year(), today.month(), day);
    // A backup made on the day itself counts as done, so the next date moves a month on. With day
    // 15 and today 2024-01-15, the candidate is not after today and the result is 2024-02-15.
    if (today < candidate) return candidate;
    const QDate next = today.addMonths(1);
    // Only the year and month of next are used, so day 31 from 2024-01-31 still lands on the
    // clamped 2024-02-29.
    return monthlyDay(next.year(), next.month(), day);
}

QString datePrefix(const QString &file)
{
    // Upper-casing lets "241231mycar.fbk" match too.
    const QString name = QFileInfo(file).fileName().toUpper();
    const int at = name.indexOf(QStringLiteral("MYCAR"));
    // At least six characters must come before the first "MYCAR", so a bare "MYCAR.FBK" gives an
    // empty prefix. The six characters are not checked to be digits.
    return at >= 6 ? name.mid(at - 6, 6) : QString();
}

QString newestBackupFile(const QString &folder)
{
    // Only names of exactly six digits followed by MYCAR.FBK match, in any letter case.
    const QRegularExpression numbered(QStringLiteral("^\\d{6}MYCAR\\.FBK$"), QRegularExpression::CaseInsensitiveOption);
    QString best;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        if (numbered.match(name).hasMatch() && (best.isEmpty() || name.left(6) > best.left(6))) best = name;
    return best.isEmpty() ? QString() : QDir(folder).filePath(best);
}

bool makePrivateFolder(const QString &root, const QString &folder)
{
    const QString top = QDir::cleanPath(root);
    // This is read before mkpath, so only a root created by this call is restricted afterwards.
    const bool rootExisted = QFileInfo(top).isDir();
    if (!QDir().mkpath(folder)) return false;
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Walks up from folder one parent at a time and stops on reaching root or leaving it. For root
    // "/b" and folder "/b/연도/2024/3월", it sets 3월, 2024 and 연도 but not "/b". Failures to set
    // permissions are ignored; only a failed mkpath returns false.
    for (QString at = QDir::cleanPath(folder); at.size() > top.size() && at.startsWith(top); at = QFileInfo(at).path())
        QFile::setPermissions(at, ownerOnly);
    if (!rootExisted) QFile::setPermissions(top, ownerOnly);
    return true;
}

void makePrivateFile(const QString &file)
{
    // Owner read and write only; the result is not checked.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace Backup

BackupTool::BackupTool(QString program) : m_program(std::move(program)) {}

int BackupTool::timeLimitFor(qint64 bytes)
{
    // Ten minutes, and a minute more for every 50 MB gbak reads (a slow
    // disk writes a few MB a second); at most a day.
    const qint64 ms = 600000 + bytes / (50LL * 1024 * 1024) * 60000;
    return int(std::min<qint64>(ms, 24LL * 3600 * 1000));
}

int BackupTool::backupTimeLimit(const QString &database) const
{
    // The size of a database the program reaches as a file, or the one the server told.
    return timeLimitMs > 0 ? timeLimitMs : timeLimitFor(databaseBytes >= 0 ? databaseBytes : QFileInfo(database).size());
}

BackupTool::Result BackupTool::backup(const QString &database, const QString &file)
{
    // With no target prefix, the backup file's own path is passed to gbak.
    return run({QStringLiteral("-b"), QStringLiteral("-v"), database}, file, QString(),
               databaseBytes >= 0 ? databaseBytes : QFileInfo(database).size());
}

BackupTool::Result BackupTool::restore(const QString &file, const QString &databaseFile, const QString &connectionPrefix)
{
    // "-c" creates a database from the backup file. connectionPrefix goes in front of the ".part"
    // path so a server can be told where to create it. The limit follows the backup file's size.
    return run({QStringLiteral("-c"), QStringLiteral("-v"), file}, databaseFile, connectionPrefix, QFileInfo(file).size());
}

BackupTool::Result BackupTool::run(QStringList args, const QString &target, const QString &targetPrefix, qint64 inputBytes)
{
    Result result;
    const QString partial = target + QStringLiteral(".part");
    // A leftover ".part" from an earlier run is removed first, because success is judged partly by
    // that file existing afterwards.
    QFile::remove(partial);
    // The temporary file is deleted when it goes out of scope at the end of run, after gbak has
    // finished with it.
    QTemporaryFile password;
    if (!password.open()) {
        result.error = QStringLiteral("임시 파일을 만들 수 없습니다.");
        return result;
    }
    password.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    password.write(TDM::serverPassword().toUtf8());
    // Flushed so that gbak reads the whole password from disk.
    password.flush();
    // The user and password file come before the operation's own arguments. The target comes last,
    // so gbak sees, for example, "-user U -fetch_password P -b -v database file.part".
    args = QStringList{QStringLiteral("-user"), TDM::serverUser(), QStringLiteral("-fetch_password"), password.fileName()} + args;
    args << targetPrefix + partial;

    QProcess gbak;
    // stderr is merged into the same buffer, so the last lines collected include gbak's error
    // text.
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // gbak asks on its input what to do with a damaged file ("Press return
    // to reopen that file, or type a new name"): with no input it ends.
    gbak.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    // On Unix this runs in the child process before gbak starts.
    gbak.setChildProcessModifier([] { unblockEndingSignals(); });
#endif
    gbak.start(m_program, args);
    // If gbak does not start within 10 s, ok stays false and Qt's error text is returned.
    if (!gbak.waitForStarted(10000)) {
        result.error = gbak.errorString();
        return result;
    }
    QByteArray output;
    const int limit = timeLimitMs > 0 ? timeLimitMs : timeLimitFor(inputBytes);
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    // waitForFinished also returns false once the process is no longer running, so the state check
    // below is what ends the loop in that case. Otherwise, each 50 ms pass collects output, calls
    // whileRunning and then checks cancel before the time limit.
    while (!gbak.waitForFinished(50)) {
        output += gbak.readAll();
        if (whileRunning) whileRunning();
        if (gbak.state() == QProcess::NotRunning) break;
        if (cancelled && cancelled()) result.cancelled = true;
        if (clock.elapsed() > limit) timedOut = true;
        if (result.cancelled || timedOut) {
            gbak.kill();
            // Waits at most 5 s after the kill.
            gbak.waitForFinished(5000);
            break;
        }
    }
    output += gbak.readAll();
    // Success needs all five conditions: no cancel, no timeout, a normal exit, exit code 0 and an
    // existing ".part" file.
    if (result.cancelled || timedOut || gbak.exitStatus() != QProcess::NormalExit || gbak.exitCode() != 0 || !QFileInfo(partial).isFile()) {
        QFile::remove(partial);
        // gbak's last lines say what went wrong.
        const QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Keeps at most the last four non-empty lines: with 10 lines, mid(6); with 2 lines, mid(0)
        // keeps both.
        result.error = lines.mid(std::max(0, int(lines.size()) - 4)).join(QLatin1Char('\n')).trimmed();
        if (result.cancelled) {
            result.error = QStringLiteral("사용자가 취소하였습니다.");
        } else if (timedOut) {
            // Rounds up to whole minutes: a 630000 ms limit (10.5 minutes) shows as 11분.
            const QString limitText = QStringLiteral("%1분").arg((limit + 59999) / 60000);
            result.error = QStringLiteral("gbak이 제한 시간(") + limitText + QStringLiteral(") 안에 끝나지 않아 중단하였습니다.")
                           + (result.error.isEmpty() ? QString() : QStringLiteral("\n") + result.error);
        } else if (result.error.isEmpty()) {
            // Used only when gbak printed nothing.
            result.error = QStringLiteral("gbak exit %1").arg(gbak.exitCode());
        }
        return result;
    }
    // The new file replaces the old one only now.
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(partial);
        result.error = QStringLiteral("이전 파일을 바꿀 수 없습니다: ") + target;
        return result;
    }
    if (!QFile::rename(partial, target)) {
        result.error = QStringLiteral("파일 이름을 바꿀 수 없습니다: ") + target;
        return result;
    }
    // A backup holds the accounts: for the owner only. (A restored database
    // keeps what gbak gave it: the server may be the one that opens it.)
    if (targetPrefix.isEmpty() && args.contains(QStringLiteral("-b"))) Backup::makePrivateFile(target);
    result.ok = true;
    return result;
}

} // namespace dovra
