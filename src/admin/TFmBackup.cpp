/*
 * A modal dialog that backs up and restores the database, either to hard disk folders under the
 * backup root (by weekday, by month or by date, through gbak) or to a removable-media folder as
 * MyCarBak.zip. The zip holds a fresh gbak backup plus the ini files. A restore writes a dated
 * YYMMDDMYCAR.FDB beside the live database, either through restoreFrom (gbak) or restoreCopyStyle
 * (a plain copy of an old MYCAR.FDB). offerSwitch can then swap that file in. runAutomatic drives
 * the same radio buttons silently, and m_busy with setBusy keeps a second operation from starting
 * while gbak runs.
 */
#include "TFmBackup.h"

#include "BackupService.h"
#include "data/DbError.h"
#include "data/TDM.h"
#include "services/Settings.h"
#include "ui/Inputs.h"
#include "ui/ProgressPanel.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <zip.h>

namespace dovra {

namespace {
// Sunday first, so the index equals the weekday radio id and dayOfWeek() % 7.
const char *const kWeekdays[] = {"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};

QString failedMessage(const QString &detail)
{
    // Any detail follows the fixed line after a blank line.
    return QStringLiteral("화일 복사시 오류가 발생 하였습니다.") + (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail);
}

// A zip of the given files (stored under their own names); false with the reason.
bool writeZip(const QString &path, const QStringList &files, QString *error)
{
    int code = 0;
    // ZIP_TRUNCATE empties an existing archive of that name. On failure, code receives libzip's
    // error number.
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        *error = QStringLiteral("zip %1").arg(code);
        return false;
    }
    for (const QString &f : files) {
        // libzip reads the source files when zip_close writes the archive, so they must still
        // exist until then.
        zip_source_t *src = zip_source_file(z, QFile::encodeName(f).constData(), 0, -1);
        // Entries are stored under the base name only. ZIP_FL_OVERWRITE makes a later file with
        // the same base name replace an earlier one.
        if (!src || zip_file_add(z, QFileInfo(f).fileName().toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // libzip takes ownership of a source only when adding succeeds, so a failed source is
            // freed here.
            if (src) zip_source_free(src);
            *error = QString::fromUtf8(zip_strerror(z));
            // Frees the archive without writing anything.
            zip_discard(z);
            return false;
        }
    }
    if (zip_close(z) != 0) {
        *error = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        return false;
    }
    return true;
}

// Extracts every file of a zip into folder (names only, no paths).
bool readZip(const QString &path, const QString &folder, QString *error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z) {
        *error = QStringLiteral("zip %1").arg(code);
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // Any folders in the entry name are dropped. A folder entry such as "x/" yields an empty
        // name and is skipped.
        const QString name = QFileInfo(QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0))).fileName();
        if (name.isEmpty()) continue;
        zip_file_t *in = zip_fopen_index(z, zip_uint64_t(i), 0);
        QFile out(QDir(folder).filePath(name));
        if (!in || !out.open(QIODevice::WriteOnly)) {
            if (in) zip_fclose(in);
            *error = name;
            zip_close(z);
            return false;
        }
        char buffer[65536];
        zip_int64_t got;
        while ((got = zip_fread(in, buffer, sizeof buffer)) > 0) out.write(buffer, got);
        zip_fclose(in);
    }
    zip_close(z);
    return true;
}
} // namespace

