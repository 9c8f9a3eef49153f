/*
 * Exercises the vehicle register screen through its public actions on top of ScreenFixture, which
 * provides the screen context, the recording prompt and output, and db(), text() and count() to
 * read the database back. Each test inserts its rows before open(), so the screen lists them when
 * built, then drives it through the named inputs, radio buttons and grids and checks both the
 * messages shown and the stored rows. saveVehicle and savePeriod take false to add and true to
 * modify, and a modify only writes a row first loaded by selectVehicle or selectPeriod.
 * prompt.answers queues the Yes or No replies to questions in order, and the CARMANAGE setting
 * changes what delete and period saving do.
 */
#include "services/Settings.h"
#include "support/ScreenFixture.h"
#include "support/Xlsx.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/RowsModel.h"
#include "vehicles/TFmCarAdd.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace dovra;

class CarAdd : public test::ScreenFixture {
protected:
    // The screen reads its list when built, so rows a test needs must be inserted before this is
    // called.
    std::unique_ptr<TFmCarAdd> open()
    {
        auto w = std::make_unique<TFmCarAdd>(context());
        return w;
    }
    static QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    static DateEdit *date(QWidget *w, const char *name) { return w->findChild<DateEdit *>(QLatin1String(name)); }
    // Rows of the vehicle list, used to count them and to find a row index by its CARNO value.
    static RowsModel *list(QWidget *w) { return w->findChild<DataGrid *>(QStringLiteral("GridCar"))->rowsModel(); }
    // Clearing first makes sure no loaded row or leftover input rides along into the add.
    void addCar(TFmCarAdd &w, const QString &no, const QString &boss = QString())
    {
        w.clearVehicle();
        edit(&w, "EdCarNo")->setText(no);
        edit(&w, "edBoss")->setText(boss);
        w.saveVehicle(false);
    }
};

TEST_F(CarAdd, AddModifyRenameAndDuplicates)
{
    auto w = open();
    // Fifteen copies of one Hangul syllable, the longest name here expected to be stored whole.
    const QString longName = QString(15, QChar(0xAC00));
    addCar(*w, QStringLiteral("서울12가3456"), QStringLiteral("김민수"));
    // The inputs still hold the first car, so a new number added with save false makes a second
    // row rather than changing the first.
    edit(w.get(), "EdCarNo")->setText(QStringLiteral("O'Neil 1호"));
    edit(w.get(), "EdCarName")->setText(longName);
    // The amount is typed with a thousands separator and stored as the plain number 350000.
    w->findChild<MoneyEdit *>(QStringLiteral("CeManageBi"))->setText(QStringLiteral("350,000"));
    w->findChild<QRadioButton *>(QStringLiteral("RbMiSaYong"))->setChecked(true);
    w->saveVehicle(false);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT CARNAME FROM CAR WHERE CARNO = 'O''Neil 1호'")), longName);
    EXPECT_EQ(text(QStringLiteral("SELECT MANAGEBI FROM CAR WHERE CARNO = 'O''Neil 1호'")), QStringLiteral("350000"));
    EXPECT_EQ(text(QStringLiteral("SELECT CARSAYONG FROM CAR WHERE CARNO = 'O''Neil 1호'")), QStringLiteral("미사용"));
    // A new vehicle is stamped with the logged-in user's ID in USERNO.
    EXPECT_EQ(text(QStringLiteral("SELECT USERNO FROM CAR WHERE CARNO = 'O''Neil 1호'")), QStringLiteral("DOVRA"));
    EXPECT_EQ(list(w.get())->rowCount(), 2);
    EXPECT_EQ(w->currentCarNo(), QStringLiteral("O'Neil 1호"));

    // A duplicate number: the message, nothing changes.
    addCar(*w, QStringLiteral("서울12가3456"), QStringLiteral("다른사람"));
    // The duplicate is refused with one message, and the first car's BOSS below shows nothing was
    // overwritten.
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("중복된 차량번호를 입력하였거나 저장중 오류가 발생하였습니다.")));
    EXPECT_EQ(text(QStringLiteral("SELECT BOSS FROM CAR WHERE CARNO = '서울12가3456'")), QStringLiteral("김민수"));

    // Renaming asks first (No preselected); No leaves the row as it is.
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-01','2024-03-31','서울12가3456',0,1)"));
    w->selectVehicle(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("서울12가3456")));
    edit(w.get(), "EdCarNo")->setText(QStringLiteral("서울99가0001"));
    prompt.shown.clear();
    // Answers are taken in order; this single No is the reply to the rename question.
    prompt.answers = {false};
    w->saveVehicle(true);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].defaultButton, Prompt::Button::No);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("차량번호가 수정됩니다.")));
    // After No the car is still stored under its old number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAR WHERE CARNO = '서울12가3456'")), 1);
    prompt.answers = {true};
    w->saveVehicle(true);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAR WHERE CARNO = '서울99가0001'")), 1);
    // Yes renames the car and its rental rows together, so CARRENT now counts one row under the
    // new number.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT WHERE CARNO = '서울99가0001'")), 1); // history follows

    prompt.shown.clear();
    // A number of spaces only counts as empty and is refused with the required-number message.
    edit(w.get(), "EdCarNo")->setText(QStringLiteral("   "));
    w->saveVehicle(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("차량번호를 반드시 입력하세요.")));
    // 16 syllables do not fit: refused before the database sees them.
    prompt.shown.clear();
    edit(w.get(), "EdCarNo")->setText(QString(16, QChar(0xAC00)));
    w->saveVehicle(false);
    EXPECT_EQ(prompt.shown.size(), 1);
    // The count is still the two cars added above, so the over-long number never reached the
    // table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAR")), 2);
}

