// The data set: 2 000 vehicles, 20 000 clients, 100 000 contracts and six years of running costs.
#include "Bench.h"

#include <random>

namespace bench {

// Creates the installation in the folder, then fills vehicles, clients and contracts in one
// transaction and the running costs in a second one. It returns 1 only when the installation
// cannot be created; the inserts' results are not checked.
int generate(const QString &folder)
{
    QString message;
    // Any result other than Created stops here, with the message Installation::create filled in,
    // before any row is written.
    if (Installation::create(folder, false, &message) != Installation::Result::Created) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return 1;
    }
    // TDM gets the folder with exactly one trailing slash, which is added only when it is missing.
    TDM dm(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    DbConnection &db = dm.AdoConnR;
    // std::mt19937 is fully specified by the standard, and pick uses only a modulo on it, so a
    // fixed seed gives the same data set on every run.
    std::mt19937 rng(20261213);
    // Returns 0..n-1, so n must be above zero. For example, pick(8) indexes the eight-entry lists
    // below.
    auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
    const QStringList regions = {QStringLiteral("서울"), QStringLiteral("경기"), QStringLiteral("인천"), QStringLiteral("부산"),
                                 QStringLiteral("대구"), QStringLiteral("광주"), QStringLiteral("대전"), QStringLiteral("울산")};
    const QStringList letters = {QStringLiteral("가"), QStringLiteral("나"), QStringLiteral("다"), QStringLiteral("라"),
                                 QStringLiteral("마"), QStringLiteral("바"), QStringLiteral("사"), QStringLiteral("아")};
    const QStringList kinds = {QStringLiteral("굴삭기 02W"), QStringLiteral("굴삭기 06W"), QStringLiteral("지게차 3톤"),
                               QStringLiteral("덤프트럭 25톤"), QStringLiteral("크레인 25톤"), QStringLiteral("카고트럭 5톤"),
                               QStringLiteral("롤러 10톤"), QStringLiteral("승합차 12인승")};
    const QStringList surnames = {QStringLiteral("김"), QStringLiteral("이"), QStringLiteral("박"), QStringLiteral("최"),
                                  QStringLiteral("정"), QStringLiteral("강"), QStringLiteral("조"), QStringLiteral("윤")};
    const QStringList given = {QStringLiteral("민수"), QStringLiteral("영희"), QStringLiteral("철수"), QStringLiteral("지훈"),
                               QStringLiteral("서연"), QStringLiteral("현우"), QStringLiteral("수빈"), QStringLiteral("도윤")};
    // One firm name holds an apostrophe. Statements that write such values in as text must double
    // it, as withValues in the start-page work does.
    const QStringList firms = {QStringLiteral("한빛건설"), QStringLiteral("대성중기"), QStringLiteral("해운대중기"), QStringLiteral("O'Neil 건설"),
                               QStringLiteral("푸른산업"), QStringLiteral("동방개발"), QStringLiteral("신화토건"), QStringLiteral("미래종합건설")};
    // The null QString in last place means that about one contract in six gets no note.
    const QStringList notes = {QStringLiteral("월 임대"), QStringLiteral("2주 임대"), QStringLiteral("현장 임대"), QStringLiteral("기사 포함"),
                               QStringLiteral("연장 계약"), QString()};

    QElapsedTimer t;
    t.start();
    db.startTransaction();
    QStringList cars, carNames;
    for (int i = 0; i < 2000; ++i) {
        // The number is built from the region (i % 8), two digits 10..99 (i / 64 % 90), a letter
        // (i / 8 % 8) and 1000+i. For i=70 that is regions[6], 11, 가, 1070. The 1000+i suffix
        // alone keeps all 2 000 numbers distinct.
        const QString no = QStringLiteral("%1%2%3%4").arg(regions[i % 8]).arg(10 + i / 64 % 90).arg(letters[i / 8 % 8]).arg(1000 + i, 4, 10, QLatin1Char('0'));
        const QString name = kinds[pick(8)];
        cars << no;
        carNames << name;
        db.execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, SANGHO, BOSS, TEL, CARSAYONG, WORKSPOT, MANAGEBI, USERNO) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'DOVRA')"),
                   {no, name, firms[pick(8)], surnames[pick(8)] + given[pick(8)], QStringLiteral("02-%1-%2").arg(100 + pick(900)).arg(1000 + pick(9000)),
                    pick(10) ? QStringLiteral("사용") : QStringLiteral("미사용"), regions[pick(8)] + QStringLiteral(" 현장"),
                    QVariant::fromValue(Money::fromWon(10000 * pick(50)))});
    }
    QStringList clients;
    for (int i = 0; i < 20000; ++i) {
        // Firm i % 8 with number i / 8 + 1 gives 2 500 names per firm and 20 000 distinct names.
        // They are kept so that contracts can name their client.
        const QString name = QStringLiteral("%1 %2호").arg(firms[i % 8]).arg(i / 8 + 1);
        clients << name;
        // The day moves on every 12 clients, and CUSTNO adds a five-digit sequence 1..12. For i=25
        // the day is 2021-01-03 (25/12=2) and the number is 2021-01-03-00002.
        const QDate day = QDate(2021, 1, 1).addDays(i / 12);
        db.execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO, TEL, FAX, NAME, UPTE, JONGMOK, ADDR, MANAGER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {name, QStringLiteral("%1-%2").arg(day.toString(QStringLiteral("yyyy-MM-dd"))).arg(i % 12 + 1, 5, 10, QLatin1Char('0')),
                    QStringLiteral("031-%1-%2").arg(100 + pick(900)).arg(1000 + pick(9000)), QStringLiteral("031-555-0000"),
                    surnames[pick(8)] + given[pick(8)], QStringLiteral("건설"), QStringLiteral("중기 임대"),
                    regions[pick(8)] + QStringLiteral("시 중앙로 %1번길 %2").arg(1 + pick(200)).arg(1 + pick(50)), surnames[pick(8)] + given[pick(8)]});
    }
    // Each contract takes a random vehicle, a start within six years of 2021-01-01 and an end 1 to
    // 90 days later. EXPCHK is 1 only when that end falls before 2026-06-01.
    for (int i = 0; i < 100000; ++i) {
        const int car = pick(2000);
        const QDate start = QDate(2021, 1, 1).addDays(pick(6 * 365));
        const QDate end = start.addDays(1 + pick(90));
        db.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, BIGO, ENTERNAME, EXPCHK) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {start.toString(QStringLiteral("yyyy-MM-dd")), end.toString(QStringLiteral("yyyy-MM-dd")), cars[car], carNames[car],
                    QVariant::fromValue(Money::fromWon(100000 * pick(30))), QVariant::fromValue(Money::fromWon(50000 * (1 + pick(200)))),
                    notes[pick(notes.size())], clients[pick(20000)], end < QDate(2026, 6, 1) ? 1 : 0});
    }
    db.commit();
    // Running costs over six years: 200 000 refuellings, 50 000 repairs and
    // 50 000 expenses, each vehicle's odometer rising; one busy day
    // (kBusyDay) with a refuelling of almost every vehicle.
    db.startTransaction();
    // Each vehicle's starting reading is drawn from 10 000..59 999.
    QList<qlonglong> odometer(2000, 0);
    for (int c = 0; c < 2000; ++c) odometer[c] = 10000 + pick(50000);
    const QDate first(2021, 1, 1);
    const int span = 6 * 365;
    QList<QPair<int, int>> fuelDays; // (day, vehicle), in day order for rising readings
    fuelDays.reserve(200000);
    for (int i = 0; i < 200000; ++i) fuelDays.append({pick(span), pick(2000)});
    // Pairs sort by day, then by vehicle, so the loop below meets each vehicle's refuellings in
    // date order and its readings rise with the date.
    std::sort(fuelDays.begin(), fuelDays.end());
    for (const auto &[d, c] : fuelDays) {
        // Each refuelling adds 50..449 to the vehicle's reading.
        odometer[c] += 50 + pick(400);
        const int liters = 20 + pick(180);
        db.execute(QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                  "VALUES (?, ?, ?, '경유', 1650, ?, ?, '한빛주유소', ?, 'DOVRA')"),
                   {first.addDays(d).toString(QStringLiteral("yyyy-MM-dd")), cars[c], carNames[c], QVariant::fromValue(Money::fromWon(1650LL * liters)),
                    QVariant::fromValue(Money::fromWon(liters)), QVariant::fromValue(Money::fromWon(pick(10) ? odometer[c] : 0))});
    }
    // Each vehicle is skipped on kBusyDay with a chance of 1 in 20, which leaves about 1 900
    // refuellings that day. Each one reads 100 above that vehicle's last drawn reading.
    for (int c = 0; c < 2000; ++c) {
        if (pick(20) == 0) continue;
        odometer[c] += 100;
        db.execute(QStringLiteral("INSERT INTO CAROIL (WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                  "VALUES (?, ?, ?, '경유', 1650, 165000, 100, '한빛주유소', ?, 'DOVRA')"),
                   {QString::fromLatin1(kBusyDay), cars[c], carNames[c], QVariant::fromValue(Money::fromWon(odometer[c]))});
    }
    // Each pass adds one repair and one expense, on separately picked vehicles and days. A
    // repair's WORKDAY and IBGODAY are the same day.
    for (int i = 0; i < 50000; ++i) {
        const int c = pick(2000);
        const QString day = first.addDays(pick(span)).toString(QStringLiteral("yyyy-MM-dd"));
        db.execute(QStringLiteral("INSERT INTO CARFIX (WORKDAY, CARNO, CARNAME, MILE, IBGODAY, CHULGODAY, FIXCOMPANY, FIXMONEY, FIX, BIGO, USERNO) "
                                  "VALUES (?, ?, ?, 0, ?, '', '대성정비', ?, '엔진오일 교환', '', 'DOVRA')"),
                   {day, cars[c], carNames[c], day, QVariant::fromValue(Money::fromWon(10000 * (1 + pick(100))))});
        const int e = pick(2000);
        db.execute(QStringLiteral("INSERT INTO CARFEE (WORKDAY, CARNO, CARNAME, FEELIST, FEE, FEECONTENT, FEEMEMO, USERNO) "
                                  "VALUES (?, ?, ?, '통행료', ?, '고속도로', '', 'DOVRA')"),
                   {first.addDays(pick(span)).toString(QStringLiteral("yyyy-MM-dd")), cars[e], carNames[e],
                    QVariant::fromValue(Money::fromWon(1000 * (1 + pick(100))))});
    }
    db.commit();
    db.disconnect();
    // Opening the file for writing creates the empty bench-costs file. It is reached only after
    // the second commit and the disconnect.
    QFile marker(folder + QStringLiteral("/bench-costs"));
    marker.open(QIODevice::WriteOnly);
    // t.elapsed() is in milliseconds, so dividing by 1000 gives seconds.
    std::printf("generated 2000 vehicles, 20000 clients, 100000 contracts, 200000 refuellings, 50000 repairs, 50000 expenses in %.1f s\n",
                t.elapsed() / 1000.0);
    return 0;
}

} // namespace bench