TFmBackup::TFmBackup(ScreenContext context, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmBackup"));
    setWindowTitle(QStringLiteral("자료  백업/복구"));
    setModal(true);

    m_source = new QLabel(m_ctx.dm.DataFolder());
    m_source->setObjectName(QStringLiteral("LbSource"));
    m_root = new QLabel(Settings::backupRoot(m_ctx.dm));
    m_root->setObjectName(QStringLiteral("LbBackupRoot"));
    auto *folders = new QGridLayout;
    folders->addWidget(new QLabel(QStringLiteral("원본 폴더")), 0, 0);
    folders->addWidget(m_source, 0, 1);
    folders->addWidget(new QLabel(QStringLiteral("백업 폴더")), 1, 0);
    folders->addWidget(m_root, 1, 1);
    folders->setColumnStretch(1, 1);

    // Creates a button group whose ids are the positions in texts and whose object names are
    // prefix plus that position.
    auto radios = [this](QButtonGroup *&group, const QStringList &texts, const QString &prefix, QLayout *into) {
        group = new QButtonGroup(this);
        for (int i = 0; i < texts.size(); ++i) {
            auto *b = new QRadioButton(texts[i]);
            b->setObjectName(prefix + QString::number(i));
            group->addButton(b, i);
            into->addWidget(b);
        }
    };
    auto *driveBox = new QGroupBox(QStringLiteral("저장/복구  경로"));
    auto *driveLayout = new QHBoxLayout(driveBox);
    radios(DriveBox, {QStringLiteral("이동식 디스크 (MyCarBak.zip)"), QStringLiteral("하드 디스크")}, QStringLiteral("RbDrive"), driveLayout);
    // Hard disk is the default target.
    DriveBox->button(1)->setChecked(true);

    auto *copyBox = new QGroupBox(QStringLiteral("하드디스크 백업/복구 옵션"));
    auto *copyLayout = new QHBoxLayout(copyBox);
    radios(Rg_Copy, {QStringLiteral("요일 백업/복구"), QStringLiteral("월별 백업/복구"), QStringLiteral("일자 백업/복구")},
           QStringLiteral("RbCopy"), copyLayout);
    // The date option starts selected. While automatic backup is on, the weekday and monthly
    // buttons cannot be clicked, although runAutomatic still checks them through setOption.
    Rg_Copy->button(2)->setChecked(true);
    const bool automatic = Settings::autoBackup(m_ctx.dm);
    Rg_Copy->button(0)->setEnabled(!automatic);
    Rg_Copy->button(1)->setEnabled(!automatic);

    auto *dayBox = new QGroupBox(QStringLiteral("요일/일자  백업/복구"));
    auto *dayLayout = new QGridLayout(dayBox);
    De_Today = new DateEdit;
    De_Today->setObjectName(QStringLiteral("De_Today"));
    Ed_Day = new QLineEdit;
    Ed_Day->setObjectName(QStringLiteral("Ed_Day"));
    Ed_Day->setReadOnly(true);
    dayLayout->addWidget(makeLabel(QStringLiteral("금일 날짜"), De_Today), 0, 0);
    dayLayout->addWidget(De_Today, 0, 1);
    dayLayout->addWidget(Ed_Day, 0, 2);
    auto *weekdays = new QHBoxLayout;
    QStringList names;
    for (const char *w : kWeekdays) names << QString::fromUtf8(w);
    radios(Rg_ToDay, names, QStringLiteral("RbToDay"), weekdays);
    dayLayout->addLayout(weekdays, 1, 0, 1, 3);
    // Typing a date re-selects its weekday.
    connect(De_Today, &QLineEdit::textChanged, this, &TFmBackup::dayChanged);
    // Clicking a weekday changes only the weekday text, not the date.
    connect(Rg_ToDay, &QButtonGroup::idClicked, this, [this](int id) { Ed_Day->setText(QString::fromUtf8(kWeekdays[id])); });

    auto *monthBox = new QGroupBox(QStringLiteral("월별 백업/복구"));
    auto *monthLayout = new QGridLayout(monthBox);
    Me_Year = new QLineEdit;
    Me_Year->setObjectName(QStringLiteral("Me_Year"));
    Me_Year->setInputMask(QStringLiteral("9999"));
    Ce_Day = new QLineEdit;
    Ce_Day->setObjectName(QStringLiteral("Ce_Day"));
    Ce_Day->setValidator(new QIntValidator(1, 31, Ce_Day));
    const int autoDay = Settings::read(m_ctx.dm, QStringLiteral("AUTO_BACKUP_DAY")).toInt();
    // A stored day outside 1–31, or one that is missing or not a number, shows as 1.
    Ce_Day->setText(QString::number(autoDay >= 1 && autoDay <= 31 ? autoDay : 1));
    connect(Ce_Day, &QLineEdit::returnPressed, this, [this] {
        const int d = Ce_Day->text().toInt();
        // The day is saved only when Enter is pressed and it is in 1–31.
        if (d >= 1 && d <= 31) Settings::write(m_ctx.dm, m_ctx.prompt, QStringLiteral("AUTO_BACKUP_DAY"), QString::number(d));
    });
    monthLayout->addWidget(makeLabel(QStringLiteral("작업연도"), Me_Year), 0, 0);
    monthLayout->addWidget(Me_Year, 0, 1);
    monthLayout->addWidget(makeLabel(QStringLiteral("매월 자동 백업일"), Ce_Day), 0, 2);
    monthLayout->addWidget(Ce_Day, 0, 3);
    monthLayout->addWidget(new QLabel(QStringLiteral("일")), 0, 4);
    auto *months = new QGridLayout;
    Rg_Month = new QButtonGroup(this);
    for (int m = 0; m < 12; ++m) {
        auto *b = new QRadioButton(QStringLiteral("%1월").arg(m + 1));
        b->setObjectName(QStringLiteral("RbMonth%1").arg(m));
        Rg_Month->addButton(b, m);
        // Month ids 0–11 are laid out in two rows of six.
        months->addWidget(b, m / 6, m % 6);
    }
    monthLayout->addLayout(months, 1, 0, 1, 5);

    auto *notes = new QLabel(QStringLiteral("*. 이동식 디스크에 백업시 MyCarBak.zip 화일로 저장이 됩니다.\n"
                                            "서버 프로그램 종료시 백업 설정/해제: 기초자료-옵션 설정-서버 PC 프로그램 종료시 자동 백업 하기 선택/해제"));
    auto *backupButton = makeButton(QStringLiteral("BtnBackup"), QStringLiteral("자료 백업"));
    auto *restoreButton = makeButton(QStringLiteral("BtnRestore"), QStringLiteral("자료 복구"));
    auto *rootButton = makeButton(QStringLiteral("BtnBackupDir"), QStringLiteral("백업 폴더"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(backupButton, &QPushButton::clicked, this, &TFmBackup::backup);
    connect(restoreButton, &QPushButton::clicked, this, &TFmBackup::restore);
    connect(rootButton, &QPushButton::clicked, this, &TFmBackup::chooseRoot);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_buttons = {backupButton, restoreButton, rootButton};
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {backupButton, restoreButton, rootButton}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folders);
    layout->addWidget(driveBox);
    layout->addWidget(copyBox);
    layout->addWidget(dayBox);
    layout->addWidget(monthBox);
    layout->addWidget(notes);
    layout->addLayout(buttons);

    const QDate now = today();
    setDay(now);
    setYearMonth(now.year(), now.month());
}

void TFmBackup::setTarget(Target t)
{
    DriveBox->button(t == Target::RemovableMedia ? 0 : 1)->setChecked(true);
}

void TFmBackup::setOption(Option o)
{
    // Relies on Option's values matching the button ids given in creation order: weekday 0,
    // monthly 1, date 2.
    Rg_Copy->button(int(o))->setChecked(true);
}

void TFmBackup::setDay(const QDate &day)
{
    De_Today->setDateText(day.toString(QStringLiteral("yyyy-MM-dd")));
    dayChanged();
}

void TFmBackup::dayChanged()
{
    if (!De_Today->hasValidDate()) return;
    // Maps Monday–Sunday (1–7) to 1–6 and 0: Saturday 6 → "토요일", Sunday 7 → 0.
    const int id = De_Today->date().dayOfWeek() % 7; // Sunday first
    Rg_ToDay->button(id)->setChecked(true);
    Ed_Day->setText(QString::fromUtf8(kWeekdays[id]));
}

void TFmBackup::setYearMonth(int year, int month)
{
    Me_Year->setText(QString::number(year));
    // Months 1–12 map to button ids 0–11.
    Rg_Month->button(month - 1)->setChecked(true);
}

QString TFmBackup::databaseFile() const
{
    const QString found = findFileAnyCase(m_ctx.dm.DataFolder(), QStringLiteral("MYCAR.FDB"));
    // Found by name in any case. When the file is missing, the path is still formed, so callers
    // can test for it and report the absence.
    return found.isEmpty() ? m_ctx.dm.DataFolder() + QStringLiteral("MYCAR.FDB") : found;
}

BackupTool TFmBackup::tool(ProgressPanel &panel)
{
    BackupTool t(backupProgram);
    // Both callbacks hold the panel by reference, so the tool must not outlive the panel; each
    // caller keeps both in the same scope.
    t.whileRunning = [&panel] { panel.keepAlive(); };
    t.cancelled = [&panel] { return panel.cancelRequested(); };
    t.timeLimitMs = gbakTimeLimitMs;
    return t;
}

void TFmBackup::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *b : std::as_const(m_buttons)) b->setEnabled(!busy);
}

