#include "rentals/ContractCard.h"
#include "board/RentalBoard.h"
#include "board/TFmBoard.h"
#include "rentals/TFmCarRentEdit.h"
#include "services/Settings.h"
#include "support/ScreenFixture.h"
#include "support/Xlsx.h"
#include "ui/Inputs.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace dovra;

namespace {
QDate d(const char *text)
{
    return QDate::fromString(QLatin1String(text), Qt::ISODate);
}
} // namespace

// Day spans over a period: contracts crossing either end are cut to it, two
// contracts on one day are a clash, a workshop stay without an exit day is
// its entry day alone, a finished contract and an overdue one are told apart.
TEST(RentalBoard, DaySpansClashesAndWorkshop)
{
    const QList<BoardVehicle> cars = {{QStringLiteral("A"), QStringLiteral("굴삭기"), {}, {}, true},
                                      {QStringLiteral("B"), QStringLiteral("지게차"), {}, {}, true},
                                      {QStringLiteral("C"), QStringLiteral("덤프"), {}, {}, false}};
    const QList<BoardBar> bars = {
        {1, QStringLiteral("A"), QStringLiteral("앞"), d("2026-11-20"), d("2026-12-03"), false, false}, // crosses the start
        {2, QStringLiteral("A"), QStringLiteral("뒤"), d("2026-12-29"), d("2027-01-10"), false, false}, // crosses the end
        {3, QStringLiteral("B"), QStringLiteral("하나"), d("2026-12-05"), d("2026-12-10"), true, false},
        {4, QStringLiteral("B"), QStringLiteral("둘"), d("2026-12-10"), d("2026-12-12"), false, false}, // clash on the 10th, overdue
        {5, QStringLiteral("X"), QStringLiteral("없는 차"), d("2026-12-01"), d("2026-12-31"), false, false},
        {6, QStringLiteral("A"), QStringLiteral("밖"), d("2026-10-01"), d("2026-10-31"), false, false},
    };
    const QList<WorkshopStay> shop = {{QStringLiteral("A"), d("2026-12-15"), QDate()},
                                      {QStringLiteral("B"), d("2026-12-20"), d("2026-12-22")}};
    const BoardData b = layOutBoard(d("2026-12-01"), d("2026-12-31"), d("2026-12-13"), cars, bars, shop);
    ASSERT_EQ(b.days(), 31);
    ASSERT_EQ(b.bars.size(), 4); // the other vehicle's and the one outside the period are not on the board
    auto state = [&](int v, int day) {
        const BoardCell &c = b.cells[v][day - 1];
        if (c.clash()) return QStringLiteral("clash");
        if (c.rented()) return b.bars[c.bar].client + (b.bars[c.bar].finished ? QStringLiteral("/done") : b.bars[c.bar].overdue ? QStringLiteral("/late") : QString());
        return c.workshop ? QStringLiteral("shop") : QString();
    };
    EXPECT_EQ(state(0, 1), QStringLiteral("앞/late"));
    EXPECT_EQ(state(0, 3), QStringLiteral("앞/late"));
    EXPECT_EQ(state(0, 4), QString());
    EXPECT_EQ(state(0, 15), QStringLiteral("shop"));
    EXPECT_EQ(state(0, 16), QString()); // no exit day: the entry day alone
    EXPECT_EQ(state(0, 31), QStringLiteral("뒤"));
    EXPECT_EQ(state(1, 9), QStringLiteral("하나/done"));
    EXPECT_EQ(state(1, 10), QStringLiteral("clash"));
    EXPECT_EQ(state(1, 12), QStringLiteral("둘/late"));
    EXPECT_EQ(state(1, 21), QStringLiteral("shop"));
    EXPECT_EQ(b.barsOn(1, 9).size(), 2); // both contracts of the 10th

    // Free: in use, and nothing on any day of the period.
    EXPECT_TRUE(freeVehicles(b).isEmpty()); // A and B are busy, C is not in use
    const BoardData week = layOutBoard(d("2026-12-04"), d("2026-12-04"), d("2026-12-13"), cars, bars, shop);
    QStringList free;
    for (const BoardVehicle &v : freeVehicles(week)) free << v.carNo;
    EXPECT_EQ(free, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    const BoardData shopDay = layOutBoard(d("2026-12-14"), d("2026-12-16"), d("2026-12-13"), cars, bars, shop);
    free.clear();
    for (const BoardVehicle &v : freeVehicles(shopDay)) free << v.carNo;
    EXPECT_EQ(free, QStringList({QStringLiteral("B")})); // A is in the workshop on the 15th
}

class Board : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        for (const char *sql : {"INSERT INTO CAR (CARNO, CARNAME, WORKSPOT, USERNO) VALUES ('서울1가1', '굴삭기', '서울', 'KIM')",
                                "INSERT INTO CAR (CARNO, CARNAME, WORKSPOT, USERNO) VALUES ('경기2나2', '지게차', '경기', 'LEE')",
                                "INSERT INTO CAR (CARNO, CARNAME, USERNO, CARSAYONG) VALUES ('부산3다3', '덤프', 'KIM', '미사용')",
                                "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, EXPCHK) "
                                "VALUES ('2026-12-01', '2026-12-05', '서울1가1', '굴삭기', 0, 500000, '한빛건설', 0)",
                                "INSERT INTO CARFIX (WORKDAY, CARNO, CARNAME, MILE, IBGODAY, CHULGODAY, FIXCOMPANY, FIXMONEY, FIX, BIGO, USERNO) "
                                "VALUES ('2026-12-08', '경기2나2', '지게차', 0, '2026-12-08', '2026-12-09', '', 0, '', '', 'LEE')"})
            db().execute(QString::fromUtf8(sql));
    }
};

