#include "Settings.h"

#include "data/IniFile.h"
#include "data/TDM.h"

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

bool carManage(const TDM &dm)
{
    return read(dm, QStringLiteral("CARMANAGE"), QStringLiteral("NO")) == QLatin1String("YES");
}

bool autoBackup(const TDM &dm)
{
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
    return v.trimmed().isEmpty() ? defaultBackupRoot() : v;
}

} // namespace dovra::Settings