void TFmBackup::chooseRoot()
{
    const QString folder = m_ctx.prompt.folderName(QStringLiteral("백업 시킬 폴더 위치를 선택하세요?"), Settings::backupRoot(m_ctx.dm));
    // A cancelled folder dialog changes nothing.
    if (folder.isEmpty()) return;
    Settings::write(m_ctx.dm, m_ctx.prompt, QStringLiteral("Backup_DIR"), folder);
    m_root->setText(folder);
}

// The folder of the chosen option (checked; created when asked); empty after telling the user why not.
QString TFmBackup::folderForOption(bool create)
{
    const QString root = Settings::backupRoot(m_ctx.dm);
    QString folder;
    switch (Option(Rg_Copy->checkedId())) {
    case Option::Weekday:
        // With no weekday checked the id is -1, and std::max selects Sunday.
        folder = Backup::weekdayFolder(root, QString::fromUtf8(kWeekdays[std::max(0, Rg_ToDay->checkedId())]));
        break;
    case Option::Monthly: {
        bool ok = false;
        const int year = Me_Year->text().trimmed().toInt(&ok);
        // Rejects an empty or partial year and any year before 1900. "2024" with March checked
        // gives root/연도/2024/3월.
        if (!ok || year < 1900) {
            m_ctx.prompt.message(QStringLiteral("작업 연도를 바르게 입력하세요"));
            Me_Year->setFocus();
            return QString();
        }
        folder = Backup::monthlyFolder(root, year, Rg_Month->checkedId() + 1);
        break;
    }
    case Option::ByDate:
        if (!De_Today->hasValidDate()) {
            m_ctx.prompt.message(QStringLiteral("금일날짜를 바르게 입력하세요."));
            De_Today->setFocus();
            return QString();
        }
        folder = Backup::dateFolder(root, De_Today->date());
        break;
    }
    // Restores also pass true, so the folder is created even when it is only to be read.
    if (create && !Backup::makePrivateFolder(root, folder)) {
        m_ctx.prompt.message(failedMessage(QStringLiteral("폴더를 만들 수 없습니다: ") + folder));
        return QString();
    }
    return folder;
}

