// Two seats on one database: a card loaded before another seat's save never
// writes over that save. Each card family: load a row, another connection
// changes one of its columns, the user types in another input and saves.
#include "admin/TFmUser.h"
#include "admin/TFmUserList.h"
#include "costs/CodeListPanel.h"
#include "costs/TFmCarOil.h"
#include "costs/TFmOil.h"
#include "insurance/TFmBoHeom.h"
#include "clients/TFmBusiness.h"
#include "rentals/TFmCarRent.h"
#include "support/ScreenFixture.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/RowsModel.h"
#include "users/TFmID.h"
#include "vehicles/TFmCarAdd.h"

#include <QLineEdit>
#include <QRadioButton>
#include <functional>

using namespace dovra;

namespace {

// This message is shown when a save or delete finds its row changed by another connection. The
// tests compare prompt texts against it exactly.
const QString kChanged = QStringLiteral("다른 PC에서 이 자료가 바뀌었습니다. 바뀐 자료를 다시 불러왔으니 확인한 뒤 저장하세요.");

// What a case's screen is built with.
struct Env {
    TDM &dm;
    ScriptedPrompt &prompt;
    LoginState &login;
    // The context comes from the fixture's context(). Screens built from a ScreenContext take it,
    // while the account, business list and company record screens take dm, prompt and login
    // directly.
    ScreenContext ctx;
};

// Each case is one row of the parameterised table and is picked by its position in cardCases().
// The delete suite drops the last position, so the case without a remove must stay last.
struct CardCase {
    const char *name;
    // Opens the screen with the row loaded into its card (rows stored first).
    std::function<std::unique_ptr<QWidget>(Env &)> open;
    const char *typedInput; // where the user types
    QString typedColumn;    // SELECT of the stored value of that input
    QString otherSave;      // another seat's save meanwhile
    const char *otherInput; // the input showing what that seat changed
    QString otherColumn;    // SELECT of the column that seat changed
    // This is the stored text the other seat's column must read, as stored() prints it. It is also
    // the prefix the card's otherInput must start with once commas are removed.
    QString otherValue;
    std::function<void(QWidget *)> save;
    // A null remove marks a card with no delete.
    std::function<void(QWidget *)> remove; // asks first: the prompt answers 예
    // A screen that empties its inputs after a save: the row loaded again.
    std::function<void(QWidget *)> loadAgain = nullptr;
};

// This cast is unchecked; the widget must be the type the case's open built.
template <typename T> T *as(QWidget *w) { return static_cast<T *>(w); }

// Finds a line edit by object name among the widget's descendants. A missing one is recorded as a
// non-fatal failure naming it, and null is returned.
QLineEdit *input(QWidget *w, const char *name)
{
    auto *e = w->findChild<QLineEdit *>(QLatin1String(name));
    EXPECT_TRUE(e) << name;
    return e;
}

// Stores one vehicle and one month-long contract for it. The contract, vehicle, refuelling and
// insurance cases search by or select that car.
void vehicleAndContract(DbConnection &db)
{
    db.execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, BOSS, USERNO) VALUES ('서울1가1', '굴삭기', '김대표', 'DOVRA')"));
    db.execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, BIGO, EXPCHK) "
                              "VALUES ('2024-03-01', '2024-03-31', '서울1가1', '굴삭기', 0, 450000, '', '', 0)"));
}