// What the database holds, read for the board: the user's own vehicles only
// for a user who sees only their own, the filters, and the workshop only with
// vehicle management on.
TEST_F(Board, ReadFollowsGradesFiltersAndVehicleManagement)
{
    BoardFilter all;
    BoardData b = readBoard(db(), login, d("2026-12-01"), d("2026-12-31"), d("2026-12-13"), all, true);
    EXPECT_EQ(b.vehicles.size(), 3);
    EXPECT_EQ(b.bars.size(), 1);
    EXPECT_TRUE(b.cells[0][8].workshop); // 경기2나2 (sorted first) on the 9th
    b = readBoard(db(), login, d("2026-12-01"), d("2026-12-31"), d("2026-12-13"), all, false);
    EXPECT_FALSE(b.cells[0][8].workshop);

    BoardFilter inUse;
    inUse.inUseOnly = true;
    inUse.workSpot = QStringLiteral("서울");
    b = readBoard(db(), login, d("2026-12-01"), d("2026-12-31"), d("2026-12-13"), inUse, true);
    ASSERT_EQ(b.vehicles.size(), 1);
    EXPECT_EQ(b.vehicles[0].carNo, QStringLiteral("서울1가1"));

    LoginState lee = test::loginAs(QStringLiteral("C급 사용자"), QStringLiteral("LEE"));
    lee.SeeAllUsers = false;
    b = readBoard(db(), lee, d("2026-12-01"), d("2026-12-31"), d("2026-12-13"), all, true);
    ASSERT_EQ(b.vehicles.size(), 1);
    EXPECT_EQ(b.vehicles[0].carNo, QStringLiteral("경기2나2"));
}

