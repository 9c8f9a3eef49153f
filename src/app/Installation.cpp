#include "Installation.h"

#include "../data/DbError.h"
#include "../data/IniFile.h"
#include "../data/Schema.h"
#include "../data/SqlText.h"
#include "../data/TDM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void dovraInitResources();

namespace dovra {

QString Installation::existingDatabase(const QString &folder)
{
    QDir data(QDir(folder).filePath(QStringLiteral("data")));
    if (!data.exists()) return QString();
    const QStringList names = data.entryList(QDir::Files);
    for (const QString &n : names)
        if (n.compare(QStringLiteral("MYCAR.FDB"), Qt::CaseInsensitive) == 0) return data.filePath(n);
    return QString();
}

Installation::Result Installation::create(const QString &folderArg, bool demo, QString *message)
{
    const QString folder = QDir(folderArg).absolutePath();
    const QString existing = existingDatabase(folder);
    if (!existing.isEmpty()) {
        *message = QStringLiteral("이미 데이터베이스가 있는 폴더입니다. 아무것도 바꾸지 않았습니다: %1").arg(existing);
        return Result::AlreadyInstalled;
    }
    QDir dir(folder);
    for (const QString &n : dir.entryList(QDir::Files)) {
        if (n.compare(QStringLiteral("Norvi.ini"), Qt::CaseInsensitive) == 0) {
            *message = QStringLiteral("이미 설정 파일(Norvi.ini)이 있는 폴더입니다. 아무것도 바꾸지 않았습니다: %1")
                           .arg(dir.filePath(n));
            return Result::AlreadyInstalled;
        }
    }
    if (!dir.mkpath(QStringLiteral("data"))) {
        *message = QStringLiteral("폴더를 만들 수 없습니다: %1").arg(dir.filePath(QStringLiteral("data")));
        return Result::Failed;
    }

    // Build the database under a temporary name, so that a failure never
    // leaves a half-built MYCAR.FDB behind.
    const QString building = dir.filePath(QStringLiteral("data/MYCAR.FDB.creating"));
    const QString target = dir.filePath(QStringLiteral("data/MYCAR.FDB"));
    QFile::remove(building);
    try {
        Schema::createDatabase(building, true);
    } catch (const DbError &e) {
        QFile::remove(building);
        *message = QStringLiteral("데이터베이스를 만들지 못했습니다: %1").arg(e.message());
        return Result::Failed;
    }
    if (!QFile::rename(building, target)) {
        QFile::remove(building);
        *message = QStringLiteral("데이터베이스 파일 이름을 바꿀 수 없습니다: %1").arg(target);
        return Result::Failed;
    }

    const QString title = dir.filePath(QStringLiteral("VEKTATITLE.gif"));
    if (!QFileInfo::exists(title)) {
        dovraInitResources();
        QFile::copy(QStringLiteral(":/VEKTATITLE.gif"), title);
        QFile::setPermissions(title, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    IniFile norvi(dir.filePath(QStringLiteral("Norvi.ini")));
    bool ok = norvi.writeString(QStringLiteral("Norvi"), QStringLiteral("DataPath"),
                                QDir::toNativeSeparators(dir.filePath(QStringLiteral("data"))) + QDir::separator())
              && norvi.writeString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME"), QString());
    if (!ok) {
        *message = QStringLiteral("설정 파일(Norvi.ini)을 쓸 수 없습니다.");
        return Result::Failed;
    }

    if (demo) {
        try {
            addDemoData(folder);
        } catch (const DbError &e) {
            *message = QStringLiteral("설치는 되었지만 예제 자료를 넣지 못했습니다: %1").arg(e.message());
            return Result::Failed;
        }
    }
    *message = QStringLiteral("새 설치 폴더를 만들었습니다: %1").arg(folder);
    return Result::Created;
}

void Installation::addDemoData(const QString &folder)
{
    TDM dm(folder);
    DbConnection &db = dm.AdoConnR;
    db.startTransaction();
    try {
        struct Vehicle { const char *no, *name, *sangho, *boss, *tel, *use; int fee; };
        const Vehicle vehicles[] = {
            {"서울12가3456", "굴삭기 02W", "한빛건설", "김민수", "02-555-1234", "사용", 350000},
            {"경기34나7890", "지게차 3톤", "대성중기", "이영희", "031-777-4321", "사용", 200000},
            {"인천56다1122", "덤프트럭 25톤", "O'Neil 건설", "박철수", "032-888-9900", "미사용", 0},
        };
        for (const Vehicle &v : vehicles) {
            db.execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, SANGHO, BOSS, TEL, CARSAYONG, MANAGEBI, USERNO) "
                                      "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                           .arg(QuotedText(QString::fromUtf8(v.no)), QuotedText(QString::fromUtf8(v.name)),
                                QuotedText(QString::fromUtf8(v.sangho)), QuotedText(QString::fromUtf8(v.boss)),
                                QuotedText(QString::fromUtf8(v.tel)), QuotedText(QString::fromUtf8(v.use)),
                                AmountText(Money::fromWon(v.fee)), QuotedText(Schema::kInitialUserId)));
        }
        struct Client { const char *name, *custno, *tel, *boss; };
        const Client clients[] = {
            {"한빛건설", "2026-01-05-00001", "02-555-1234", "김민수"},
            {"O'Neil 건설", "2026-01-05-00002", "032-888-9900", "박철수"},
        };
        for (const Client &c : clients) {
            db.execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO, TEL, NAME) VALUES (%1, %2, %3, %4)")
                           .arg(QuotedText(QString::fromUtf8(c.name)), QuotedText(QString::fromUtf8(c.custno)),
                                QuotedText(QString::fromUtf8(c.tel)), QuotedText(QString::fromUtf8(c.boss))));
        }
        db.execute(QStringLiteral("INSERT INTO CARUSER (SANGHO, DAEPYO, TEL) VALUES (%1, %2, %3)")
                       .arg(QuotedText(QStringLiteral("도브라 렌탈")), QuotedText(QStringLiteral("홍길동")),
                            QuotedText(QStringLiteral("02-123-4567"))));
        db.commit();
    } catch (const DbError &) {
        try { db.rollback(); } catch (const DbError &) {}
        throw;
    }
    db.disconnect();
}

} // namespace dovra