TEST_F(CarAdd, SelectSearchAndDeleteCascades)
{
    // CARSAYONG is NULL here, and the radio check below shows NULL loading as in use.
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, BOSS, CARSAYONG, MANAGEBI) VALUES ('가1', '홍길동', NULL, 1500)"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, BOSS) VALUES ('나2', '김철수')"));
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM) VALUES ('2024-03-01','2024-03-31','가1',0,1)"));
    db().execute(QStringLiteral("INSERT INTO CARFEE (CARNO, FEE) VALUES ('가1', 1)"));
    auto w = open();
    // Row 0 is expected to be 가1, as the in-use radio and the 1,500 amount below confirm.
    w->selectVehicle(0);
    EXPECT_TRUE(w->findChild<QRadioButton *>(QStringLiteral("RbSaYong"))->isChecked());
    // The stored 1500 is shown with a thousands separator.
    EXPECT_EQ(w->findChild<MoneyEdit *>(QStringLiteral("CeManageBi"))->text(), QStringLiteral("1,500"));

    w->findChild<QRadioButton *>(QStringLiteral("RbFindBoss"))->setChecked(true);
    // A partial boss name is enough to find 나2 when searching by boss.
    edit(w.get(), "CarNoBox")->setText(QStringLiteral("철수"));
    w->search();
    EXPECT_EQ(w->currentCarNo(), QStringLiteral("나2"));
    edit(w.get(), "CarNoBox")->setText(QStringLiteral("없는이름"));
    w->search();
    // A search with no match leaves the current row and inputs as they were.
    EXPECT_EQ(w->currentCarNo(), QStringLiteral("나2")); // no match keeps the row

    // With CARMANAGE set to YES the delete question warns about the related data and the delete
    // also removes its CARRENT and CARFEE rows.
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    w->selectVehicle(0);
    prompt.answers = {true};
    w->deleteVehicle();
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("지금 차량을 삭제하면")));
    EXPECT_EQ(prompt.shown[0].defaultButton, Prompt::Button::No);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAR")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARFEE")), 0);
    // After the delete the inputs show the row that became current, here the one car left.
    EXPECT_EQ(edit(w.get(), "EdCarNo")->text(), QStringLiteral("나2")); // the row that became current

    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("NO"));
    prompt.shown.clear();
    prompt.answers = {false};
    w->deleteVehicle();
    // With CARMANAGE set to NO the plain question is asked, and the No answer leaves the car count
    // at one.
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("지금 차량을 삭제하시겠습니까?"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAR")), 1);
}

