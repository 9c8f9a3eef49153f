#pragma once

#include "services/ScreenContext.h"
#include "ui/F12Dialog.h"

#include <QDate>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dovra {

class ProgressPanel;

class BackupTool;
class DateEdit;

// "자료  백업/복구": the database backed up with the server's backup tool to
// folders by weekday, month or date (or to a zip on removable media), and
// restored from there beside the live database, which it can then replace.
class TFmBackup : public F12Dialog {
    Q_OBJECT
public:
    enum class Target { RemovableMedia, HardDisk };
    enum class Option { Weekday, Monthly, ByDate };

    explicit TFmBackup(ScreenContext context, QWidget *parent = nullptr);

    void setTarget(Target t);
    void setOption(Option o);
    void setDay(const QDate &day);
    void setYearMonth(int year, int month);

    // "자료 백업" and "자료 복구": true when the work was done.
    bool backup();
    bool restore();
    // The end-of-day backup at program end on the server PC: the weekday
    // backup, then the monthly one when it is due; nothing is asked.
    bool runAutomatic();

    // Injectable: the clock, the backup tool's program, and the chosen
    // backup file of a by-date restore (empty: the file dialog).
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    QString backupProgram = QStringLiteral("gbak");
    // How long gbak may run; 0: from the size of what it reads.
    int gbakTimeLimitMs = 0;
    // The database file (local) and the connection string gbak uses.
    QString databaseFile() const;

private:
    QString folderForOption(bool create);
    bool runBackup(const QString &file);
    bool restoreFrom(const QString &backupFile);
    bool restoreCopyStyle(const QString &folder);
    bool offerSwitch(const QString &restored);
    bool zipBackup();
    bool zipRestore();
    QString zipFolder();
    void chooseRoot();
    void setBusy(bool busy);
    // gbak run under the panel: painted, cancellable, within its time limit.
    BackupTool tool(ProgressPanel &panel);
    void dayChanged();

    ScreenContext m_ctx;
    QLabel *m_source, *m_root;
    QButtonGroup *DriveBox, *Rg_Copy, *Rg_ToDay, *Rg_Month;
    DateEdit *De_Today;
    QLineEdit *Ed_Day, *Me_Year, *Ce_Day;
    QList<QPushButton *> m_buttons;
    bool m_busy = false;
    bool m_silent = false; // driven at program end: no questions, only failures shown
};

} // namespace dovra
