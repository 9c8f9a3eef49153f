/*
 * Exercises the rental screens against a test database: the entry card with its checks, overlap
 * questions and vehicle picker; the status list with its filters, sums, batch loading and prints;
 * and the expiry list. Contracts are inserted straight into CARRENT by the fixture or by a second
 * data module standing for another seat. tablesChanged, or the database's own event listener, then
 * tells a screen to read again. Prompts and printed documents are collected by the fixture, so
 * each test asserts on the exact messages in order and on the documents produced. Some tests
 * replace runCard or the prompt to act while a screen waits.
 */
#include "data/DbEvents.h"
#include "data/Schema.h"
#include "rentals/ContractCard.h"
#include "rentals/TFmCarRent.h"
#include "rentals/TFmCarRentEdit.h"
#include "rentals/TFmExpirRent.h"
#include "rentals/TfmTotalRent.h"
#include "rentals/VehiclePicker.h"
#include "support/ScreenFixture.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/ListFiller.h"
#include "ui/RowsModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace dovra;

// Seeds two vehicles owned by the users KIM and LEE, for the C-grade filters, and two clients, one
// with an apostrophe in its name.
class Rentals : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        // BUSINESS keeps the client name in its CARNO column; the doubled apostrophe inside the
        // SQL literal stores one apostrophe.
        for (const char *sql : {"INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('서울1가1', '굴삭기', 'KIM')",
                                "INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('경기2나2', '지게차', 'LEE')",
                                "INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('한빛건설', '2024-01-01-00001')",
                                "INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('O''Neil 건설', '2024-01-01-00002')"})
            db().execute(QString::fromUtf8(sql));
    }
    // Builds the insert as text, doubling quotes only in the client name, so the other values must
    // not contain apostrophes. done goes into EXPCHK, the flag the lists show as completed.
    void contract(const QString &car, const QString &start, const QString &end, int deposit, int pay, const QString &client,
                  int done = 0)
    {
        // .arg(start, end, car) fills %1 to %3 in one pass; each later arg then fills the next
        // lowest placeholder left.
        db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, EXPCHK) "
                                    "VALUES ('%1','%2','%3','차',%4,%5,'%6',%7)")
                         .arg(start, end, car)
                         .arg(deposit)
                         .arg(pay)
                         .arg(QString(client).replace(QLatin1Char('\''), QLatin1String("''")))
                         .arg(done));
    }
    static QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    // Fills the card's period and client and always sets the amount to 1,500,000, so stored rows
    // can be checked for that value.
    void fill(TFmCarRent &w, const QString &start, const QString &end, const QString &client = QString())
    {
        ContractCard *c = w.card();
        c->DeStartDay->setDateText(start);
        c->DeEndDay->setDateText(end);
        c->EdEnterName->setText(client);
        c->cePayKeum->setText(QStringLiteral("1,500,000"));
    }
};

TEST_F(Rentals, EntryChecksAndSaves)
{
    TFmCarRent w(context());
    // No vehicle is loaded yet, so saving must ask for the search first.
    fill(w, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    w.save(false);
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("먼저 검색 버튼을 눌러 차량번호를 불러오기를 하세요."));

    edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    edit(&w, "edCarName")->setText(QStringLiteral("굴삭기"));
    // The search loads the vehicle the later saves need.
    w.search();
    prompt.shown.clear();
    // Each row breaks one rule and expects exactly its own message: a two-digit year, an
    // unfinished end date, a start after the end, or a client not in BUSINESS.
    const struct { const char *start, *end, *client, *message; } refused[] = {
        {"24-03-01", "2024-03-31", "", "임대시작일을 바르게 입력하세요"},
        {"2024-03-01", "2024-03-  ", "", "임대종료일을 바르게 입력하세요"},
        {"2024-04-01", "2024-03-31", "", "임대 시작일이 임대 종료일 보다 날짜가 큽니다."},
        {"2024-03-01", "2024-03-31", "없는거래처", "등록되지 않은 거래처입니다. 거래처등록에서 등록하여 사용하세요"},
    };
    for (const auto &r : refused) {
        prompt.shown.clear();
        fill(w, QString::fromUtf8(r.start), QString::fromUtf8(r.end), QString::fromUtf8(r.client));
        w.save(false);
        EXPECT_EQ(prompt.texts(), QStringList(QString::fromUtf8(r.message))) << r.message;
    }
    // None of the refused saves wrote a row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT")), 0);

    // An empty client is fine; start = end is a one-day rental; a quote in the client name is fine.
    prompt.shown.clear();
    fill(w, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    w.save(false);
    // Start equals end, and the client name holds an apostrophe.
    fill(w, QStringLiteral("2024-04-01"), QStringLiteral("2024-04-01"), QStringLiteral("O'Neil 건설"));
    // The checkbox is stored as EXPCHK 1.
    w.card()->cbInsuChk->setChecked(true);
    w.save(false);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT ENTERNAME FROM CARRENT WHERE ENDDAY = '2024-03-31'")), QString());
    EXPECT_EQ(text(QStringLiteral("SELECT EXPCHK FROM CARRENT WHERE ENDDAY = '2024-04-01'")), QStringLiteral("1"));
    // The typed 1,500,000 is stored without separators.
    EXPECT_EQ(text(QStringLiteral("SELECT PAYKEUM FROM CARRENT WHERE ENDDAY = '2024-04-01'")), QStringLiteral("1500000"));
    // The vehicle name comes from the search.
    EXPECT_EQ(text(QStringLiteral("SELECT CARNAME FROM CARRENT WHERE ENDDAY = '2024-04-01'")), QStringLiteral("굴삭기"));
    EXPECT_EQ(w.rowCount(), 2);
    // After a new save the card holds the new row's SEQNO.
    EXPECT_EQ(w.card()->seqNo, text(QStringLiteral("SELECT SEQNO FROM CARRENT WHERE ENDDAY = '2024-04-01'")));

    // The same end date again is refused; modifying a contract keeping its end is accepted.
    fill(w, QStringLiteral("2024-03-05"), QStringLiteral("2024-03-31"));
    // The vehicle already has a contract ending on the 31st, so another one ending that day is
    // refused.
    w.save(false);
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("동일한 임대종료일이 존재합니다."));
    prompt.shown.clear();
    // With the card cleared there is no contract to modify.
    w.clearCard();
    w.save(true);
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요."));
    prompt.shown.clear();
    // The row is found by its end date rather than by an assumed position.
    const int row = w.findChild<DataGrid *>(QStringLiteral("GridCarFix"))->rowsModel()->find(QStringLiteral("ENDDAY"), QStringLiteral("2024-03-31"));
    w.selectRow(row);
    w.card()->edBiGo->setText(QStringLiteral("연장 없음"));
    // The contract keeps its own end date, and this modify is not refused as a duplicate.
    w.save(true);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT BIGO FROM CARRENT WHERE ENDDAY = '2024-03-31'")), QStringLiteral("연장 없음"));

    // Another vehicle typed than the one listed.
    edit(&w, "EdCarNo")->setText(QStringLiteral("경기2나2"));
    // The number in the field no longer matches the searched vehicle, so the vehicle must be
    // loaded again.
    w.save(false);
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("차량번호를 다시 불러와 주세요."));

    // Delete asks, then removes the row and loads the next.
    edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    prompt.shown.clear();
    // The scripted prompt answers the delete question with yes.
    prompt.answers = {true};
    w.selectRow(0);
    w.deleteContract();
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("지금 선택한 자료를 삭제하시겠습니까?"));
    // Of the two saved contracts one remains.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT")), 1);
}