TEST_F(CarAdd, InspectionPeriodsAndTheAlarmReaim)
{
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가1')"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('나2')"));
    // An inspection alarm attached to 가1 with alarm date 2024-03-10, run date 2024-03-07 and
    // ALARMFREE 1; the re-aim case below changes these.
    db().execute(QStringLiteral("INSERT INTO ALARM (ALARMNAME, GUBUN) VALUES ('정기검사', '검사일')"));
    db().execute(QStringLiteral("INSERT INTO CARALARM VALUES ('가1','정기검사','일자','이전',' ','3','2024-03-10','2024-03-07',1,'DOVRA')"));
    auto w = open();
    // Sets both dates and the place, then saves as an add or, with modify true, as a change to the
    // loaded period.
    auto period = [&](const QString &start, const QString &end, bool modify = false) {
        date(w.get(), "DeStartDay")->setDateText(start);
        date(w.get(), "DeEndDay")->setDateText(end);
        edit(w.get(), "EdCheck")->setText(QStringLiteral("서울검사소"));
        w->savePeriod(modify);
    };
    // The end equals the alarm's date 2024-03-10, so no re-aim question is asked.
    period(QStringLiteral("2023-03-11"), QStringLiteral("2024-03-10"));
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString(); // equal: no question

    period(QStringLiteral("2024-03-11"), QStringLiteral("2024-03-10"));
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("검사 시작일이 검사 종료일 보다 날짜가 큽니다."));
    prompt.shown.clear();
    // 2024-02-30 is no real date, so the period is refused as badly entered.
    period(QStringLiteral("2024-02-30"), QStringLiteral("2025-03-10"));
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("검사 기간 날짜를 바르게 입력하세요"));
    prompt.shown.clear();
    // The start differs but the end repeats this car's stored end, which is refused.
    period(QStringLiteral("2023-05-01"), QStringLiteral("2024-03-10"));
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("동일한 검사종료일이 존재합니다."));
    prompt.shown.clear();
    period(QStringLiteral("2023-03-11"), QStringLiteral("2024-05-01"));
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("동일한 검사시작일이 존재합니다."));
    // Only the first period was stored; each refused save above wrote nothing.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARCHECK")), 1);

    // The same end on another vehicle is fine.
    w->selectVehicle(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("나2")));
    prompt.shown.clear();
    // The same dates as 가1's period are accepted for 나2, since the duplicate checks are per
    // vehicle.
    period(QStringLiteral("2023-03-11"), QStringLiteral("2024-03-10"));
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARCHECK WHERE CARNO = '나2'")), 1);

    // A later end offers to re-aim the inspection alarm; Yes moves and re-arms it.
    w->selectVehicle(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("가1")));
    prompt.answers = {true};
    // The new end 2025-03-10 differs from the alarm date, so the screen asks whether to move the
    // alarm, and the queued Yes accepts.
    period(QStringLiteral("2024-03-11"), QStringLiteral("2025-03-10"));
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("알람명칭 : 정기검사,  알람 검사일 : 2024-03-10,  현재 차량 최근 검사일 : 2025-03-10\r\r"
                                                   "검사일이 다릅니다.  자동으로 최근 검사일로 알람 설정을 변경할까요?"));
    // The run date moves from 2024-03-07 to 2025-03-07, keeping its distance from the inspection
    // date, and ALARMFREE below goes from 1 to 0.
    EXPECT_EQ(text(QStringLiteral("SELECT RUNVALUE FROM CARALARM")), QStringLiteral("2025-03-07"));
    EXPECT_EQ(text(QStringLiteral("SELECT ALARMFREE FROM CARALARM")), QStringLiteral("0"));

    // Modifying a period checks only against the others.
    w->selectPeriod(0);
    prompt.shown.clear();
    prompt.answers = {false};
    edit(w.get(), "EdCheck")->setText(QStringLiteral("인천검사소"));
    w->savePeriod(true);
    // Its own dates are not compared with themselves, so changing only the place raises no
    // duplicate message.
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT JANGSO FROM CARCHECK WHERE ENDDAY = '2025-03-10'")), QStringLiteral("인천검사소"));
}