// gbak on the database; the embedded engine lets one process hold the file,
// so the program's own connection is closed meanwhile.
bool TFmBackup::runBackup(const QString &file)
{
    // A blank server name means the embedded engine.
    const bool embedded = m_ctx.dm.ServerName().trimmed().isEmpty();
    setBusy(true);
    // runAutomatic can run while the dialog is hidden, so the panel then belongs to the parent.
    ProgressPanel panel(isVisible() ? this : parentWidget(), QStringLiteral("자료를 처리 하는중."), true);
    BackupTool gbak = tool(panel);
    // A server's database is measured by the server: the time limit follows its size.
    if (!embedded) gbak.databaseBytes = m_ctx.dm.databaseBytes();
    // The program's connection is closed before gbak opens the file.
    if (embedded) m_ctx.dm.AdoConnR.disconnect();
    const BackupTool::Result result = gbak.backup(m_ctx.dm.connectionTarget().database, file);
    panel.hide();
    setBusy(false);
    if (result.cancelled) {
        m_ctx.prompt.message(QStringLiteral("백업을 취소하였습니다."));
        return false;
    }
    if (!result.ok) {
        m_ctx.prompt.message(failedMessage(result.error));
        return false;
    }
    return true;
}

bool TFmBackup::backup()
{
    if (m_busy) return false;
    // The local database file must exist before either kind of backup.
    if (!QFileInfo::exists(databaseFile())) {
        m_ctx.prompt.message(QStringLiteral("원본 폴더 안에 자료가 없어서 백업를 진행할 수 없습니다."));
        return false;
    }
    // The removable-media target skips the folder options altogether.
    if (DriveBox->checkedId() == 0) return zipBackup();
    const QString folder = folderForOption(true);
    if (folder.isEmpty()) return false;
    const QDate now = today();
    // The file is named for today, not the date field. With the date option, a field of 2024-01-05
    // and today 2024-01-10, this writes 일자/2024-01-05/240110MYCAR.FBK.
    if (!runBackup(QDir(folder).filePath(Backup::fileName(now)))) return false;
    if (Option(Rg_Copy->checkedId()) == Option::Monthly) {
        // Written only after the monthly backup succeeded.
        Settings::write(m_ctx.dm, m_ctx.prompt, QStringLiteral("NOW_BACKUP_DAY"), now.toString(QStringLiteral("yyyy-MM-dd")));
        Settings::write(m_ctx.dm, m_ctx.prompt, QStringLiteral("NEXT_BACKUP_DAY"),
                        Backup::nextMonthlyBackup(now, Ce_Day->text().toInt()).toString(QStringLiteral("yyyy-MM-dd")));
        // Stored as, for example, "2024-3월".
        Settings::write(m_ctx.dm, m_ctx.prompt, QStringLiteral("BACKUP_DATA"), Me_Year->text().trimmed() + QStringLiteral("-%1월").arg(Rg_Month->checkedId() + 1));
    }
    // m_silent hides only the success message; failures are still shown.
    if (!m_silent) m_ctx.prompt.message(QStringLiteral("정상적으로 백업을 완료 하였습니다."));
    return true;
}