// A contract deleted by another seat after it was loaded: its modify is
// reported and the list shows the vehicle's contracts as they are now.
TEST_F(Rentals, ModifyOfAContractDeletedElsewhereIsReported)
{
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 0, 100, QStringLiteral("한빛건설"));
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30"), 0, 200, QStringLiteral("한빛건설"));
    TFmCarRent w(context());
    edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    w.search();
    // Both contracts of the vehicle are listed.
    ASSERT_EQ(w.rowCount(), 2);
    w.selectRow(0);
    // Deletes the loaded row behind the screen's back, as another seat would.
    db().execute(QStringLiteral("DELETE FROM CARRENT WHERE SEQNO = ") + w.card()->seqNo);
    w.card()->edBiGo->setText(QStringLiteral("연장"));
    prompt.shown.clear();
    w.save(true);
    // One message saying the row was deleted or changed and that the screen will show the latest
    // data.
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 수정할 수 없습니다.\n\n"
                                                         "화면을 최근 자료로 갱신 하겠습니다.")));
    // The modify wrote nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT WHERE BIGO = '연장'")), 0);
    EXPECT_EQ(w.rowCount(), 1);
    // The list was read again and the card dropped the vanished contract.
    EXPECT_TRUE(w.card()->seqNo.isEmpty());
}

