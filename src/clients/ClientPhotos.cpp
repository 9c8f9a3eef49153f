/*
 * Manages a client's photos: JPEG files in a folder below data/PIC beside the executable, one
 * BizSajin row per numbered photo holding its description, and four slot columns in the client's
 * Business row naming which numbered photo fills each slot. load must succeed first, since it
 * reads the slots and the folder name that folder(), add, remove and the slot methods build on.
 * Database writes run through writeInTransaction, and add and remove order the file step against
 * the database step so that a failed write leaves files and rows agreeing. Problems are reported
 * through the Prompt and give an empty string or false.
 */
#include "ClientPhotos.h"

#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace dovra {

namespace {
// A folder below another, whatever the case of its name.
QString subfolderAnyCase(const QString &parent, const QString &name)
{
    // The exact spelling is tried first, then a case-insensitive scan; with no match the path
    // keeps the given spelling, so a later mkpath creates it. For example, a parent holding "Data"
    // asked for "data" gives parent/Data.
    const QDir dir(parent);
    if (dir.exists(name)) return dir.filePath(name);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return dir.filePath(name);
}
const QString kSaveFailed = QStringLiteral("자료 저장시 오류가 발생하였습니다.");
const QString kDeleteFailed = QStringLiteral("자료 삭제시 오류가 발생 하였습니다.");
const int kMaxNumber = 999; // the slot columns hold three digits
} // namespace

// The order here fixes the slot indexes 0 to 3; load fills m_slots in the same order, and remove
// and clearSlot index both lists with one number.
QStringList ClientPhotos::slotColumns()
{
    return {QStringLiteral("FRONTIMG"), QStringLiteral("BACKIMG"), QStringLiteral("LEFTSIDEIMG"), QStringLiteral("RIGHTSIDEIMG")};
}

QString ClientPhotos::root(const TDM &dm)
{
    // Each level is resolved in any case, and the trailing slash lets a folder name be appended
    // directly.
    return subfolderAnyCase(subfolderAnyCase(dm.ExeFolder(), QStringLiteral("data")), QStringLiteral("PIC")) + QLatin1Char('/');
}

bool ClientPhotos::isPicture(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0 || suffix.compare(QStringLiteral("jpeg"), Qt::CaseInsensitive) == 0;
}

int ClientPhotos::numberOf(const QString &fileName)
{
    // The name is trimmed and uppercased, so " 001.jpg" gives 1, while "photo.jpg" or "1.jpeg"
    // give -1; at most nine digits keeps toInt within int.
    static const QRegularExpression numbered(QStringLiteral("^([0-9]{1,9})\\.JPG$"));
    const QRegularExpressionMatch m = numbered.match(fileName.trimmed().toUpper());
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString ClientPhotos::fileNameOf(int number)
{
    // The width is a minimum: 7 gives "007.JPG" and 1234 gives "1234.JPG".
    return QStringLiteral("%1.JPG").arg(number, 3, 10, QLatin1Char('0'));
}

QStringList ClientPhotos::pictures(const QString &folder)
{
    QStringList out;
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &n : names)
        if (isPicture(n)) out << n;
    return out;
}

ClientPhotos::ClientPhotos(TDM &dm, Prompt &prompt, QString client) : m_dm(dm), m_prompt(prompt), m_client(std::move(client)) {}

bool ClientPhotos::load()
{
    // described counts this client's BizSajin rows; it is only consulted when no folder name is
    // stored.
    DbRows rows, described;
    try {
        rows = m_dm.AdoConnR.query(QStringLiteral("SELECT CarNo,CustNo,SajinDir,FrontImg,BackImg,LeftSideImg,RightSideImg FROM Business Where CarNo=?"),
                                   {m_client});
        described = m_dm.AdoConnR.query(QStringLiteral("Select Count(*) From BizSajin Where CarNo=?"), {m_client});
    } catch (const DbError &e) {
        m_prompt.message(e.message());
        return false;
    }
    if (rows.isEmpty()) {
        m_prompt.message(QStringLiteral("등록되지 않은 거래처입니다."));
        return false;
    }
    m_slots.clear();
    // Slot texts are trimmed; an empty text means the slot holds no photo.
    for (const QString &c : slotColumns()) m_slots << rows.text(0, c).trimmed();
    m_folderName = rows.text(0, QStringLiteral("SAJINDIR")).trimmed();
    // Example: client "A100" with CustNo 17, no BizSajin rows, all slots empty and data/PIC/A100
    // already present gets the folder "A100_17". The name reaches the database only when add
    // stores SAJINDIR.
    if (m_folderName.isEmpty()) {
        m_folderName = m_client.trimmed();
        // A folder of this name without any photo of this client was left by
        // another (deleted or renamed) client: this client gets its own.
        const bool ownsNothing = valueInteger(described.value(0, 0)) == 0 && m_slots.join(QString()).isEmpty();
        if (ownsNothing && QFileInfo(root(m_dm) + m_folderName).isDir())
            m_folderName += QLatin1Char('_') + rows.text(0, QStringLiteral("CUSTNO")).trimmed();
    }
    return true;
}