bool TFmBackup::runAutomatic()
{
    m_silent = true;
    const QDate now = today();
    setTarget(Target::HardDisk);
    setOption(Option::Weekday);
    setDay(now);
    // The weekday backup goes into the folder named for today's weekday.
    bool ok = backup();
    // Without a stored date the monthly backup falls on this month's day of the day field.
    const QDate thisMonth = Backup::monthlyDay(now.year(), now.month(), Ce_Day->text().trimmed().toInt());
    QDate next = QDate::fromString(Settings::read(m_ctx.dm, QStringLiteral("NEXT_BACKUP_DAY")), QStringLiteral("yyyy-MM-dd"));
    if (!next.isValid()) next = thisMonth;
    // The backup is due on or after the stored day. With NEXT_BACKUP_DAY 2024-03-15 and today
    // 2024-03-20, a monthly backup goes into 연도/2024/3월, and backup() then stores 2024-04-15.
    if (next.isValid() && now >= next) {
        setOption(Option::Monthly);
        setYearMonth(now.year(), now.month());
        // backup() is called before && so the monthly backup runs even when the weekday backup
        // failed.
        ok = backup() && ok;
    }
    m_silent = false;
    return ok;
}

bool TFmBackup::restore()
{
    if (m_busy) return false;
    // The confirmation defaults to No.
    if (!m_ctx.prompt.question(QStringLiteral("정말로 자료를 복구 하시겠습니까?"), QStringLiteral("복구 확인"), Prompt::Button::No)) return false;
    if (DriveBox->checkedId() == 0) return zipRestore();
    if (Option(Rg_Copy->checkedId()) == Option::ByDate) {
        // With the date option, the user picks any backup file, starting in root/일자.
        const QString file = m_ctx.prompt.openFileName(QStringLiteral("복구할 백업 파일"), Backup::underRoot(Settings::backupRoot(m_ctx.dm), QStringLiteral("일자")),
                                                       QStringLiteral("FireBird (*.FBK *.fbk)"));
        return !file.isEmpty() && restoreFrom(file);
    }
    const QString folder = folderForOption(true);
    if (folder.isEmpty()) return false;
    const QString newest = Backup::newestBackupFile(folder);
    // A gbak backup is preferred; an old copied MYCAR.FDB in the folder is the fallback.
    if (!newest.isEmpty()) return restoreFrom(newest);
    if (!findFileAnyCase(folder, QStringLiteral("MYCAR.FDB")).isEmpty()) return restoreCopyStyle(folder);
    m_ctx.prompt.message(QStringLiteral("백업 폴더 안에 MYCAR.FDB 백업 화일이 없어서 복구를 진행할 수 없습니다."));
    return false;
}