TEST_F(Rentals, RowLimitsAndThePickersFilters)
{
    // 60 contracts whose end dates are one day apart, from the first of January to the 29th of
    // February of a leap year.
    for (int i = 0; i < 60; ++i)
        contract(QStringLiteral("서울1가1"), QStringLiteral("2020-01-01"), QDate(2020, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd")), 0, 1, QString());
    TFmCarRent w(context());
    edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    w.search();
    // By default the list stops at 50 rows.
    EXPECT_EQ(w.rowCount(), 50);
    auto *list = w.findChild<DataGrid *>(QStringLiteral("GridCarFix"))->rowsModel();
    EXPECT_EQ(list->text(0, QStringLiteral("ENDDAY")), QStringLiteral("2020-02-29")); // the latest end first
    // Newest first, the 50th row is 49 days before the 29th of February: the 11th of January.
    EXPECT_EQ(list->text(49, QStringLiteral("ENDDAY")), QStringLiteral("2020-01-11"));
    // The third choice lists every contract, and changing it reads the list again.
    w.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(2);
    EXPECT_EQ(w.rowCount(), 60);

    // The vehicle picker: by number or name; a C-grade user sees only their vehicles.
    edit(&w, "EdCarNo")->setText(QStringLiteral("가"));
    // Only 서울1가1 has 가 in its number, so one row.
    ASSERT_TRUE(w.vehiclePicker()->open(edit(&w, "EdCarNo"), true));
    EXPECT_EQ(w.vehiclePicker()->rows().size(), 1);
    edit(&w, "edCarName")->setText(QStringLiteral("차"));
    // By name, 차 matches 지게차 and not 굴삭기.
    w.vehiclePicker()->open(edit(&w, "edCarName"), false);
    EXPECT_EQ(w.vehiclePicker()->rows().text(0, QStringLiteral("CARNO")), QStringLiteral("경기2나2"));
    // Logs in as the C-grade user KIM; screens made after this use that login.
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("KIM"));
    TFmCarRent own(context());
    // Even with no filter, the picker lists only the vehicles whose USERNO is KIM.
    edit(&own, "EdCarNo")->setText(QString());
    own.vehiclePicker()->open(edit(&own, "EdCarNo"), true);
    ASSERT_EQ(own.vehiclePicker()->rows().size(), 1);
    EXPECT_EQ(own.vehiclePicker()->rows().text(0, QStringLiteral("CARNO")), QStringLiteral("서울1가1"));
    // Choosing takes the vehicle and runs the search.
    own.vehiclePicker()->chooseCurrent();
    EXPECT_EQ(edit(&own, "EdCarNo")->text(), QStringLiteral("서울1가1"));
    // searched() reports that choosing also ran the search.
    EXPECT_TRUE(own.searched());
}

TEST_F(Rentals, StatusListFiltersSumsAndTheCard)
{
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-10"), 100000, 1500000, QStringLiteral("한빛건설"));
    // Marked done.
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-11"), QStringLiteral("2024-03-25"), 0, 700000, QStringLiteral("O'Neil 건설"), 1);
    contract(QStringLiteral("경기2나2"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-20"), 50000, 900000, QStringLiteral("한빛건설"));
    // April, outside the March period.
    contract(QStringLiteral("경기2나2"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-30"), 0, 1, QStringLiteral("한빛건설"));
    TfmTotalRent w(context());
    auto *start = w.findChild<DateEdit *>(QStringLiteral("deStartDay"));
    auto *end = w.findChild<DateEdit *>(QStringLiteral("DeEndDay"));
    start->setDateText(QStringLiteral("2024-03-01"));
    end->setDateText(QStringLiteral("2024-03-31"));
    // search() returns true when the period is accepted.
    ASSERT_TRUE(w.search());
    EXPECT_EQ(w.rowCount(), 3);
    // 100,000 + 0 + 50,000 in deposits and 1,500,000 + 700,000 + 900,000 in pay for the three
    // March rows.
    EXPECT_EQ(w.sumDeposit(), QStringLiteral("150,000"));
    EXPECT_EQ(w.sumPay(), QStringLiteral("3,100,000"));
    edit(&w, "EdEnterName")->setText(QStringLiteral("한빛건설"));
    w.search();
    // The two March contracts of that client.
    EXPECT_EQ(w.rowCount(), 2);
    edit(&w, "EdCarNo")->setText(QStringLiteral("경기2나2"));
    w.search();
    // The client and vehicle filters combine.
    EXPECT_EQ(w.rowCount(), 1);
    // Empties the filters, so the next search lists all three again.
    w.clearFilters();

    // A completed contract is listed and highlighted.
    w.search();
    auto *grid = w.findChild<DataGrid *>(QStringLiteral("GridJaeKo"));
    const int done = grid->rowsModel()->find(QStringLiteral("ENDDAY"), QStringLiteral("2024-03-25"));
    ASSERT_GE(done, 0);
    // The completed row has a background in column 0 and red text in column 1.
    EXPECT_TRUE(grid->rowsModel()->data(grid->rowsModel()->index(done, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid->rowsModel()->data(grid->rowsModel()->index(done, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // A row that is not completed has no background.
    EXPECT_FALSE(grid->rowsModel()->data(grid->rowsModel()->index(done == 0 ? 1 : 0, 0), Qt::BackgroundRole).isValid());

    // Date checks.
    prompt.shown.clear();
    end->setDateText(QStringLiteral("2024-02-30"));
    // The 30th of February is no date, so the search is refused.
    EXPECT_FALSE(w.search());
    start->setDateText(QStringLiteral("2024-03-31"));
    end->setDateText(QStringLiteral("2024-03-01"));
    // A start after the end is refused with its own message.
    EXPECT_FALSE(w.search());
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("임대종료일을 바르게 입력하세요"), QStringLiteral("앞의 날짜가 뒤의 날짜보다 큽니다.")}));

    // The card: a contract deleted on another seat is refused and nothing is written.
    start->setDateText(QStringLiteral("2024-03-01"));
    end->setDateText(QStringLiteral("2024-03-31"));
    w.search();
    // The SEQNO of the row the card will edit.
    const QString seq = grid->rowsModel()->text(0, QStringLiteral("SEQNO"));
    prompt.shown.clear();
    // Stands in for the modal card. The number field is locked and the first save succeeds; the
    // row is then deleted as if elsewhere, and the second save is refused.
    w.runCard = [&](TFmCarRentEdit &card) {
        EXPECT_FALSE(card.findChild<QLineEdit *>(QStringLiteral("EdCarNo"))->isEnabled());
        card.card()->edBiGo->setText(QStringLiteral("수정됨"));
        EXPECT_TRUE(card.saveChanges());
        db().execute(QStringLiteral("DELETE FROM CARRENT WHERE SEQNO = ") + seq);
        card.card()->edBiGo->setText(QStringLiteral("다시 수정"));
        EXPECT_FALSE(card.saveChanges());
    };
    w.editRow(0);
    // The first save's confirmation, then the refusal.
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("수정하였습니다."),
                                           QStringLiteral("불러온자료가 다른 사용자에 의해 삭제되었거나 찾을 수 없습니다. 다시 자료를 불러오세요.")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT WHERE BIGO = '다시 수정'")), 0);
    // On return the list is read again, so only the two remaining March contracts show.
    EXPECT_EQ(w.rowCount(), 2);
}

TEST_F(Rentals, ExpiryListsTheLatestContractInThePeriod)
{
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-10"), 0, 1, QStringLiteral("한빛건설"));
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-11"), QStringLiteral("2024-03-25"), 0, 2, QStringLiteral("한빛건설"), 1);
    contract(QStringLiteral("경기2나2"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-15"), 0, 3, QString());
    TFmExpirRent w(context());
    // setPeriod fills both dates of the expiry list.
    w.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    ASSERT_TRUE(w.search());
    QStringList ends;
    for (int r = 0; r < w.rowCount(); ++r) ends << w.model()->text(r, QStringLiteral("CARNO")) + QLatin1Char('/') + w.model()->text(r, QStringLiteral("ENDDAY"));
    // Per vehicle, the contract ending last in the period is listed, the completed one ending on
    // the 25th included.
    EXPECT_EQ(ends, QStringList({QStringLiteral("경기2나2/2024-03-15"), QStringLiteral("서울1가1/2024-03-25")}));
    w.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-20"));
    w.search();
    // With the period ending on the 20th, the contract ending on the 25th drops out and the one
    // ending on the 10th becomes that vehicle's latest.
    EXPECT_EQ(w.model()->text(w.model()->find(QStringLiteral("CARNO"), QStringLiteral("서울1가1")), QStringLiteral("ENDDAY")),
              QStringLiteral("2024-03-10"));

    // A C-grade user's search works and lists only their vehicles' contracts.
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("LEE"));
    TFmExpirRent own(context());
    own.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    ASSERT_TRUE(own.search());
    ASSERT_EQ(own.rowCount(), 1);
    // LEE owns only 경기2나2.
    EXPECT_EQ(own.model()->text(0, QStringLiteral("CARNO")), QStringLiteral("경기2나2"));

    // Refusals and nothing found.
    prompt.shown.clear();
    own.setPeriod(QString(), QStringLiteral("2024-03-31"));
    // An empty start is refused.
    EXPECT_FALSE(own.search());
    own.setPeriod(QStringLiteral("2024-03-0"), QStringLiteral("2024-03-31"));
    // An incomplete start is refused, with a message that differs only by its exclamation mark.
    EXPECT_FALSE(own.search());
    own.setPeriod(QStringLiteral("2030-01-01"), QStringLiteral("2030-01-31"));
    // A period without contracts is not refused: search returns true and reports that nothing was
    // found.
    EXPECT_TRUE(own.search());
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("날자를 바르게 입력하세요"), QStringLiteral("날자를 바르게 입력하세요!"),
                                           QStringLiteral("찾는 자료가 없습니다.")}));
}

// A contract saved or deleted elsewhere: the searched period is read again
// in place with the current contract kept, and nothing is told, even when
// the period is left empty; the period typed since is not taken.
TEST_F(Rentals, ExpiryListFollowsSavesElsewhere)
{
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-25"), 0, 1, QString());
    contract(QStringLiteral("경기2나2"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-20"), 0, 2, QString());
    TFmExpirRent w(context());
    w.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    ASSERT_TRUE(w.search());
    // The expiry list's grid.
    auto *grid = w.findChild<DataGrid *>(QStringLiteral("DgSafe"));
    // The second row becomes current, so keeping it can be checked after a reload.
    grid->setCurrentRowIndex(1);
    const QString seq = w.model()->text(1, QStringLiteral("SEQNO"));
    // Typed but not searched; the reload must use the period searched before.
    w.setPeriod(QStringLiteral("2030-01-01"), QStringLiteral("2030-01-31"));
    prompt.shown.clear();
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('인천3다3', '덤프', 'KIM')"));
    contract(QStringLiteral("인천3다3"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-05"), 0, 3, QString());
    // A change to an unrelated table does not read the list again.
    w.tablesChanged({QStringLiteral("CAROIL")});
    EXPECT_EQ(w.rowCount(), 2);
    w.tablesChanged({QStringLiteral("CARRENT")});
    // Reading CARRENT again brings in the new vehicle's contract.
    ASSERT_EQ(w.rowCount(), 3);
    // The current row is found again by its SEQNO.
    EXPECT_EQ(w.model()->text(grid->currentRowIndex(), QStringLiteral("SEQNO")), seq);
    EXPECT_FALSE(w.noticeShown());
    db().execute(QStringLiteral("DELETE FROM CARRENT"));
    w.tablesChanged({QStringLiteral("CARRENT")});
    // With every contract gone the list empties.
    EXPECT_EQ(w.rowCount(), 0);
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Rentals, PrintsAndDefaultPeriods)
{
    // 39 contracts alternating between the vehicles, ending one day apart from the first of March,
    // each with a 1,000 deposit and 2,000 pay.
    for (int i = 0; i < 39; ++i)
        contract(i % 2 ? QStringLiteral("서울1가1") : QStringLiteral("경기2나2"), QStringLiteral("2024-03-01"),
                 QDate(2024, 3, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd")), 1000, 2000, QStringLiteral("한빛건설"));
    TfmTotalRent w(context());
    w.print();
    // Printing before any search is refused.
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요")));
    w.findChild<DateEdit *>(QStringLiteral("deStartDay"))->setDateText(QStringLiteral("2024-03-01"));
    w.findChild<DateEdit *>(QStringLiteral("DeEndDay"))->setDateText(QStringLiteral("2024-04-30"));
    w.search();
    w.print();
    ASSERT_EQ(output.shown.size(), 1);
    const ReportDocument &doc = output.shown[0];
    EXPECT_EQ(doc.title, QStringLiteral("임대 현황"));
    // The 39 rows take two pages, the second holding one data line.
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.pages[1].dataLines(), 1);
    EXPECT_EQ(doc.pages[1].detailLines(), 38);
    QStringList captions;
    for (const ReportItem &i : doc.pages[0].itemsWithRole(ReportItem::Role::Caption)) captions << i.text;
    // The column captions of the first page, in order.
    EXPECT_EQ(captions, QStringList({QStringLiteral("차량번호"), QStringLiteral("임대시작일"), QStringLiteral("임대종료일"), QStringLiteral("보증금"),
                                     QStringLiteral("금 액"), QStringLiteral("비   고"), QStringLiteral("거래처")}));

    TFmExpirRent expiry(context());
    // The expiry list's print also refuses when called directly before a search.
    expiry.print(); // disabled button, but the refusal holds too
    expiry.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-04-30"));
    expiry.search();
    expiry.print();
    ASSERT_EQ(output.shown.size(), 2);
    EXPECT_EQ(output.shown[1].title, QStringLiteral("임대 만료 목록"));
    // The document title and the printed heading differ.
    EXPECT_EQ(output.shown[1].pages[0].itemsWithRole(ReportItem::Role::Title).value(0).text, QStringLiteral("임대 만료 리스트"));

    // Returns the first and last day of the date's month: 29 in a leap-year February, 28
    // otherwise, 30 for April and 31 for December.
    EXPECT_EQ(monthPeriod(QDate(2024, 2, 10)), qMakePair(QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29")));
    EXPECT_EQ(monthPeriod(QDate(2023, 2, 10)), qMakePair(QStringLiteral("2023-02-01"), QStringLiteral("2023-02-28")));
    EXPECT_EQ(monthPeriod(QDate(2024, 4, 30)).second, QStringLiteral("2024-04-30"));
    EXPECT_EQ(monthPeriod(QDate(2024, 12, 1)).second, QStringLiteral("2024-12-31"));
}

TEST_F(Rentals, KeyboardFlowFromVehicleToSavedContract)
{
    TFmCarRent w(context());
    // The window must be shown and active for focus and key clicks to reach it.
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *car = edit(&w, "EdCarNo");
    car->setFocus();
    car->insert(QStringLiteral("서울")); // Hangul comes from the input method, not from key codes
    // Enter in the number field opens the picker.
    QTest::keyClick(car, Qt::Key_Return); // the vehicle pick list opens
    ASSERT_TRUE(w.vehiclePicker()->isShown());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // and Enter chooses
    // Enter in the picker chose the match and ran the search.
    EXPECT_TRUE(w.searched());
    // Types into whatever has focus; Enter then moves on to the next field.
    auto type = [](const QString &text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // Dates are typed as eight digits, start then end.
    type(QStringLiteral("20240301"));
    type(QStringLiteral("20240331"));
    // Deposit, then pay.
    type(QStringLiteral("500000"));
    type(QStringLiteral("1800000"));
    // Focus is now on the client field.
    qobject_cast<QLineEdit *>(QApplication::focusWidget())->insert(QStringLiteral("한빛"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // the client pick list
    ASSERT_TRUE(w.card()->clientPicker()->isShown());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Choosing the client moves focus to the memo.
    EXPECT_EQ(QApplication::focusWidget(), w.card()->edBiGo);
    w.card()->edBiGo->insert(QStringLiteral("3월"));
    w.save(false);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // Every typed value reached the stored row.
    EXPECT_EQ(text(QStringLiteral("SELECT STARTDAY || ' ' || ENDDAY || ' ' || ENTERNAME || ' ' || BIGO FROM CARRENT")),
              QStringLiteral("2024-03-01 2024-03-31 한빛건설 3월"));
    EXPECT_EQ(text(QStringLiteral("SELECT PAYKEUM FROM CARRENT")), QStringLiteral("1800000"));
}

// A long status list shows its first rows at once and the rest as they
// arrive; when all are in, its order and sums are those of one read. A print
// meanwhile prints it whole; an edit on the card changes its row in place.
TEST_F(Rentals, LongStatusListArrivesInBatchesAndEndsAsOneRead)
{
    // 700 inserts in one transaction, committed once.
    db().startTransaction();
    // End days cycle over 200 days; deposits are 1,000 + i won and pay is i.25, a fraction of a
    // won.
    for (int i = 0; i < 700; ++i)
        db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, EXPCHK) "
                                    "VALUES ('2024-01-01', ?, ?, '차', ?, ?, '한빛건설', 0)"),
                     {QDate(2024, 1, 1).addDays(i % 200).toString(QStringLiteral("yyyy-MM-dd")), i % 2 ? QStringLiteral("서울1가1") : QStringLiteral("경기2나2"),
                      QVariant::fromValue(Money::fromWon(1000 + i)), QVariant::fromValue(*Money::parse(QStringLiteral("%1.25").arg(i)))});
    db().commit();
    TfmTotalRent w(context());
    w.findChild<DateEdit *>(QStringLiteral("deStartDay"))->setDateText(QStringLiteral("2024-01-01"));
    w.findChild<DateEdit *>(QStringLiteral("DeEndDay"))->setDateText(QStringLiteral("2024-12-31"));
    ASSERT_TRUE(w.search());
    auto *filler = w.findChild<ListFiller *>();
    ASSERT_TRUE(filler);
    EXPECT_TRUE(filler->listing());
    // The first kFirstRows rows show at once while the rest still arrive.
    EXPECT_EQ(w.rowCount(), ListFiller::kFirstRows);
    // While rows arrive, the sum shows a reading note instead of a partial total.
    EXPECT_EQ(w.sumPay(), QStringLiteral("읽는 중…")); // no sum of part of the list

    // Waits up to 10 seconds for the listing to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !filler->listing(); }, 10000));
    EXPECT_EQ(w.rowCount(), 700);
    // The same query read in one go, for comparison.
    const DbRows once = db().query(QStringLiteral("SELECT SEQNO FROM CARRENT WHERE ENDDAY>='2024-01-01' AND ENDDAY<='2024-12-31' ORDER BY ENDDAY DESC"));
    auto *grid = w.findChild<DataGrid *>(QStringLiteral("GridJaeKo"));
    QStringList listed, read;
    for (int r = 0; r < once.size(); ++r) {
        listed << grid->rowsModel()->text(r, QStringLiteral("SEQNO"));
        read << once.text(r, QStringLiteral("SEQNO"));
    }
    // Ties in the end day may come in any order, in one read as in batches: compare per end day.
    auto byDay = [&](const QStringList &seqs) {
        QStringList out;
        for (const QString &s : seqs) out << text(QStringLiteral("SELECT ENDDAY FROM CARRENT WHERE SEQNO=") + s);
        return out;
    };
    // The end days match row by row, so the order by end day is the same.
    EXPECT_EQ(byDay(listed), byDay(read));
    listed.sort();
    read.sort();
    // Sorted, the SEQNOs agree, so no row is lost or doubled.
    EXPECT_EQ(listed, read);
    // Deposits total 700 × 1,000 + (0 + … + 699) = 700,000 + 244,650 = 944,650, and pay totals
    // 244,650 + 700 × 0.25 = 244,825.
    EXPECT_EQ(w.sumDeposit(), QStringLiteral("944,650"));
    EXPECT_EQ(w.sumPay(), QStringLiteral("244,825"));

    // A print while rows are still arriving prints every row.
    w.search();
    // A new search starts another listing.
    EXPECT_TRUE(filler->listing());
    w.print();
    ASSERT_EQ(output.shown.size(), 1);
    int printed = 0;
    for (const ReportPage &p : output.shown[0].pages) printed += p.dataLines();
    // All 700 rows are printed across the pages.
    EXPECT_EQ(printed, 700);
    // Printing completed the listing.
    EXPECT_FALSE(filler->listing());

    // The card changes a contract: its row changes in place, the list is not read again.
    const int row = 5;
    const QString seq = grid->rowsModel()->text(row, QStringLiteral("SEQNO"));
    // Changes the memo and saves.
    w.runCard = [&](TFmCarRentEdit &card) {
        card.card()->edBiGo->setText(QStringLiteral("고친 비고"));
        EXPECT_TRUE(card.saveChanges());
    };
    QStringList statements;
    // Records each SQL statement run during the edit.
    db().statementObserver = [&](const QString &sql) { statements << sql; };
    w.editRow(row);
    db().statementObserver = nullptr;
    EXPECT_EQ(grid->rowsModel()->text(row, QStringLiteral("SEQNO")), seq);
    EXPECT_EQ(grid->rowsModel()->text(row, QStringLiteral("BIGO")), QStringLiteral("고친 비고"));
    // The list query never ran, so the row was updated in place.
    EXPECT_EQ(statements.filter(QStringLiteral("order by EndDay DESC")).size(), 0) << statements.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(w.rowCount(), 700);
}

// The status list that broke off half-way shows no sums and prints nothing;
// the list itself tells the user.
TEST_F(Rentals, StatusListBrokenOffPrintsNothingAndSumsNothing)
{
    // 300 identical contracts, enough for the listing to take several batches.
    db().startTransaction();
    for (int i = 0; i < 300; ++i)
        db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, EXPCHK) "
                                    "VALUES ('2024-01-01', '2024-02-01', '서울1가1', '차', 1000, 2000, '한빛건설', 0)"));
    db().commit();
    TfmTotalRent w(context());
    w.findChild<DateEdit *>(QStringLiteral("deStartDay"))->setDateText(QStringLiteral("2024-01-01"));
    w.findChild<DateEdit *>(QStringLiteral("DeEndDay"))->setDateText(QStringLiteral("2024-12-31"));
    ASSERT_TRUE(w.search());
    auto *filler = w.findChild<ListFiller *>();
    ASSERT_TRUE(filler->listing());
    // Cutting the connection while rows still arrive breaks the listing off.
    db().disconnect();
    prompt.shown.clear();
    w.print();
    EXPECT_TRUE(output.shown.isEmpty());
    // The print shows the list's failure message and produces nothing.
    EXPECT_EQ(prompt.texts(), QStringList(ListFiller::defaultFailedMessage()));
    EXPECT_EQ(w.sumPay(), QString());
    // Neither sum shows.
    EXPECT_EQ(w.sumDeposit(), QString());
    // Searching again reads it whole.
    ASSERT_TRUE(w.search());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !filler->listing(); }, 10000));
    EXPECT_EQ(w.rowCount(), 300);
    // 300 × 2,000 = 600,000.
    EXPECT_EQ(w.sumPay(), QStringLiteral("600,000"));
    w.print();
    EXPECT_EQ(output.shown.size(), 1);
}


// Saves on another seat: the rental card's list reads again in place and
// keeps its contract; with the card being typed in, only the notice shows,
// and F5 reads again. The status list follows the database's own events.
TEST_F(Rentals, SavesElsewhereReachTheListsOrTheNotice)
{
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-10"), 0, 100, QStringLiteral("한빛건설"));
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-04-01"), QStringLiteral("2024-04-10"), 0, 200, QStringLiteral("한빛건설"));
    // A second data module on the same database, acting as another seat.
    auto other = install.makeDM(); // the next desk

    TFmCarRent w(context());
    // Loads the first contract on the card.
    w.openOn(QStringLiteral("서울1가1"), text(QStringLiteral("SELECT MIN(SEQNO) FROM CARRENT")));
    const QString loaded = w.card()->seqNo;
    ASSERT_EQ(w.rowCount(), 2);
    other->AdoConnR.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM, ENTERNAME) "
                                           "VALUES ('2024-05-01', '2024-05-10', '서울1가1', 0, 300, '한빛건설')"));
    // Delivered as an event would be; the list reads again, keeping the loaded contract and
    // showing no notice.
    w.tablesChanged({QStringLiteral("CARRENT")});
    EXPECT_EQ(w.rowCount(), 3);
    EXPECT_EQ(w.card()->seqNo, loaded);
    EXPECT_FALSE(w.noticeShown());

    // Typing in the card: nothing is read under the user.
    QTest::keyClicks(w.card()->edBiGo, QStringLiteral("memo"));
    other->AdoConnR.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM, ENTERNAME) "
                                           "VALUES ('2024-06-01', '2024-06-10', '서울1가1', 0, 400, '한빛건설')"));
    w.tablesChanged({QStringLiteral("CARRENT")});
    // Text is being typed on the card, so the notice shows instead of a reload.
    EXPECT_TRUE(w.noticeShown());
    EXPECT_EQ(w.rowCount(), 3);
    // The typed memo is untouched.
    EXPECT_EQ(w.card()->edBiGo->text(), QStringLiteral("memo"));
    // F5 reads the list again and clears the notice.
    w.refreshSearch(); // F5
    EXPECT_FALSE(w.noticeShown());
    EXPECT_EQ(w.rowCount(), 4);

    // The status list, told by the database itself.
    Schema::ensureEventTriggers(db());
    // Starts listening for the database's change events; the list is connected to them below.
    DbEvents *events = dm->startEvents();
    TfmTotalRent list(context());
    QObject::connect(events, &DbEvents::changed, &list, &TfmTotalRent::tablesChanged);
    list.findChild<DateEdit *>(QStringLiteral("deStartDay"))->setDateText(QStringLiteral("2024-01-01"));
    list.findChild<DateEdit *>(QStringLiteral("DeEndDay"))->setDateText(QStringLiteral("2024-12-31"));
    ASSERT_TRUE(list.search());
    auto *grid = list.findChild<DataGrid *>(QStringLiteral("GridJaeKo"));
    // Row 2 becomes current, so keeping it can be checked.
    grid->setCurrentRowIndex(2);
    const QString current = grid->rowsModel()->text(2, QStringLiteral("SEQNO"));
    // Gives the listener time to start before the insert.
    QTest::qWait(200);
    other->AdoConnR.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM, ENTERNAME) "
                                           "VALUES ('2024-12-01', '2024-12-31', '경기2나2', 0, 500, '한빛건설')"));
    // The insert on the other seat reaches the list within 3 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.rowCount() == 5; }, 3000));
    EXPECT_EQ(grid->rowsModel()->text(grid->currentRowIndex(), QStringLiteral("SEQNO")), current);
    // 100 + 200 + 300 + 400 + 500 = 1,500.
    EXPECT_EQ(list.sumPay(), QStringLiteral("1,500"));
}