// The window: a bar opens its contract, an empty span opens a new contract
// on it, a span over a busy day is refused, the free-vehicle search hands its
// choice on, and a save elsewhere is read again.
TEST_F(Board, WindowOpensContractsAndNewRentals)
{
    ASSERT_TRUE(Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES")));
    TFmBoard w(context());
    w.today = d("2026-12-13");
    w.setPeriod(d("2026-12-01"), d("2026-12-31"));
    ASSERT_TRUE(w.search());
    BoardModel *m = w.model();
    ASSERT_EQ(m->rowCount(), 2); // in-use vehicles only, at first
    EXPECT_EQ(m->columnCount(), 31);
    EXPECT_TRUE(m->data(m->index(1, 2), Qt::AccessibleTextRole).toString().contains(QStringLiteral("한빛건설 2026-12-01 ~ 2026-12-05")));

    QString opened;
    w.runCard = [&](TFmCarRentEdit &card) { opened = card.card()->seqNo; };
    QString newCar;
    QDate newFrom, newTo;
    w.newContract = [&](const BoardVehicle &v, const QDate &from, const QDate &to) {
        newCar = v.carNo;
        newFrom = from;
        newTo = to;
    };
    w.view()->setCurrentIndex(m->index(1, 3)); // 서울1가1, the 4th
    QTest::keyClick(w.view(), Qt::Key_Return);
    EXPECT_EQ(opened, text(QStringLiteral("SELECT SEQNO FROM CARRENT")));

    // Shift+Right twice from the 20th: a new contract 20th–22nd.
    w.view()->setCurrentIndex(m->index(1, 19));
    QTest::keyClick(w.view(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w.view(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w.view(), Qt::Key_Return);
    EXPECT_EQ(newCar, QStringLiteral("서울1가1"));
    EXPECT_EQ(newFrom, d("2026-12-20"));
    EXPECT_EQ(newTo, d("2026-12-22"));

    // Over the workshop day of 경기2나2: refused.
    newCar.clear();
    w.view()->setCurrentIndex(m->index(0, 6));
    QTest::keyClick(w.view(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w.view(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(w.view(), Qt::Key_Return);
    EXPECT_TRUE(newCar.isEmpty());
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("선택한 기간에 이미 임대 중이거나 정비 중인 날이 있습니다."));

    // 빈 차량 찾기 over the 3rd–9th: 서울1가1 is rented, 경기2나2 in the workshop; the 10th–11th frees both.
    w.runFreeCars = [&](TFmFreeCars &f) {
        f.DeFrom->setDateText(QStringLiteral("2026-12-03"));
        f.DeTo->setDateText(QStringLiteral("2026-12-09"));
        prompt.shown.clear();
        EXPECT_TRUE(f.search());
        EXPECT_EQ(f.rowCount(), 0);
        f.DeFrom->setDateText(QStringLiteral("2026-12-10"));
        f.DeTo->setDateText(QStringLiteral("2026-12-11"));
        EXPECT_TRUE(f.search());
        EXPECT_EQ(f.rowCount(), 2);
        f.chosen = {QStringLiteral("경기2나2"), QStringLiteral("지게차"), {}, {}, true};
    };
    w.findFreeVehicles();
    EXPECT_EQ(newCar, QStringLiteral("경기2나2"));
    EXPECT_EQ(newFrom, d("2026-12-10"));
    EXPECT_EQ(newTo, d("2026-12-11"));

    // A save elsewhere: read again a moment later.
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, EXPCHK) "
                                "VALUES ('2026-12-20', '2026-12-21', '경기2나2', '지게차', 0, 1, '다른 PC', 0)"));
    w.show();
    w.refreshSoon();
    EXPECT_TRUE(QTest::qWaitFor([&] { return m->board().bars.size() == 2; }, 3000));
}

// The board printed (bars with their clients, a page per 31 days across and
// 26 vehicles down, the company in the footer) and as a sheet (a column per
// day, the client in its rented cells).
TEST_F(Board, PrintAndSheetShowTheBoard)
{
    for (int i = 0; i < 30; ++i)
        db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES (?, '롤러', 'KIM')"), {QStringLiteral("대전%1").arg(i, 2, 10, QLatin1Char('0'))});
    db().execute(QStringLiteral("INSERT INTO CARUSER (SANGHO) VALUES ('도브라 렌탈')"));
    TFmBoard w(context());
    w.setPeriod(d("2026-11-20"), d("2026-12-31")); // 42 days: two pages across
    ASSERT_TRUE(w.search());
    ASSERT_EQ(w.model()->rowCount(), 32);
    ASSERT_TRUE(w.print());
    ASSERT_EQ(output.shown.size(), 1);
    const ReportDocument &doc = output.shown.first();
    EXPECT_EQ(doc.pageCount(), 4); // 2 across × 2 down
    QStringList texts;
    for (const ReportItem &i : doc.page(1).items) texts << i.text; // the first days, the last vehicles (서울1가1)
    EXPECT_TRUE(texts.contains(QStringLiteral("한빛건설")));
    EXPECT_TRUE(texts.contains(QStringLiteral("기간 : 2026-11-20 ~ 2026-12-20")));
    QStringList footer;
    for (const ReportItem &i : doc.page(3).items) footer << i.text;
    EXPECT_TRUE(footer.contains(QStringLiteral("도브라 렌탈")));

    QTemporaryDir dir;
    prompt.fileAnswers = {dir.filePath(QStringLiteral("board.xlsx"))};
    const QString path = w.exportSheet();
    ASSERT_FALSE(path.isEmpty());
    const auto sheet = test::readXlsx(path);
    // Row 1: title; row 3: titles; the vehicles from row 4 (경기2나2 first, then 대전00…, 서울1가1 last).
    EXPECT_EQ(sheet.cells.value(QStringLiteral("D3")), QStringLiteral("11-20(금)"));
    int seoulRow = 0;
    for (int r = 4; r < 40; ++r)
        if (sheet.cells.value(QStringLiteral("A%1").arg(r)) == QStringLiteral("서울1가1")) seoulRow = r;
    ASSERT_GT(seoulRow, 0);
    // 2026-12-01 is day 12 of the period: column O.
    EXPECT_EQ(sheet.cells.value(QStringLiteral("O%1").arg(seoulRow)), QStringLiteral("한빛건설"));
    EXPECT_EQ(sheet.cells.value(QStringLiteral("N%1").arg(seoulRow)), QString());
}

// A contract whose days cannot be read (not a day of the calendar, not of the
// stored form, or ending before it starts) puts its vehicle apart as "확인
// 필요": never offered as free, whatever the period.
TEST_F(Board, AVehicleWithUnreadableContractDaysIsNeverOfferedAsFree)
{
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, CARSAYONG) VALUES ('대전1', '롤러', '사용')"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, CARSAYONG) VALUES ('대전2', '롤러', '사용')"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, CARSAYONG) VALUES ('대전3', '롤러', '사용')"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, CARSAYONG) VALUES ('대전4', '롤러', '사용')"));
    const QString contract = QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES (?, ?, ?, 0, 1)");
    db().execute(contract, {QStringLiteral("2026-12-05"), QStringLiteral("2026-12-30"), QStringLiteral("대전1")}); // rented later: free
    db().execute(contract, {QStringLiteral("2026-12-05"), QStringLiteral("2026-02-30"), QStringLiteral("대전2")}); // ends on no day
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2026-12-09', '2026-12-01', '대전3', 0, 1)"));
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('26.3.1', '2025-3-10', '대전4', 0, 1)"));
    ScreenContext ctx = context();
    TFmFreeCars f(ctx, d("2026-12-01"), d("2026-12-03"));
    f.EdText->setText(QStringLiteral("대전"));
    ASSERT_TRUE(f.search());
    EXPECT_EQ(f.rowCount(), 1); // 대전1 alone: free on the 1st–3rd
    auto *apart = f.findChild<QLabel *>(QStringLiteral("LbDoubtful"));
    ASSERT_TRUE(apart);
    EXPECT_FALSE(apart->isHidden());
    for (const char *car : {"대전2", "대전3", "대전4"}) EXPECT_TRUE(apart->text().contains(QString::fromUtf8(car))) << car;
    EXPECT_FALSE(apart->text().contains(QStringLiteral("대전1")));
}

// Today's day name is bold on today's colour, never underlined (the line ran
// through "일"); a booked cell on today still carries today's mark.
TEST(RentalBoard, TodayIsMarkedWithoutCrossingTheDayNameAndUnderBars)
{
    BoardModel model;
    const QList<BoardVehicle> cars = {{QStringLiteral("A"), QStringLiteral("굴삭기"), {}, {}, true}};
    const QList<BoardBar> bars = {{1, QStringLiteral("A"), QStringLiteral("한빛"), d("2026-12-10"), d("2026-12-20"), false, false}};
    model.setBoard(layOutBoard(d("2026-12-01"), d("2026-12-31"), d("2026-12-13"), cars, bars, {}), d("2026-12-13"));
    const QFont font = model.headerData(12, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.underline());
    EXPECT_TRUE(model.headerData(12, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.headerData(11, Qt::Horizontal, Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.data(model.index(0, 12), BoardModel::TodayRole).toBool()); // under the bar
    EXPECT_FALSE(model.data(model.index(0, 11), BoardModel::TodayRole).toBool());
}