QString ClientPhotos::folder() const
{
    return root(m_dm) + m_folderName + QLatin1Char('/');
}

QString ClientPhotos::existingFile(const QString &fileName) const
{
    return findFileAnyCase(folder(), fileName);
}

QString ClientPhotos::slotFile(int slot) const
{
    // value() gives an empty string for an index outside the list, so such a slot has no file.
    const QString value = m_slots.value(slot);
    if (value.isEmpty()) return QString();
    // A slot holds the zero-padded number without extension; the file is then matched in any case.
    return existingFile(value + QStringLiteral(".JPG"));
}

QString ClientPhotos::description(int number) const
{
    // Unnumbered files (numberOf gives -1) have no description row; a database error also yields
    // an empty text without a message.
    if (number < 0) return QString();
    try {
        const DbRows r = m_dm.AdoConnR.query(QStringLiteral("Select FileMemo from BizSajin Where CARNO=? and FILENAME=?"), {m_client, number});
        return r.isEmpty() ? QString() : r.text(0, QStringLiteral("FILEMEMO"));
    } catch (const DbError &) {
        return QString();
    }
}

QString ClientPhotos::add(const QString &picked, int slot)
{
    if (picked.isEmpty() || !QFileInfo(picked).isFile()) {
        m_prompt.message(QStringLiteral("추가할 사진를 밑에 목록에서 선택하세요."));
        return QString();
    }
    DbConnection &db = m_dm.AdoConnR;
    int number = 0;
    try {
        // The search for a free number starts one above the highest number recorded for this
        // client.
        const DbRows r = db.query(QStringLiteral("Select Max(FileName) As MaxFile From BIZSAJIN Where CARNO=?"), {m_client});
        number = int(valueInteger(r.value(0, QStringLiteral("MAXFILE")))) + 1;
    } catch (const DbError &e) {
        m_prompt.message(e.message() + QLatin1Char('\n') + kSaveFailed);
        return QString();
    }
    // The folder must exist before probing for free names and copying into it.
    if (!QDir().mkpath(folder())) {
        m_prompt.message(QStringLiteral("사진 추가시 오류가 발생하였습니다."));
        return QString();
    }
    while (number <= kMaxNumber && !existingFile(fileNameOf(number)).isEmpty()) ++number;
    if (number > kMaxNumber) {
        m_prompt.message(QStringLiteral("사진 번호가 999를 넘어 더 이상 사진을 추가할 수 없습니다. 쓰지 않는 사진을 삭제한 후 추가하세요."));
        return QString();
    }
    const QString name = fileNameOf(number);
    if (!QFile::copy(picked, folder() + name)) {
        m_prompt.message(QStringLiteral("사진 추가시 오류가 발생하였습니다."));
        return QString();
    }
    // The slot column stores the padded number without ".JPG", the form slotFile expects.
    const QString three = QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
    QString error;
    const WriteResult written = writeInTransaction(
        db,
        [&] {
            // The row is inserted only when absent, so an existing description for that number is
            // kept.
            if (db.query(QStringLiteral("Select * from BizSaJin Where CARNO=? and FILENAME=?"), {m_client, number}).isEmpty())
                db.execute(QStringLiteral("Insert Into BizSaJin (CarNo, FileName) Values (?, ?)"), {m_client, number});
            // SAJINDIR is written together with the slot, which keeps the folder name chosen in
            // load.
            db.execute(QStringLiteral("update Business Set SAJINDIR=?,%1=? where CARNO=?").arg(slotColumns().value(slot, slotColumns()[0])),
                       {m_folderName, three, m_client});
        },
        &error,
        // The commit answer was lost: written when the slot names the new photo.
        [&] {
            return db.query(QStringLiteral("Select CarNo From Business Where CARNO=? and %1=?").arg(slotColumns().value(slot, slotColumns()[0])),
                            {m_client, three})
                .size() > 0;
        });
    if (written == WriteResult::Uncertain) {
        // The copy stays: the row may name it.
        m_prompt.message(saveUncertainMessage());
        return QString();
    }
    if (written != WriteResult::Written) {
        // A write that surely failed takes its copy back; after a lost commit
        // answer the copy stays (the row may name it) and the next photo
        // takes the number after it.
        if (written == WriteResult::Failed) QFile::remove(folder() + name);
        m_prompt.message(error + QLatin1Char('\n') + kSaveFailed);
        return QString();
    }
    // The cached slot changes only after a confirmed write.
    if (slot >= 0 && slot < m_slots.size()) m_slots[slot] = three;
    return name;
}