namespace {
// Answers 예 and, at the first question, lets another seat book the days.
class BookingMeanwhile : public ScriptedPrompt {
public:
    // Run once, at the first question only.
    std::function<void()> meanwhile;
    bool question(const QString &text, const QString &caption, Button defaultButton) override
    {
        // Records the question as the scripted prompt does.
        ScriptedPrompt::question(text, caption, defaultButton);
        // std::exchange clears meanwhile before calling it, so later questions do not book again.
        if (meanwhile) std::exchange(meanwhile, nullptr)();
        // Every question is answered yes.
        return true;
    }
};
} // namespace

// Days another contract of the vehicle holds: the question names every such
// contract (five at most, then how many more), 아니오 stores nothing, 예
// stores it; the same end day is still refused without a question; a booking
// another seat makes while the question is open is asked about too.
TEST_F(Rentals, OverlappingDaysAreAskedAbout)
{
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 0, 100, QStringLiteral("한빛건설"));
    // Same vehicle, inside the first contract, with no client.
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-10"), QStringLiteral("2024-03-20"), 0, 100, QString());
    // Ends before the new contract starts.
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29"), 0, 100, QStringLiteral("한빛건설"));
    // Another vehicle.
    contract(QStringLiteral("경기2나2"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 0, 100, QStringLiteral("한빛건설"));
    TFmCarRent w(context());
    edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    w.search();
    auto contracts = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM CARRENT WHERE CARNO='서울1가1'")); };

    // The 15th of March to the 10th of April overlaps the first two contracts only.
    fill(w, QStringLiteral("2024-03-15"), QStringLiteral("2024-04-10"), QStringLiteral("O'Neil 건설"));
    prompt.shown.clear();
    w.save(false);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].kind, QStringLiteral("question"));
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("질문"));
    // The question defaults to 아니오.
    EXPECT_EQ(prompt.shown[0].defaultButton, Prompt::Button::No);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("이 기간에 이미 임대 중입니다: 한빛건설 2024-03-01~2024-03-31\n"
                                                   "(거래처 없음) 2024-03-10~2024-03-20. 그래도 저장하시겠습니까?"));
    // With no scripted answer nothing was stored.
    EXPECT_EQ(contracts(), 3);
    prompt.shown.clear();
    // Answering 예 stores it.
    prompt.answers = {true};
    w.save(false);
    EXPECT_EQ(contracts(), 4);
    // The number typed and searched: the contract carries the vehicle's registered name.
    EXPECT_EQ(text(QStringLiteral("SELECT CARNAME FROM CARRENT WHERE STARTDAY='2024-03-15'")), QStringLiteral("굴삭기"));

    // The same end day: refused as before, nothing asked.
    fill(w, QStringLiteral("2024-03-25"), QStringLiteral("2024-03-31"));
    prompt.shown.clear();
    w.save(false);
    // The end day equals an existing one, so only the refusal shows.
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("동일한 임대종료일이 존재합니다.")));

    // Modifying a contract does not ask about itself.
    const int row = w.findChild<DataGrid *>(QStringLiteral("GridCarFix"))->rowsModel()->find(QStringLiteral("ENDDAY"), QStringLiteral("2024-02-29"));
    // The February contract, which overlaps nothing else.
    w.selectRow(row);
    w.card()->edBiGo->setText(QStringLiteral("연장"));
    prompt.shown.clear();
    w.save(true);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();

    // Seven contracts on the days: five named, then how many more.
    for (int i = 1; i <= 4; ++i)
        contract(QStringLiteral("서울1가1"), QStringLiteral("2024-05-0%1").arg(i), QStringLiteral("2024-05-1%1").arg(i), 0, 1, QStringLiteral("한빛건설"));
    // From the first of March to the 30th of May this overlaps the two March contracts, the one
    // saved from the 15th and the four May ones: seven, the February one not counted.
    fill(w, QStringLiteral("2024-03-01"), QStringLiteral("2024-05-30"));
    prompt.shown.clear();
    w.save(false);
    ASSERT_EQ(prompt.shown.size(), 1);
    // Five names joined by four line breaks, then one more before the count of the rest.
    EXPECT_EQ(prompt.shown[0].text.count(QLatin1Char('\n')), 5);
    // 7 − 5 leaves 2 more.
    EXPECT_TRUE(prompt.shown[0].text.endsWith(QStringLiteral("\n외 2건. 그래도 저장하시겠습니까?"))) << prompt.shown[0].text.toStdString();
}

