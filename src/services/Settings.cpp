/*
 * Each call opens LOMBA.INI anew at the data module's path and reads or writes one key of section
 * VEKTA. The flag readers turn one key's text into a bool, each with its own default and matching
 * rule.
 */
#include "Settings.h"

#include "data/IniFile.h"
#include "data/TDM.h"
#include "ui/Prompt.h"

#include <QDir>

namespace dovra::Settings {

QString read(const TDM &dm, const QString &key, const QString &defaultValue)
{
    return IniFile(dm.LombaIniPath()).readString(QStringLiteral("VEKTA"), key, defaultValue);
}

bool write(const TDM &dm, const QString &key, const QString &value)
{
    return IniFile(dm.LombaIniPath()).writeString(QStringLiteral("VEKTA"), key, value);
}

QString writeFailedMessage()
{
    return QStringLiteral("설정 화일(LOMBA.INI)에 저장할 수 없습니다. 화일이 읽기 전용이거나 손상되지 않았는지 확인하세요.");
}

bool write(const TDM &dm, Prompt &prompt, const QString &key, const QString &value)
{
    // The plain write does the work; this one only adds the message when it fails.
    if (write(dm, key, value)) return true;
    prompt.message(writeFailedMessage());
    return false;
}

bool carManage(const TDM &dm)
{
    // The match is exact and case-sensitive, so "yes" leaves the functions off.
    return read(dm, QStringLiteral("CARMANAGE"), QStringLiteral("NO")) == QLatin1String("YES");
}

bool startPage(const TDM &dm)
{
    // The value is trimmed and upper-cased, so " no" also hides the start page; any other value,
    // or none, shows it.
    return read(dm, QStringLiteral("STARTPAGE"), QStringLiteral("YES")).trimmed().toUpper() != QLatin1String("NO");
}

bool autoBackup(const TDM &dm)
{
    // An absent key means on, but only an exact "YES" counts.
    return read(dm, QStringLiteral("AUTOBACKUP"), QStringLiteral("YES")) == QLatin1String("YES");
}

QString defaultBackupRoot()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\QXBACKUP");
#else
    return QDir::homePath() + QStringLiteral("/QXBACKUP");
#endif
}

QString backupRoot(const TDM &dm)
{
    const QString v = read(dm, QStringLiteral("Backup_DIR"));
    // A blank value falls back to the default; a set value is returned untrimmed.
    return v.trimmed().isEmpty() ? defaultBackupRoot() : v;
}

} // namespace dovra::Settings