bool ClientPhotos::describe(const QString &fileName, const QString &text)
{
    // numberOf on an empty name gives -1, so computing it before the empty check is harmless.
    const int number = numberOf(fileName);
    if (fileName.isEmpty()) {
        m_prompt.message(QStringLiteral("차량 사진을 먼저 선택하세요"));
        return false;
    }
    if (number < 0) {
        m_prompt.message(QStringLiteral("번호가 붙은 사진(001.JPG 등)에만 설명을 저장할 수 있습니다."));
        return false;
    }
    DbConnection &db = m_dm.AdoConnR;
    QString error;
    const WriteResult written = writeInTransaction(
        db,
        [&] {
            // Insert or update, so describing a photo with no row yet creates one.
            if (db.query(QStringLiteral("Select * from BizSajin Where CARNO=? and FILENAME=?"), {m_client, number}).isEmpty())
                db.execute(QStringLiteral("Insert Into BizSajin (CarNo, FileName, FileMemo) Values (?, ?, ?)"), {m_client, number, text});
            else
                db.execute(QStringLiteral("Update BizSajin Set FileMemo=? Where CARNO=? and FILENAME=?"), {text, m_client, number});
        },
        &error);
    if (written != WriteResult::Written) {
        m_prompt.message(error + QLatin1Char('\n') + kSaveFailed);
        return false;
    }
    m_prompt.message(QStringLiteral("정상적으로 저장 하였습니다."));
    return true;
}

bool ClientPhotos::remove(const QString &fileName)
{
    const QString file = existingFile(fileName);
    if (fileName.isEmpty() || file.isEmpty()) {
        m_prompt.message(QStringLiteral("삭제할 사진을 선택하세요"));
        return false;
    }
    // The file goes aside first and is removed only after the commit; a
    // failed database write puts it back, so row, file and slots agree.
    const QString aside = folder() + asideName(QFileInfo(file).fileName());
    // A leftover file from an earlier attempt would make the rename fail, since QFile::rename does
    // not overwrite.
    QFile::remove(aside);
    if (!QFile::rename(file, aside)) {
        m_prompt.message(QStringLiteral("사진을 삭제할 수 없습니다."));
        return false;
    }
    const int number = numberOf(fileName);
    DbConnection &db = m_dm.AdoConnR;
    QString error;
    QList<int> cleared;
    const WriteResult written = writeInTransaction(
        db,
        [&] {
            // Reset at the start of the body so the list never carries slots from an earlier run
            // of it.
            cleared.clear();
            // An unnumbered file has no rows or slots; only the file goes.
            if (number < 0) return;
            db.execute(QStringLiteral("Delete From BizSajin Where CARNO=? and FILENAME=?"), {m_client, number});
            for (int s = 0; s < m_slots.size(); ++s) {
                bool numeric = false;
                // "005" and 5 compare equal through toInt; an empty slot fails the numeric check
                // and is skipped.
                if (m_slots[s].toInt(&numeric) != number || !numeric) continue;
                db.execute(QStringLiteral("Update Business Set %1='' Where CARNO=?").arg(slotColumns()[s]), {m_client});
                cleared << s;
            }
        },
        &error);
    if (written != WriteResult::Written) {
        // Rolling back means the file returns to its name, matching the rows that still name it.
        QFile::rename(aside, file);
        m_prompt.message(error + QLatin1Char('\n') + kDeleteFailed);
        return false;
    }
    // The local slots and the aside file change only once the commit is confirmed.
    for (int s : std::as_const(cleared)) m_slots[s].clear();
    QFile::remove(aside);
    return true;
}

bool ClientPhotos::clearSlot(int slot)
{
    if (slot < 0 || slot >= m_slots.size()) return false;
    QString error;
    // Only the slot column is emptied; the photo file and its BizSajin row remain.
    const WriteResult written = writeInTransaction(m_dm.AdoConnR, [&] {
        m_dm.AdoConnR.execute(QStringLiteral("Update Business Set %1='' Where CARNO=?").arg(slotColumns()[slot]), {m_client});
    }, &error);
    if (written != WriteResult::Written) {
        m_prompt.message(error + QLatin1Char('\n') + kDeleteFailed);
        return false;
    }
    m_slots[slot].clear();
    return true;
}

} // namespace dovra