TEST_F(Rentals, ABookingMadeWhileTheQuestionIsOpenIsAskedAbout)
{
    contract(QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), 0, 100, QStringLiteral("한빛건설"));
    // Another seat on the same database.
    auto other = install.makeDM();
    BookingMeanwhile asking;
    asking.meanwhile = [&] {
        other->AdoConnR.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM, ENTERNAME) "
                                               "VALUES ('2024-03-20', '2024-03-22', '서울1가1', 0, 1, '대성중기')"));
    };
    ScreenContext ctx = context();
    // The same context with the prompt swapped for the booking one.
    ScreenContext asked{ctx.dm, asking, ctx.login, ctx.reports, ctx.refreshOpenScreens, ctx.openFile, ctx.openScreen, ctx.findScreen};
    TFmCarRent w(asked);
    edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    w.search();
    fill(w, QStringLiteral("2024-03-15"), QStringLiteral("2024-04-10"));
    // The save asks, the other seat books meanwhile, and the save asks again.
    w.save(false);
    // The first question covers the original overlap; the second follows the new booking.
    ASSERT_EQ(asking.shown.size(), 2) << asking.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asking.shown[1].text.contains(QStringLiteral("대성중기 2024-03-20~2024-03-22")));
    // The first contract, the other seat's booking and this save.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT")), 3);
}

