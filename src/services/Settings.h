#pragma once

#include <QString>

namespace dovra {

class Prompt;
class TDM;

// "LOMBA.INI", section VEKTA: read on every use, written when the user changes a setting.
namespace Settings {
QString read(const TDM &dm, const QString &key, const QString &defaultValue = QString());
bool write(const TDM &dm, const QString &key, const QString &value);
// The same, telling the user when the file cannot be written (false then).
bool write(const TDM &dm, Prompt &prompt, const QString &key, const QString &value);
QString writeFailedMessage();
// CARMANAGE: only "YES" switches the vehicle-management functions on.
bool carManage(const TDM &dm);
bool autoBackup(const TDM &dm);
// STARTPAGE: the start page shows unless it is "NO".
bool startPage(const TDM &dm);
// Backup_DIR, with the platform default when absent or blank.
QString backupRoot(const TDM &dm);
QString defaultBackupRoot();
} // namespace Settings

} // namespace dovra