QList<CardCase> cardCases()
{
    QList<CardCase> cases;
    cases << CardCase{"contract",
                      [](Env &e) {
                          auto w = std::make_unique<TFmCarRent>(e.ctx);
                          input(w.get(), "EdCarNo")->setText(QStringLiteral("서울1가1"));
                          // The search finds the contract by car number, and row 0 loads it into
                          // the card.
                          w->search();
                          w->selectRow(0);
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "edBiGo", QStringLiteral("SELECT BIGO FROM CARRENT"),
                      QStringLiteral("UPDATE CARRENT SET PAYKEUM=480000"), "cePayKeum", QStringLiteral("SELECT PAYKEUM FROM CARRENT"),
                      QStringLiteral("480000"), [](QWidget *w) { as<TFmCarRent>(w)->save(true); },
                      [](QWidget *w) { as<TFmCarRent>(w)->deleteContract(); }};
    cases << CardCase{"vehicle",
                      [](Env &e) {
                          auto w = std::make_unique<TFmCarAdd>(e.ctx);
                          w->reload();
                          w->selectVehicle(0);
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "edBoss", QStringLiteral("SELECT BOSS FROM CAR"),
                      QStringLiteral("UPDATE CAR SET CARNAME='지게차'"), "EdCarName", QStringLiteral("SELECT CARNAME FROM CAR"),
                      QStringLiteral("지게차"), [](QWidget *w) { as<TFmCarAdd>(w)->saveVehicle(true); },
                      [](QWidget *w) { as<TFmCarAdd>(w)->deleteVehicle(); }};
    cases << CardCase{"client",
                      [](Env &e) {
                          // The client row is stored through the test's own connection before the
                          // screen lists it.
                          e.dm.AdoConnR.execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO, TEL, NAME) VALUES ('한빛건설', '2024-01-01-001', '02-111', '박사장')"));
                          auto w = std::make_unique<TFmBusiness>(e.ctx);
                          w->reload();
                          w->loadClient(0);
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "EdSaJang", QStringLiteral("SELECT NAME FROM BUSINESS"),
                      QStringLiteral("UPDATE BUSINESS SET TEL='02-222'"), "EdOfficeTel", QStringLiteral("SELECT TEL FROM BUSINESS"),
                      QStringLiteral("02-222"), [](QWidget *w) { as<TFmBusiness>(w)->save(true); },
                      [](QWidget *w) { as<TFmBusiness>(w)->deleteClient(); }};
    cases << CardCase{"refuelling",
                      [](Env &e) {
                          e.dm.AdoConnR.execute(QStringLiteral(
                              "INSERT INTO CAROIL (OILID, WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE) "
                              "VALUES (1, '2024-05-02', '서울1가1', '굴삭기', '경유', 1500, 30000, 20, 'A주유소', 1000)"));
                          auto w = std::make_unique<TFmCarOil>(e.ctx);
                          // The work date is set to the stored row's date so the search finds it.
                          w->findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(QStringLiteral("2024-05-02"));
                          w->search();
                          w->loadRow(0);
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "EdCarOilCom", QStringLiteral("SELECT OILCOMPANY FROM CAROIL"),
                      QStringLiteral("UPDATE CAROIL SET CARMILE=1200"), "CeMile", QStringLiteral("SELECT CARMILE FROM CAROIL"),
                      QStringLiteral("1200"), [](QWidget *w) { as<TFmCarOil>(w)->save(true); },
                      [](QWidget *w) { as<TFmCarOil>(w)->deleteRow(); }};
    cases << CardCase{"station code",
                      [](Env &e) {
                          auto w = std::make_unique<TFmOil>(e.ctx);
                          // The panel is reloaded after the insert because the screen was built
                          // before the row existed.
                          e.dm.AdoConnR.execute(QStringLiteral("INSERT INTO CAROILCOM (DOCUMENT, TEL, ADDR) VALUES ('A주유소', '02-333', '서울')"));
                          w->stations()->reload();
                          w->stations()->select(0);
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "EdOilAddr", QStringLiteral("SELECT ADDR FROM CAROILCOM"),
                      QStringLiteral("UPDATE CAROILCOM SET TEL='02-444'"), "EdOilTel", QStringLiteral("SELECT TEL FROM CAROILCOM"),
                      QStringLiteral("02-444"), [](QWidget *w) { as<TFmOil>(w)->stations()->save(true); },
                      [](QWidget *w) { as<TFmOil>(w)->stations()->deleteCurrent(); }};
    cases << CardCase{"insurance contract",
                      [](Env &e) {
                          // Stored by the screen itself: its next saves check what it wrote.
                          auto w = std::make_unique<TFmBoHeom>(e.ctx);
                          input(w.get(), "EdCarNo")->setText(QStringLiteral("서울1가1"));
                          w->findChild<DateEdit *>(QStringLiteral("DeGyeYakDate"))->setDateText(QStringLiteral("2024-03-01"));
                          w->search();
                          input(w.get(), "EdInSuCompany")->setText(QStringLiteral("한국화재"));
                          input(w.get(), "EdInSuUser")->setText(QStringLiteral("이담당"));
                          w->findChild<DateEdit *>(QStringLiteral("DeGiGanDate1"))->setDateText(QStringLiteral("2024-03-01"));
                          w->findChild<DateEdit *>(QStringLiteral("DeGiGanDate2"))->setDateText(QStringLiteral("2025-03-01"));
                          w->findChild<QRadioButton *>(QStringLiteral("RbDAEIN1In"))->setChecked(true);
                          w->findChild<MoneyEdit *>(QStringLiteral("EdDAEIN1Coin"))->setValue(Money::fromWon(450000));
                          w->findChild<DateEdit *>(QStringLiteral("DeNabBuDate"))->setDateText(QStringLiteral("2024-03-01"));
                          w->findChild<MoneyEdit *>(QStringLiteral("EdNabBuMoney"))->setValue(Money::fromWon(100000));
                          // Nothing is selected from a list here: the screen's own save creates
                          // the contract, and the later saves compare against this seat's write.
                          w->save();
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "EdInSuUser", QStringLiteral("SELECT INSUUSER FROM BOHEOM"),
                      QStringLiteral("UPDATE BOHEOM SET INSUCOMPANY='동부화재'"), "EdInSuCompany", QStringLiteral("SELECT INSUCOMPANY FROM BOHEOM"),
                      QStringLiteral("동부화재"), [](QWidget *w) { as<TFmBoHeom>(w)->save(); },
                      [](QWidget *w) { as<TFmBoHeom>(w)->deleteContract(); }};
    cases << CardCase{"account",
                      [](Env &e) {
                          e.dm.AdoConnR.execute(QStringLiteral("INSERT INTO USERID (ID, PASS, USERNAME, DEPARTMENT, GUBUN, HIMASTER) "
                                                                "VALUES ('KIM', '1111', '김직원', '영업', 'A', '')"));
                          auto w = std::make_unique<TFmID>(e.dm.AdoConnR, e.prompt);
                          w->reload();
                          auto *list = w->findChild<DataGrid *>(QStringLiteral("Grid_UserId"))->rowsModel();
                          // The row is found by ID rather than by position, because the list can
                          // hold other accounts.
                          w->selectRow(list->find(QStringLiteral("ID"), QStringLiteral("KIM")));
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "Ed_UserName", QStringLiteral("SELECT USERNAME FROM USERID WHERE ID='KIM'"),
                      QStringLiteral("UPDATE USERID SET PASS='2222', DEPARTMENT='관리' WHERE ID='KIM'"), "Ed_PassWord1",
                      QStringLiteral("SELECT PASS FROM USERID WHERE ID='KIM'"), QStringLiteral("2222"),
                      [](QWidget *w) { as<TFmID>(w)->save(true); }, [](QWidget *w) { as<TFmID>(w)->deleteCurrent(); },
                      [](QWidget *w) {
                          // The account screen empties its inputs after a save, so KIM is selected
                          // again by ID before the third save.
                          auto *list = w->findChild<DataGrid *>(QStringLiteral("Grid_UserId"))->rowsModel();
                          as<TFmID>(w)->selectRow(list->find(QStringLiteral("ID"), QStringLiteral("KIM")));
                      }};
    cases << CardCase{"business list",
                      [](Env &e) {
                          e.dm.AdoConnR.execute(QStringLiteral("INSERT INTO CARUSERLIST (SEQNO, SANGHO, TEL, DAEPYO) VALUES ('2024-01-01-001', '갑상사', '02-777', '최대표')"));
                          auto w = std::make_unique<TFmUserList>(e.dm, e.prompt, e.login, nullptr);
                          w->reload();
                          w->selectRow(0);
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "EdName", QStringLiteral("SELECT DAEPYO FROM CARUSERLIST"),
                      QStringLiteral("UPDATE CARUSERLIST SET TEL='02-888'"), "EdTel", QStringLiteral("SELECT TEL FROM CARUSERLIST"),
                      QStringLiteral("02-888"), [](QWidget *w) { as<TFmUserList>(w)->modify(); },
                      [](QWidget *w) { as<TFmUserList>(w)->deleteCurrent(); }};
    cases << CardCase{"company record",
                      [](Env &e) {
                          e.dm.AdoConnR.execute(QStringLiteral("INSERT INTO CARUSER (SANGHO, TEL, DAEPYO) VALUES ('도브라', '02-555', '정대표')"));
                          auto w = std::make_unique<TFmUser>(e.dm, e.prompt, e.login);
                          // The company record is a single record loaded by load(), with no row to
                          // select. It has no delete, which is why it is last.
                          w->load();
                          return std::unique_ptr<QWidget>(std::move(w));
                      },
                      "EdName", QStringLiteral("SELECT DAEPYO FROM CARUSER"),
                      QStringLiteral("UPDATE CARUSER SET TEL='02-666'"), "EdTel", QStringLiteral("SELECT TEL FROM CARUSER"),
                      QStringLiteral("02-666"), [](QWidget *w) { as<TFmUser>(w)->save(); }, nullptr};
    return cases;
}

class Seats : public test::ScreenFixture, public ::testing::WithParamInterface<int> {
protected:
    // Stores the rows every case shares through the fixture's db() before any case opens its
    // screen.
    void SetUp() override { vehicleAndContract(db()); }
    std::unique_ptr<QWidget> openCase(const CardCase &c)
    {
        Env env{*dm, prompt, login, context()};
        std::unique_ptr<QWidget> w = c.open(env);
        // Prompts shown while opening are dropped, so the checks see only those from the save or
        // delete under test.
        prompt.shown.clear();
        return w;
    }
    // The other seat: a connection of its own on the same database.
    std::unique_ptr<TDM> other = install.makeDM();
    QString stored(const QString &sql)
    {
        const DbRows r = db().query(sql);
        return r.isEmpty() ? QStringLiteral("<none>") : valueText(r.value(0, 0)).remove(QStringLiteral(".0000"));
    }
};

using SeatsDelete = Seats;

std::string caseName(const ::testing::TestParamInfo<int> &info)
{
    // Test names replace spaces with underscores, because gtest names allow only letters, digits
    // and underscores. For example, "station code" becomes "station_code".
    QString name = QString::fromLatin1(cardCases()[info.param].name);
    return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
}

} // namespace

// The save after another seat's: nothing written over it, the message, the
// card showing the stored row with the user's typing kept; the next save
// stores both, and a save after one's own save goes through.
TEST_P(Seats, ACardNeverWritesOverAnotherSeatsSave)
{
    const CardCase c = cardCases()[GetParam()];
    std::unique_ptr<QWidget> w = openCase(c);
    ASSERT_TRUE(w);
    // The typed column's value is captured before the other seat acts, so the refused save can be
    // shown to have left it untouched.
    const QString before = stored(c.typedColumn);
    // The other seat writes after the card loaded its row but before the user types, which is the
    // conflict being tested.
    other->AdoConnR.execute(c.otherSave);
    input(w.get(), c.typedInput)->setText(QStringLiteral("입력값"));
    c.save(w.get());
    // Exactly one prompt, the changed message, is expected; no other message or confirmation may
    // appear.
    EXPECT_EQ(prompt.texts(), QStringList(kChanged));
    EXPECT_EQ(stored(c.otherColumn), c.otherValue);
    EXPECT_EQ(stored(c.typedColumn), before);
    // The card shows what is stored, and what the user typed.
    EXPECT_TRUE(input(w.get(), c.otherInput)->text().remove(QLatin1Char(',')).startsWith(c.otherValue))
        << input(w.get(), c.otherInput)->text().toStdString();
    EXPECT_EQ(input(w.get(), c.typedInput)->text(), QStringLiteral("입력값"));

    // Saved again: both seats' values are stored.
    prompt.shown.clear();
    // The card now holds the reloaded row, so this save must see no conflict and store the typed
    // value over the other seat's change.
    c.save(w.get());
    EXPECT_FALSE(prompt.texts().contains(kChanged)) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(c.typedColumn), QStringLiteral("입력값"));
    EXPECT_EQ(stored(c.otherColumn), c.otherValue);
    // After its own save, the next one goes through too.
    if (c.loadAgain) c.loadAgain(w.get());
    input(w.get(), c.typedInput)->setText(QStringLiteral("다시"));
    prompt.shown.clear();
    // The third save proves that the screen's own second save updated what it compares against, so
    // it is not mistaken for another seat's change.
    c.save(w.get());
    EXPECT_FALSE(prompt.texts().contains(kChanged)) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(c.typedColumn), QStringLiteral("다시"));
}

// A delete of a row another seat changed since it was listed deletes
// nothing and shows the stored row; deleted again, it goes.
TEST_P(SeatsDelete, ADeleteNeverRemovesARowChangedElsewhere)
{
    const CardCase c = cardCases()[GetParam()];
    // A case without a remove fails here instead of calling a null function.
    ASSERT_TRUE(c.remove);
    std::unique_ptr<QWidget> w = openCase(c);
    ASSERT_TRUE(w);
    other->AdoConnR.execute(c.otherSave);
    // The scripted yes answers the delete confirmation, which also appears among the prompt texts;
    // the checks therefore use contains rather than equality.
    prompt.answers = {true};
    c.remove(w.get());
    EXPECT_TRUE(prompt.texts().contains(kChanged)) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The refused delete must leave the other seat's change in place.
    EXPECT_EQ(stored(c.otherColumn), c.otherValue);

    prompt.shown.clear();
    prompt.answers = {true};
    // After the refused delete the card shows the stored row again, so this second delete must go
    // through.
    c.remove(w.get());
    EXPECT_FALSE(prompt.texts().contains(kChanged)) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(c.otherColumn), QStringLiteral("<none>"));
}

// Range's end is exclusive, so this covers every case in cardCases().
INSTANTIATE_TEST_SUITE_P(Cards, Seats, ::testing::Range(0, int(cardCases().size())), caseName);
// Every card but the company record, which has no delete.
INSTANTIATE_TEST_SUITE_P(Cards, SeatsDelete, ::testing::Range(0, int(cardCases().size()) - 1), caseName);
