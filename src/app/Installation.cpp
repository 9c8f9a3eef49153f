/*
 * Builds a new installation folder step by step and, on request, fills its database with sample
 * data. create first looks for an existing database or Norvi.ini and stops with AlreadyInstalled
 * if either is found. Otherwise it makes data/, copies the title picture out of the program's
 * resources, builds the schema under a temporary file name, renames it into place and writes
 * DataPath and SERVERNAME to Norvi.ini. Each failure returns Failed with a message naming the
 * step. addDemoData opens the new database through TDM and runs all its inserts in one
 * transaction, rolled back and rethrown on a DbError so that create can report it.
 */
#include "Installation.h"

#include "../data/DbError.h"
#include "../data/IniFile.h"
#include "../data/Schema.h"
#include "../data/SqlText.h"
#include "../data/TDM.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Declared outside namespace dovra to match its definition in Resources.cpp, which is also outside
// it.
void dovraInitResources();

namespace dovra {

QString Installation::existingDatabase(const QString &folder)
{
    // Looks only in the folder's data subfolder, for MYCAR.FDB in any letter case; an empty result
    // means no database.
    return findFileAnyCase(QDir(folder).filePath(QStringLiteral("data")), QStringLiteral("MYCAR.FDB"));
}

// message must point to a string: every return path writes it, on success as well as on each
// failure.
Installation::Result Installation::create(const QString &folderArg, bool demo, QString *message)
{
    // Made absolute so that the messages and the DataPath written to Norvi.ini name a full path
    // even when a relative folder is passed.
    const QString folder = QDir(folderArg).absolutePath();
    const QString existing = existingDatabase(folder);
    // This check and the Norvi.ini one both run before anything is created, so AlreadyInstalled
    // leaves the folder exactly as it was.
    if (!existing.isEmpty()) {
        *message = QStringLiteral("이미 데이터베이스가 있는 폴더입니다. 아무것도 바꾸지 않았습니다: %1").arg(existing);
        return Result::AlreadyInstalled;
    }
    QDir dir(folder);
    const QString existingNorvi = findFileAnyCase(folder, QStringLiteral("Norvi.ini"));
    if (!existingNorvi.isEmpty()) {
        *message = QStringLiteral("이미 설정 파일(Norvi.ini)이 있는 폴더입니다. 아무것도 바꾸지 않았습니다: %1").arg(existingNorvi);
        return Result::AlreadyInstalled;
    }
    // mkpath also succeeds when data already exists, so an empty data folder left by an earlier
    // attempt does not stop the install.
    if (!dir.mkpath(QStringLiteral("data"))) {
        *message = QStringLiteral("폴더를 만들 수 없습니다: %1").arg(dir.filePath(QStringLiteral("data")));
        return Result::Failed;
    }

    // The title picture first: a failure here leaves no database behind.
    const QString title = dir.filePath(QStringLiteral("VEKTATITLE.gif"));
    if (!QFileInfo::exists(title)) {
        // The resources are compiled into a static library and must be registered before any ":/"
        // path can be read.
        dovraInitResources();
        if (!QFile::copy(QStringLiteral(":/VEKTATITLE.gif"), title)) {
            *message = QStringLiteral("제목 그림 파일을 쓸 수 없습니다: %1").arg(title);
            return Result::Failed;
        }
        // A file copied out of Qt resources comes out read-only; these permissions let the owner
        // write it and let everyone read it.
        QFile::setPermissions(title, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }

    // Build the database under a temporary name, so that a failure never
    // leaves a half-built MYCAR.FDB behind.
    const QString building = dir.filePath(QStringLiteral("data/MYCAR.FDB.creating"));
    const QString target = dir.filePath(QStringLiteral("data/MYCAR.FDB"));
    // Clears a temporary file left by an earlier failed run before building again.
    QFile::remove(building);
    try {
        Schema::createDatabase(building, true);
    } catch (const DbError &e) {
        // The partly written temporary file is removed too, so a retry starts clean; the message
        // carries the engine's error text.
        QFile::remove(building);
        *message = QStringLiteral("데이터베이스를 만들지 못했습니다: %1").arg(e.message());
        return Result::Failed;
    }
    // QFile::rename does not overwrite an existing file, so this fails rather than replace a
    // MYCAR.FDB found under that name; on failure the temporary file is removed.
    if (!QFile::rename(building, target)) {
        QFile::remove(building);
        *message = QStringLiteral("데이터베이스 파일 이름을 바꿀 수 없습니다: %1").arg(target);
        return Result::Failed;
    }

    // Written only after the database is in place, so a failure in the database steps leaves no
    // Norvi.ini and a later create still passes its check.
    IniFile norvi(dir.filePath(QStringLiteral("Norvi.ini")));
    // DataPath is the data folder with native separators and a trailing separator; for example,
    // the folder /home/u/dovra gives /home/u/dovra/data/ on Linux. The && skips the SERVERNAME
    // write when the first write fails.
    bool ok = norvi.writeString(QStringLiteral("Norvi"), QStringLiteral("DataPath"),
                                QDir::toNativeSeparators(dir.filePath(QStringLiteral("data"))) + QDir::separator())
              && norvi.writeString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME"), QString());
    if (!ok) {
        *message = QStringLiteral("설정 파일(Norvi.ini)을 쓸 수 없습니다.");
        return Result::Failed;
    }

    // The install is complete by this point; a demo failure still returns Failed, with a message
    // saying that only the sample data is missing.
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

// Built from the home directory with a trailing slash, e.g. /home/u/dovra/; nothing here creates
// the folder or checks that it exists.
QString Installation::personalFolder()
{
    return QDir::homePath() + QStringLiteral("/dovra/");
}

// Uses the AdoConnR connection of the folder's TDM. Every insert runs in one transaction: on a
// DbError all rows are rolled back and the error is rethrown, and create turns it into a Failed
// result.
void Installation::addDemoData(const QString &folder)
{
    TDM dm(folder);
    DbConnection &db = dm.AdoConnR;
    const QDate today = QDate::currentDate();
    // Returns a date relative to the day the demo is made, as a quoted yyyy-MM-dd literal: day(20)
    // is twenty days after today and day(-345) is 345 days before it, so the due cases stay due
    // whenever the demo is created.
    auto day = [&today](int offset) { return QuotedText(today.addDays(offset).toString(QStringLiteral("yyyy-MM-dd"))); };
    // Each owned row gets the initial user's id as USERNO, quoted once here and reused.
    const QString owner = QuotedText(Schema::kInitialUserId);
    db.startTransaction();
    try {
        // Each text goes through QString::fromUtf8 and QuotedText before it is placed in the SQL;
        // the names containing an apostrophe, such as O'Neil, pass through that quoting.
        struct Vehicle { const char *no, *name, *sangho, *boss, *tel, *use, *spot; int fee; };
        const Vehicle vehicles[] = {
            {"서울12가3456", "굴삭기 02W", "한빛건설", "김민수", "02-555-1234", "사용", "서울 본사", 350000},
            {"경기34나7890", "지게차 3톤", "대성중기", "이영희", "031-777-4321", "사용", "평택 현장", 200000},
            {"인천56다1122", "덤프트럭 25톤", "O'Neil 건설", "박철수", "032-888-9900", "미사용", "인천 야적장", 0},
            {"부산78라3344", "크레인 25톤", "해운대중기", "최영수", "051-222-3344", "사용", "부산 현장", 420000},
            {"대전90마5566", "롤러 10톤", "한빛건설", "김민수", "042-333-5566", "사용", "대전 현장", 150000}, // idle: no contract
        };
        // The fee goes through Money::fromWon and AmountText rather than being written as a bare
        // number; the unused vehicle has 0.
        for (const Vehicle &v : vehicles) {
            db.execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, SANGHO, BOSS, TEL, CARSAYONG, WORKSPOT, MANAGEBI, USERNO) "
                                      "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                           .arg(QuotedText(QString::fromUtf8(v.no)), QuotedText(QString::fromUtf8(v.name)),
                                QuotedText(QString::fromUtf8(v.sangho)), QuotedText(QString::fromUtf8(v.boss)),
                                QuotedText(QString::fromUtf8(v.tel)), QuotedText(QString::fromUtf8(v.use)),
                                QuotedText(QString::fromUtf8(v.spot)), AmountText(Money::fromWon(v.fee)), owner));
        }
        struct Client { const char *name, *custno, *tel, *boss; };
        const Client clients[] = {
            {"한빛건설", "2026-01-05-00001", "02-555-1234", "김민수"},
            {"O'Neil 건설", "2026-01-05-00002", "032-888-9900", "박철수"},
            {"대성중기", "2026-02-10-00001", "031-777-4321", "이영희"},
        };
        for (const Client &c : clients) {
            db.execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO, TEL, NAME) VALUES (%1, %2, %3, %4)")
                           .arg(QuotedText(QString::fromUtf8(c.name)), QuotedText(QString::fromUtf8(c.custno)),
                                QuotedText(QString::fromUtf8(c.tel)), QuotedText(QString::fromUtf8(c.boss))));
        }
        db.execute(QStringLiteral("INSERT INTO CARUSER (SANGHO, DAEPYO, TEL) VALUES (%1, %2, %3)")
                       .arg(QuotedText(QStringLiteral("도브라 렌탈")), QuotedText(QStringLiteral("홍길동")),
                            QuotedText(QStringLiteral("02-123-4567"))));

        // Inspection periods: the first vehicle's ends in 20 days, the second's in 200.
        const QString car1 = QuotedText(QStringLiteral("서울12가3456")), car2 = QuotedText(QStringLiteral("경기34나7890"));
        const QString car4 = QuotedText(QStringLiteral("부산78라3344"));
        // The template fixes SEQNO at 7 for every row; the other columns come from the arguments
        // in column order.
        const QString check = QStringLiteral("INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO, USERNO) VALUES (7, %1, %2, %3, %4, %5)");
        // The first vehicle gets two back-to-back periods, day -710 to day -345 and day -344 to
        // day 20, so its latest period ends 20 days ahead.
        db.execute(check.arg(car1, day(-710), day(-345), QuotedText(QStringLiteral("서울 강서검사소")), owner));
        db.execute(check.arg(car1, day(-344), day(20), QuotedText(QStringLiteral("서울 강서검사소")), owner));
        // The second vehicle and the crane get one period each, ending in 200 and 65 days.
        db.execute(check.arg(car2, day(-165), day(200), QuotedText(QStringLiteral("평택 자동차검사소")), owner));
        db.execute(check.arg(car4, day(-300), day(65), QuotedText(QStringLiteral("부산 사상검사소")), owner));

        // Odometer readings behind MaxMile.
        const QString mile = QStringLiteral("INSERT INTO CARMILE (CARNO, WORKDAY, MILE, USERNO) VALUES (%1, %2, %3, %4)");
        // The highest CARMILE reading is 15,200 for the first vehicle, 21,000 for the second and
        // 48,000 for the crane.
        db.execute(mile.arg(car1, day(-30), QStringLiteral("14800"), owner));
        db.execute(mile.arg(car1, day(-2), QStringLiteral("15200"), owner));
        db.execute(mile.arg(car2, day(-60), QStringLiteral("17000"), owner));
        db.execute(mile.arg(car2, day(-3), QStringLiteral("21000"), owner));
        db.execute(mile.arg(car4, day(-1), QStringLiteral("48000"), owner));

        // Vendors, fuel kinds and a few refuellings (two of them today, each closing a stretch).
        for (const char *station : {"O'Neil 주유소", "평택 셀프주유소"})
            db.execute(QStringLiteral("INSERT INTO CAROILCOM (DOCUMENT) VALUES (%1)").arg(QuotedText(QString::fromUtf8(station))));
        db.execute(QStringLiteral("INSERT INTO CARFIXCOM (DOCUMENT, TEL) VALUES (%1, %2)")
                       .arg(QuotedText(QStringLiteral("한빛정비")), QuotedText(QStringLiteral("02-333-4444"))));
        db.execute(QStringLiteral("INSERT INTO OIL (OIL, DANGA) VALUES (%1, 1650.5)").arg(QuotedText(QStringLiteral("경유"))));
        db.execute(QStringLiteral("INSERT INTO OIL (OIL, DANGA) VALUES (%1, 1720)").arg(QuotedText(QStringLiteral("휘발유"))));
        // OILDANGA is fixed at 1650.5 in the template, the diesel price inserted above. Each
        // OILMONEY equals that price times the litres, rounded to the won: 50 L gives 82,525, and
        // 45 L gives 74,272.5, written as 74,273.
        const QString fuel = QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                            "VALUES (%1, %2, %3, %4, 1650.5, %5, %6, %7, %8, %9)");
        const struct { int day; const QString &car; const char *name; int money; const char *liters; const char *station; int mile; } fills[] = {
            {-25, car1, "굴삭기 02W", 82525, "50", "O'Neil 주유소", 14850}, {-10, car2, "지게차 3톤", 49515, "30", "평택 셀프주유소", 20500},
            {0, car1, "굴삭기 02W", 62719, "38", "O'Neil 주유소", 15300},   {0, car2, "지게차 3톤", 74273, "45", "평택 셀프주유소", 21050}};
        // The multi-argument arg call fills %1 to %7; the int mileage then fills %8 and owner
        // fills %9, since each chained arg replaces the lowest placeholder left.
        for (const auto &f : fills)
            db.execute(fuel.arg(day(f.day), f.car, QuotedText(QString::fromUtf8(f.name)), QuotedText(QStringLiteral("경유")),
                                AmountText(Money::fromWon(f.money)), QLatin1String(f.liters), QuotedText(QString::fromUtf8(f.station)))
                           .arg(f.mile)
                           .arg(owner));

        // Repair texts, expense items, a repair and two expenses today.
        for (const char *t : {"엔진오일 교환", "타이어 교체", "브레이크 패드 교환"})
            db.execute(QStringLiteral("INSERT INTO CARREPAIR (DOCUMENT) VALUES (%1)").arg(QuotedText(QString::fromUtf8(t))));
        for (const char *t : {"주차비", "통행료", "세차비"})
            db.execute(QStringLiteral("INSERT INTO CARFEELIST (FEELIST) VALUES (%1)").arg(QuotedText(QString::fromUtf8(t))));
        // %1 fills both WORKDAY and IBGODAY with today, and CHULGODAY gets day(1); the fixed MILE
        // of 15300 equals today's refuelling reading for the same vehicle.
        db.execute(QStringLiteral("INSERT INTO CARFIX (WORKDAY, CARNO, CARNAME, IBGODAY, CHULGODAY, MILE, FIX, FIXCOMPANY, FIXMONEY, BIGO, USERNO) "
                                  "VALUES (%1, %2, %3, %1, %4, 15300, %5, %6, 185000, %7, %8)")
                       .arg(day(0), car1, QuotedText(QStringLiteral("굴삭기 02W")), day(1), QuotedText(QStringLiteral("엔진오일 교환,타이어 교체")),
                            QuotedText(QStringLiteral("한빛정비")), QuotedText(QStringLiteral("다음 점검 20,000 km")), owner));
        // FEEMEMO is always an empty literal, and the fee amounts are passed as bare numbers, not
        // through AmountText.
        const QString fee = QStringLiteral("INSERT INTO CARFEE (WORKDAY, CARNO, CARNAME, FEELIST, FEE, FEECONTENT, FEEMEMO, USERNO) "
                                           "VALUES (%1, %2, %3, %4, %5, %6, '', %7)");
        db.execute(fee.arg(day(0), car2, QuotedText(QStringLiteral("지게차 3톤")), QuotedText(QStringLiteral("통행료")), QStringLiteral("4800"),
                           QuotedText(QStringLiteral("평택 - 서울")), owner));
        db.execute(fee.arg(day(0), car1, QuotedText(QStringLiteral("굴삭기 02W")), QuotedText(QStringLiteral("주차비")), QStringLiteral("12000"),
                           QuotedText(QStringLiteral("O'Neil 주차장")), owner));

        // An insurance contract for the expiry-linked alarm.
        db.execute(QStringLiteral("INSERT INTO BOHEOM (ADDNO, USERNO, CARNO, GYEYAKDATE, INSUCOMPANY, INSUUSER, INSUTEL, GIGANDATE1, GIGANDATE2, "
                                  "BUNNABDATE, DAEIN1, DAEIN1COIN, DAEMUL, DAEMULCOIN, TOTALCOIN, SUMNABIB, ADDNABIB, USENABIB, HWANKEUB, REALCOIN) "
                                  "VALUES (1, %1, %2, %3, %4, %8, '02-555-0100', %5, %6, %7, 1, 700000, 1, 500000, 1200000, 3, 0, 1, 0, 1200000)")
                       .arg(owner, car1, day(-65), QuotedText(QStringLiteral("한국화재")), day(-65), day(300), day(25),
                            QuotedText(QStringLiteral("김보험"))));
        // This row shares ADDNO 1 with the first contract, whose TOTALCOIN of 1,200,000 is
        // DAEIN1COIN 700,000 plus DAEMULCOIN 500,000; paying 400,000 leaves 800,000 in
        // REMAINMONEY.
        db.execute(QStringLiteral("INSERT INTO NABBUKEUM (ADDNO, GUBUN, YOUNGSUDATE, PAYWAY, CHANGEMONEY, NABBUMONEY, REMAINMONEY, BIGO) "
                                  "VALUES (1, %1, %2, %3, 0, 400000, 800000, %4)")
                       .arg(QuotedText(QStringLiteral("납부")), day(-65), QuotedText(QStringLiteral("현금")), QuotedText(QStringLiteral("1회차"))));

        // A second insurance contract, ending within the month.
        db.execute(QStringLiteral("INSERT INTO BOHEOM (ADDNO, USERNO, CARNO, GYEYAKDATE, INSUCOMPANY, INSUUSER, INSUTEL, GIGANDATE1, GIGANDATE2, "
                                  "BUNNABDATE, TOTALCOIN, SUMNABIB, ADDNABIB, USENABIB, HWANKEUB, REALCOIN) "
                                  "VALUES (2, %1, %2, %3, %4, %5, '051-700-0100', %3, %6, '', 900000, 1, 0, 1, 0, 900000)")
                       .arg(owner, car4, day(-347), QuotedText(QStringLiteral("바다손해보험")), QuotedText(QStringLiteral("정보상")), day(18)));

        // Rental contracts: two end within the week, one later.
        const QString rent = QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, BIGO, ENTERNAME, EXPCHK) "
                                            "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, 0)");
        // The template ends with EXPCHK 0; the finished contract further on swaps the literal ",
        // 0)" for ", 1)" before any arg call, which changes only that final value because no other
        // ", 0)" occurs in the template.
        db.execute(rent.arg(day(-27), day(3), car1, QuotedText(QStringLiteral("굴삭기 02W")), QStringLiteral("1000000"), QStringLiteral("3500000"),
                            QuotedText(QStringLiteral("월 임대")), QuotedText(QStringLiteral("한빛건설"))));
        db.execute(rent.arg(day(-9), day(5), car2, QuotedText(QStringLiteral("지게차 3톤")), QStringLiteral("500000"), QStringLiteral("1200000"),
                            QuotedText(QStringLiteral("2주 임대")), QuotedText(QStringLiteral("O'Neil 건설"))));
        db.execute(rent.arg(day(-20), day(40), car4, QuotedText(QStringLiteral("크레인 25톤")), QStringLiteral("2000000"), QStringLiteral("8000000"),
                            QuotedText(QStringLiteral("현장 임대")), QuotedText(QStringLiteral("대성중기"))));
        // For the availability board: a finished contract before the current one, and a
        // second contract of the crane on days it is already rented (a clash to sort out).
        db.execute(QString(rent).replace(QStringLiteral(", 0)"), QStringLiteral(", 1)"))
                       .arg(day(-25), day(-12), car2, QuotedText(QStringLiteral("지게차 3톤")), QStringLiteral("0"), QStringLiteral("900000"),
                            QuotedText(QStringLiteral("완료")), QuotedText(QStringLiteral("한빛건설"))));
        // Days 6 to 8 lie inside the crane's contract above, which runs from day -20 to day 40, so
        // the two contracts overlap.
        db.execute(rent.arg(day(6), day(8), car4, QuotedText(QStringLiteral("크레인 25톤")), QStringLiteral("0"), QStringLiteral("1500000"),
                            QuotedText(QStringLiteral("단기")), QuotedText(QStringLiteral("한빛건설"))));

        // The alarm catalogue and alarms of all four ways (see the alarm
        // table's relation): some due on the day the demo is made, some not.
        const QString alarmDef = QStringLiteral("INSERT INTO ALARM (ALARMNAME, GUBUN, SRUNKM, SMILE, SDAY, SDATE) VALUES (%1, %2, %3, %4, %5, '')");
        // The first three rows carry a GUBUN text and SDAY values of 30, 15 and 5; the other three
        // pass an empty GUBUN text and set only one of SRUNKM 5000, SMILE 30000 or SDAY 90.
        db.execute(alarmDef.arg(QuotedText(QStringLiteral("정기검사")), QuotedText(QStringLiteral("검사일")), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("30")));
        db.execute(alarmDef.arg(QuotedText(QStringLiteral("보험만기")), QuotedText(QStringLiteral("만기일")), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("15")));
        db.execute(alarmDef.arg(QuotedText(QStringLiteral("보험분납")), QuotedText(QStringLiteral("분납일")), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("5")));
        db.execute(alarmDef.arg(QuotedText(QStringLiteral("엔진오일 교환")), QuotedText(QString()), QStringLiteral("5000"), QStringLiteral("0"), QStringLiteral("0")));
        db.execute(alarmDef.arg(QuotedText(QStringLiteral("타이어 점검")), QuotedText(QString()), QStringLiteral("0"), QStringLiteral("30000"), QStringLiteral("0")));
        db.execute(alarmDef.arg(QuotedText(QStringLiteral("정기 점검(90일)")), QuotedText(QString()), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("90")));

        // add fills %1 to %8 in one arg call, then ALARMFREE (%9) and USERNO (%10) with two
        // chained calls.
        const QString alarm = QStringLiteral("INSERT INTO CARALARM (CARNO, ALARMNAME, ALARMWAY, GIJUN, GIJUNVALUE, BEFOREVALUE, REALVALUE, RUNVALUE, ALARMFREE, USERNO) "
                                             "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10)");
        // Quoting is split: name, way, giJun and before are quoted here, while base, real and run
        // go in as given, so callers pass them already quoted ("'5000'", blank or a day() value).
        auto add = [&](const QString &car, const QString &name, const QString &way, const QString &giJun, const QString &base,
                       const QString &before, const QString &real, const QString &run, int released) {
            db.execute(alarm.arg(car, QuotedText(name), QuotedText(way), QuotedText(giJun), base, QuotedText(before), real, run)
                           .arg(released)
                           .arg(owner));
        };
        // A quoted single space, the literal passed where an alarm has no base value.
        const QString blank = QStringLiteral("' '");
        // "일자": inspection 20 days away, warned 30 days ahead -> due; the second vehicle's is not.
        add(car1, QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("이전"), blank, QStringLiteral("30"), day(20), day(-10), 0);
        // In these date rows RUNVALUE is REALVALUE minus BEFOREVALUE days: 200 - 30 gives day(170)
        // and 300 - 15 gives day(285). The instalment row warns 0 days ahead, so both of its
        // values are day(25). The REALVALUE dates repeat the inspection end and insurance dates
        // inserted above.
        add(car2, QStringLiteral("정기검사"), QStringLiteral("일자"), QStringLiteral("이전"), blank, QStringLiteral("30"), day(200), day(170), 0);
        add(car1, QStringLiteral("보험만기"), QStringLiteral("일자"), QStringLiteral("이전"), blank, QStringLiteral("15"), day(300), day(285), 0);
        add(car1, QStringLiteral("보험분납"), QStringLiteral("일자"), QStringLiteral("당일"), blank, QStringLiteral("0"), day(25), day(25), 0);
        // "운행": every 5,000 km from 10,000 -> 15,000; the first vehicle reads 15,200 (due); the second
        // reads 21,050 of 22,500 after 4,050 km in 60 days, so its day is projected about three weeks ahead.
        add(car1, QStringLiteral("엔진오일 교환"), QStringLiteral("운행"), QStringLiteral("당일"), QStringLiteral("'10000'"), QStringLiteral("0"),
            QStringLiteral("'5000'"), QStringLiteral("'0015000'"), 0);
        // The base of 17,500 plus the 5,000 interval gives a RUNVALUE of 22,500, written seven
        // digits wide like the first vehicle's 0015000.
        add(car2, QStringLiteral("엔진오일 교환"), QStringLiteral("운행"), QStringLiteral("당일"), QStringLiteral("'17500'"), QStringLiteral("0"),
            QStringLiteral("'5000'"), QStringLiteral("'0022500'"), 0);
        // "마일": at 30,000 km; due for the crane at 48,000, released already for another.
        add(car4, QStringLiteral("타이어 점검"), QStringLiteral("마일"), QStringLiteral("당일"), blank, QStringLiteral("0"),
            QStringLiteral("'30000'"), QStringLiteral("'0030000'"), 0);
        // ALARMFREE 1 marks this row as released; every other row passes 0.
        add(car2, QStringLiteral("타이어 점검"), QStringLiteral("마일"), QStringLiteral("당일"), blank, QStringLiteral("0"),
            QStringLiteral("'20000'"), QStringLiteral("'0020000'"), 1);
        // "일수": 90 days after a base 100 days ago, 7 days ahead -> due.
        add(car4, QStringLiteral("정기 점검(90일)"), QStringLiteral("일수"), QStringLiteral("이전"), day(-100), QStringLiteral("7"),
            QStringLiteral("'90'"), day(-17), 0);
        db.commit();
    } catch (const DbError &) {
        // The transaction is rolled back through rollbackAfterError and the same DbError is
        // rethrown, so create can show its message.
        rollbackAfterError(db);
        throw;
    }
    db.disconnect();
}

} // namespace dovra