// A backup file restored beside the live database as YYMMDDMYCAR.FDB.
bool TFmBackup::restoreFrom(const QString &backupFile)
{
    QString prefix = Backup::datePrefix(backupFile);
    // A backup name without a prefix, such as one picked by hand, is dated today instead.
    if (prefix.isEmpty()) prefix = today().toString(QStringLiteral("yyMMdd"));
    const QString target = m_ctx.dm.DataFolder() + prefix + QStringLiteral("MYCAR.FDB");
    if (QFileInfo::exists(target)
        && !m_ctx.prompt.question(QStringLiteral("복구할 자료 파일이 이미 있습니다. 새로 복구한 자료로 바꾸시겠습니까?\n\n") + target,
                                  QStringLiteral("질문"), Prompt::Button::No))
        return false;
    const QString live = databaseFile();
    const QString connection = m_ctx.dm.connectionTarget().database;
    // A connection string ending in the live path supplies the part before it as gbak's prefix.
    // "host:/data/MYCAR.FDB" gives "host:", and an embedded connection equal to the path gives an
    // empty prefix.
    const QString prefixForGbak = connection.endsWith(live) ? connection.left(connection.size() - live.size()) : QString();
    setBusy(true);
    ProgressPanel panel(this, QStringLiteral("자료를 처리 하는중."), true);
    BackupTool gbak = tool(panel);
    const BackupTool::Result result = gbak.restore(backupFile, target, prefixForGbak);
    panel.hide();
    setBusy(false);
    if (result.cancelled) {
        m_ctx.prompt.message(QStringLiteral("복구를 취소하였습니다."));
        return false;
    }
    if (!result.ok) {
        m_ctx.prompt.message(failedMessage(result.error));
        return false;
    }
    m_ctx.prompt.message(QStringLiteral("정상적으로 복구를 완료 하였습니다."));
    offerSwitch(target);
    return true;
}

// An old-style backup folder holding a copy of the database file.
bool TFmBackup::restoreCopyStyle(const QString &folder)
{
    const QString source = findFileAnyCase(folder, QStringLiteral("MYCAR.FDB"));
    // Always dated today, because a plain copy carries no date in its name.
    const QString target = m_ctx.dm.DataFolder() + today().toString(QStringLiteral("yyMMdd")) + QStringLiteral("MYCAR.FDB");
    if (QFileInfo::exists(target)) {
        if (!m_ctx.prompt.question(QStringLiteral("복구할 자료 파일이 이미 있습니다. 새로 복구한 자료로 바꾸시겠습니까?\n\n") + target,
                                   QStringLiteral("질문"), Prompt::Button::No))
            return false;
        // QFile::copy does not overwrite, so the existing target is removed once the user agrees.
        QFile::remove(target);
    }
    if (!QFile::copy(source, target)) {
        m_ctx.prompt.message(failedMessage(target));
        return false;
    }
    m_ctx.prompt.message(QStringLiteral("정상적으로 복구를 완료 하였습니다."));
    offerSwitch(target);
    return true;
}

// After a restore on a PC that holds its database itself: put the restored
// data in place of the live one (which is kept under a dated name).
bool TFmBackup::offerSwitch(const QString &restored)
{
    if (!m_ctx.dm.ServerName().trimmed().isEmpty()) {
        // With a server, the restored file is only reported and the live database is not touched.
        m_ctx.prompt.message(QStringLiteral("복구한 자료는 다음 파일에 있습니다.\n\n") + restored);
        return false;
    }
    const QString live = databaseFile();
    // The current time to the second makes the kept name unique per switch, for example
    // MYCAR_240110153045.FDB.
    const QString kept = m_ctx.dm.DataFolder() + QStringLiteral("MYCAR_") + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"))
                         + QStringLiteral(".FDB");
    if (!m_ctx.prompt.question(QStringLiteral("복구한 자료로 지금 바꾸시겠습니까?\n\n지금 쓰는 자료는 다음 이름으로 보관됩니다.\n") + kept,
                               QStringLiteral("질문"), Prompt::Button::No))
        return false;
    // The connection is closed so the live file can be renamed.
    m_ctx.dm.AdoConnR.disconnect();
    bool ok = QFile::rename(live, kept);
    if (ok && !QFile::rename(restored, live)) {
        // If the restored file cannot take the live name, the kept file is moved back.
        QFile::rename(kept, live); // put the live data back
        ok = false;
    }
    try {
        // Reconnecting is tried on success and on failure, so the program reopens either the
        // restored or the original data. A DbError counts as failure.
        m_ctx.dm.AdoConnR.connect();
    } catch (const DbError &) {
        ok = false;
    }
    if (!ok) {
        m_ctx.prompt.message(failedMessage(live));
        return false;
    }
    // Open screens are refreshed so they show the restored data.
    if (m_ctx.refreshOpenScreens) m_ctx.refreshOpenScreens();
    m_ctx.prompt.message(QStringLiteral("복구한 자료로 바꾸었습니다."));
    return true;
}