// The listener at work under 임대 등록: the screen's own saves, whatever is
// typed next, never raise "다른 PC에서 자료가 바뀌었습니다"; another seat's
// save does.
TEST_F(Rentals, OwnSavesAreNotAnnouncedAsAnotherPcs)
{
    // Creates the triggers the listener's events come from.
    Schema::ensureEventTriggers(db());
    DbEvents listener(db());
    listener.start();
    TFmCarRent w(context());
    QObject::connect(&listener, &DbEvents::changed, &w, [&w](const QStringList &tables) { w.tablesChanged(tables); });
    // Lets the listener start before the saves.
    QTest::qWait(200);
    edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    w.search();
    fill(w, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"));
    // The screen's own new contract.
    w.save(false);
    w.selectRow(0);
    w.card()->edBiGo->setText(QStringLiteral("연장"));
    // And its own modify of that contract.
    w.save(true);
    // Typing goes on: a read-again now would show the notice.
    QTest::keyClicks(w.card()->edBiGo, QStringLiteral(" 2"));
    // Gives the events of the screen's own saves time to arrive.
    QTest::qWait(1200);
    EXPECT_FALSE(w.noticeShown());
    // Only the one contract, modified in place.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT")), 1);

    auto other = install.makeDM();
    // A change made on another seat.
    other->AdoConnR.execute(QStringLiteral("UPDATE CARRENT SET PAYKEUM=480000"));
    // Typing is under way, so this change must raise the notice within 3 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.noticeShown(); }, 3000));
}