// A modify writes the vehicle and the period that were loaded into the
// inputs: a stray move of the list in between changes nothing of another
// row; a row deleted by another seat meanwhile is reported, not lost.
TEST_F(CarAdd, ModifyWritesTheLoadedRowOrSaysItIsGone)
{
    Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, BOSS) VALUES ('가1', '김가')"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO, BOSS) VALUES ('나2', '이나')"));
    // Both periods share SEQNO 7, so only the car number tells them apart.
    db().execute(QStringLiteral("INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) VALUES (7, '가1', '2024-01-01', '2025-01-01', '서울')"));
    db().execute(QStringLiteral("INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) VALUES (7, '나2', '2024-06-01', '2025-06-01', '부산')"));
    auto w = open();
    auto *grid = w->findChild<DataGrid *>(QStringLiteral("GridCar"));
    const int a = list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("가1"));
    const int b = list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("나2"));

    // Nothing loaded: modify refuses.
    edit(w.get(), "EdCarNo")->setText(QStringLiteral("가1"));
    // No vehicle has been loaded yet, so the modify is refused even though the number matches a
    // stored car.
    w->saveVehicle(true);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오")));

    // Vehicle A loaded, the list moved to B, modify: A is written, B untouched.
    prompt.shown.clear();
    w->selectVehicle(a);
    edit(w.get(), "edBoss")->setText(QStringLiteral("김가2"));
    // Moving the list after loading does not change which vehicle the modify writes.
    grid->setCurrentRowIndex(b);
    w->saveVehicle(true);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT BOSS FROM CAR WHERE CARNO = '가1'")), QStringLiteral("김가2"));
    EXPECT_EQ(text(QStringLiteral("SELECT BOSS FROM CAR WHERE CARNO = '나2'")), QStringLiteral("이나"));

    // A's period loaded, the list moved to B: the inputs empty, modify refused, B's period unchanged.
    grid->setCurrentRowIndex(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("가1")));
    w->selectPeriod(0);
    EXPECT_EQ(date(w.get(), "DeStartDay")->dateText(), QStringLiteral("2024-01-01"));
    // Moving the list to another vehicle empties the period inputs, so the loaded period of 가1 is
    // dropped.
    grid->setCurrentRowIndex(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("나2")));
    EXPECT_FALSE(date(w.get(), "DeStartDay")->hasValidDate());
    date(w.get(), "DeStartDay")->setDateText(QStringLiteral("2024-01-01"));
    date(w.get(), "DeEndDay")->setDateText(QStringLiteral("2025-01-01"));
    prompt.shown.clear();
    // The dates are typed again, but with no period loaded the modify is still refused and 나2's
    // period stays as stored.
    w->savePeriod(true);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오")));
    EXPECT_EQ(text(QStringLiteral("SELECT STARTDAY FROM CARCHECK WHERE CARNO = '나2'")), QStringLiteral("2024-06-01"));

    // Deleted elsewhere after loading: the message, the list as it is now, nothing written.
    const QString gone = QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 수정할 수 없습니다.\n\n"
                                        "화면을 최근 자료로 갱신 하겠습니다.");
    // 나2 is current, so this loads its period before the row is deleted behind the screen.
    w->selectPeriod(0);
    db().execute(QStringLiteral("DELETE FROM CARCHECK WHERE CARNO = '나2'"));
    date(w.get(), "DeEndDay")->setDateText(QStringLiteral("2025-07-01"));
    prompt.shown.clear();
    w->savePeriod(true);
    EXPECT_EQ(prompt.texts(), QStringList(gone));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARCHECK WHERE CARNO = '나2'")), 0);
    // After the gone message the period list is reloaded and now shows no rows.
    EXPECT_EQ(w->findChild<DataGrid *>(QStringLiteral("GridCheck"))->model()->rowCount(), 0);

    w->selectVehicle(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("나2")));
    db().execute(QStringLiteral("DELETE FROM CAR WHERE CARNO = '나2'"));
    edit(w.get(), "edBoss")->setText(QStringLiteral("이나2"));
    prompt.shown.clear();
    w->saveVehicle(true);
    EXPECT_EQ(prompt.texts(), QStringList(gone));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CAR")), 1);
    // The vehicle list is reloaded too, leaving only the one car that still exists.
    EXPECT_EQ(list(w.get())->rowCount(), 1);
}