// The removable-media folder ("drive"): a folder the user chose, stored in LOMBA.INI.
QString TFmBackup::zipFolder()
{
    QString folder = Settings::read(m_ctx.dm, QStringLiteral("ZIP_DIR"));
    // The folder is asked for only once and then stored; later runs reuse ZIP_DIR without asking.
    if (folder.trimmed().isEmpty()) {
        folder = m_ctx.prompt.folderName(QStringLiteral("백업 파일(MyCarBak.zip)을 둘 이동식 디스크를 선택하세요"), QDir::homePath());
        if (folder.isEmpty()) return QString();
        Settings::write(m_ctx.dm, m_ctx.prompt, QStringLiteral("ZIP_DIR"), folder);
    }
    const QFileInfo info(folder);
    // Catches removable media that is missing or read-only at the stored path.
    if (!info.isDir() || !info.isWritable()) {
        m_ctx.prompt.message(QStringLiteral("이동식 디스크가 준비되지 않았습니다. 디스크를 넣어 주세요.\n\n") + folder);
        return QString();
    }
    return folder;
}

// A fresh backup of the database and the installation's settings in MyCarBak.zip.
bool TFmBackup::zipBackup()
{
    // Unlike restore, this confirmation defaults to Yes.
    if (!m_ctx.prompt.question(QStringLiteral("정말로 자료를 백업 하시겠습니까?"), QStringLiteral("백업 확인"), Prompt::Button::Yes)) return false;
    const QString folder = zipFolder();
    if (folder.isEmpty()) return false;
    // The working folder and the .fbk in it are removed when this returns, after writeZip has
    // closed the archive.
    QTemporaryDir work;
    const QString fbk = work.filePath(Backup::fileName(today()));
    if (!runBackup(fbk)) return false;
    QStringList files{fbk};
    for (const QString &ini : {m_ctx.dm.NorviIniPath(), m_ctx.dm.LombaIniPath(), m_ctx.dm.PalvoIniPath()})
        if (QFileInfo::exists(ini)) files << ini;
    const QString zip = QDir(folder).filePath(QStringLiteral("MyCarBak.zip"));
    QString error;
    // The archive is written as ".part", then the old zip is removed and the new one renamed into
    // place. A failed remove or rename leaves error empty, so only the fixed message is shown.
    if (!writeZip(zip + QStringLiteral(".part"), files, &error) || (QFile::exists(zip) && !QFile::remove(zip))
        || !QFile::rename(zip + QStringLiteral(".part"), zip)) {
        QFile::remove(zip + QStringLiteral(".part"));
        m_ctx.prompt.message(failedMessage(error));
        return false;
    }
    Backup::makePrivateFile(zip);
    m_ctx.prompt.message(QStringLiteral("정상적으로 백업을 완료 하였습니다."));
    return true;
}

bool TFmBackup::zipRestore()
{
    const QString folder = zipFolder();
    if (folder.isEmpty()) return false;
    const QString zip = QDir(folder).filePath(QStringLiteral("MyCarBak.zip"));
    if (!QFileInfo::exists(zip)) {
        m_ctx.prompt.message(QStringLiteral("이동식 디스크에 MyCarBak.zip 백업 화일이 없습니다.\n\n") + folder);
        return false;
    }
    // The extracted files stay until this returns, which covers the restoreFrom or
    // restoreCopyStyle call that reads them.
    QTemporaryDir work;
    QString error;
    if (!readZip(zip, work.path(), &error)) {
        m_ctx.prompt.message(failedMessage(error));
        return false;
    }
    // The newest dated backup in the zip wins; a copied MYCAR.FDB is the fallback.
    const QString fbk = Backup::newestBackupFile(work.path());
    if (!fbk.isEmpty()) return restoreFrom(fbk);
    if (!findFileAnyCase(work.path(), QStringLiteral("MYCAR.FDB")).isEmpty()) return restoreCopyStyle(work.path());
    m_ctx.prompt.message(QStringLiteral("백업 폴더 안에 MYCAR.FDB 백업 화일이 없어서 복구를 진행할 수 없습니다."));
    return false;
}

} // namespace dovra