TEST_F(CarAdd, PrintsExportAndGradeB)
{
    // Twenty-one cars numbered with two digits, 차01 to 차21, with amounts of 1000 to 21000.
    for (int i = 1; i <= 21; ++i)
        db().execute(QStringLiteral("INSERT INTO CAR (CARNO, MANAGEBI) VALUES ('차%1', %2)").arg(i, 2, 10, QLatin1Char('0')).arg(i * 1000));
    db().execute(QStringLiteral("INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) VALUES (7, '차01', '2023-01-01', '2024-01-01', '서울')"));
    db().execute(QStringLiteral("INSERT INTO CARCHECK (SEQNO, CARNO, STARTDAY, ENDDAY, JANGSO) VALUES (7, '차01', '2024-01-02', '2025-01-01', '인천')"));
    // A B-grade login, under which the screen disables every editing button and keeps reading,
    // printing and export enabled.
    login = test::loginAs(LoginState::gradeB());
    auto w = open();
    for (const char *name : {"BtnAdd", "BtnModify", "BtnDelete", "BtnClear", "BtnCheckAdd", "BtnCheckModify", "BtnCheckDelete", "BtnCheckClear"})
        EXPECT_FALSE(w->findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;
    for (const char *name : {"BtnPreview", "BtnPrint", "BtnExcel", "BtnCheckReport", "BtnReload"})
        EXPECT_TRUE(w->findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;

    w->findChild<DataGrid *>(QStringLiteral("GridCar"))->setCurrentRowIndex(7);
    // True shows a preview, and the twenty-one rows take two pages with one data line left for the
    // second.
    w->printRegister(true);
    ASSERT_EQ(output.shown.size(), 1);
    EXPECT_EQ(output.shown[0].pages.size(), 2);
    EXPECT_EQ(output.shown[0].pages[1].dataLines(), 1);
    // Printing leaves the list on the row that was current before it.
    EXPECT_EQ(w->currentRow(), 7);
    // False sends the register to the printer instead, recorded separately from previews.
    w->printRegister(false);
    EXPECT_EQ(output.printed.size(), 1);

    w->printInspections();
    ASSERT_EQ(output.shown.size(), 2);
    const ReportPage &page = output.shown[1].pages[0];
    // 차01 has two periods, but the inspection report takes only its latest one.
    EXPECT_EQ(page.dataLines(), 1); // only the latest period of the vehicle
    EXPECT_EQ(page.detailLines(), 40);

    QTemporaryDir dir;
    // The file dialog's answer is queued so the export writes into the temporary folder.
    prompt.fileAnswers = {dir.filePath(QStringLiteral("cars.xlsx"))};
    // exportSheet returns the written path, and an empty path means the export failed.
    const QString path = w->exportSheet();
    ASSERT_FALSE(path.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const test::XlsxContent x = test::readXlsx(path);
    EXPECT_EQ(x.sheetNames, QStringList(QStringLiteral("차량 등록 현황")));
    EXPECT_EQ(x.cells.value(QStringLiteral("F1")), QStringLiteral("차량 등록 현황"));
    EXPECT_EQ(x.cells.value(QStringLiteral("A3")), QStringLiteral("차량번호"));
    EXPECT_EQ(x.cells.value(QStringLiteral("N3")), QStringLiteral("사업장주소")); // GridCar2 follows GridCar
    EXPECT_EQ(x.cells.value(QStringLiteral("A4")), QStringLiteral("차01"));
    EXPECT_EQ(x.cells.value(QStringLiteral("R4")), QStringLiteral("1000"));
    // The whole amount 1000 gets a format without decimals.
    EXPECT_EQ(x.numberFormat.value(QStringLiteral("R4")), QStringLiteral("#,##0")); // a whole amount: no dangling point
    // The exported file is opened once, right after it is written.
    EXPECT_EQ(opened, QStringList(path));
}

// On a real server: a reload that had to reconnect names this screen and
// asks the main window to refresh the others.
TEST(CarAddServer, ReloadAfterAServerRestartRefreshesTheOtherScreens)
{
    // Talks to a real server, so it runs only when DOVRA_SERVER_TESTS is 1.
    if (!test::serverTestsEnabled()) GTEST_SKIP() << "DOVRA_SERVER_TESTS is not 1";
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
    test::TestInstall install(true);
    auto dm = install.makeDM();
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('서울1가1')"));
    ScriptedPrompt prompt;
    LoginState login = test::loginAs(QStringLiteral("HI"));
    test::RecordingOutput output;
    int refreshes = 0;
    // The screen's refresh callback only counts calls, so the test can see whether the other
    // screens were asked to refresh.
    TFmCarAdd w(ScreenContext{*dm, prompt, login, output, [&] { ++refreshes; }, {}, {}, {}});
    // Building the screen does not ask for a refresh.
    EXPECT_EQ(refreshes, 0);
    ASSERT_TRUE(test::controlServer(QStringLiteral("restart")));
    EXPECT_TRUE(w.reload());
    // The reload that reconnected records this screen's name in CurrentScreen and asks for one
    // refresh.
    EXPECT_EQ(dm->CurrentScreen, QStringLiteral("CARADD"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(w.currentCarNo(), QStringLiteral("서울1가1"));
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();

    // With the server down the screen says so and nothing is listed.
    ASSERT_TRUE(test::controlServer(QStringLiteral("stop")));
    EXPECT_FALSE(w.reload());
    EXPECT_TRUE(prompt.texts().value(0).startsWith(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고")));
    // With the server stopped the reload fails, shows the network message and leaves no list open.
    EXPECT_FALSE(w.listOpen());
    // The server is started again so later server tests find it running.
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
}
