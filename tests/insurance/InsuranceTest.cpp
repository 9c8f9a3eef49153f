#include "insurance/InsuranceLedger.h"
#include "insurance/InsuranceLists.h"
#include "insurance/InsuranceSave.h"
#include "insurance/TFmBoHeom.h"
#include "reports/ReportModel.h"
#include "support/ScreenFixture.h"
#include "support/Xlsx.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/PickList.h"
#include "ui/RowsModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace dovra;

namespace {
QString won(const QVariant &v)
{
    return QString::number(valueMoney(v).roundedWon());
}
} // namespace

class Insurance : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('서울1가1', '굴삭기', 'DOVRA')"));
        db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME, USERNO) VALUES ('경기2나2', '지게차', 'KIM')"));
    }
    template <typename T = QLineEdit> static T *field(QWidget *w, const char *name)
    {
        T *f = w->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(f) << name;
        return f;
    }
    static void date(QWidget *w, const char *name, const QString &text) { field<DateEdit>(w, name)->setDateText(text); }
    static void amount(QWidget *w, const char *name, qint64 value) { field<MoneyEdit>(w, name)->setValue(Money::fromWon(value)); }
    // Opens the work area of a vehicle and contract date.
    static bool open(TFmBoHeom &w, const QString &car, const QString &day)
    {
        field(&w, "EdCarNo")->setText(car);
        date(&w, "DeGyeYakDate", day);
        return w.search();
    }
    // The contract part every save needs: a period and one joined coverage.
    static void fillContract(TFmBoHeom &w, qint64 premium, const QString &from = QStringLiteral("2024-03-01"),
                             const QString &to = QStringLiteral("2025-03-01"))
    {
        field(&w, "EdInSuCompany")->setText(QStringLiteral("한국화재"));
        date(&w, "DeGiGanDate1", from);
        date(&w, "DeGiGanDate2", to);
        field<QRadioButton>(&w, "RbDAEIN1In")->setChecked(true);
        amount(&w, "EdDAEIN1Coin", premium);
    }
    static void pay(TFmBoHeom &w, const QString &day, qint64 value)
    {
        date(&w, "DeNabBuDate", day);
        amount(&w, "EdNabBuMoney", value);
    }
    static void change(TFmBoHeom &w, const QString &day, qint64 value, const QString &what = QStringLiteral("차량 변경"))
    {
        date(&w, "DeChangeDate", day);
        amount(&w, "EdChangeMoney", value);
        field(&w, "EdChangeBigo")->setText(what);
    }
    // The ledger as stored: "kind date change paid remaining" per row.
    QStringList storedLedger(int addNo)
    {
        const DbRows r = db().query(ledgerSql(addNo));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.text(i, QStringLiteral("GUBUN")), r.text(i, QStringLiteral("YOUNGSUDATE")), won(r.value(i, QStringLiteral("CHANGEMONEY"))),
                            won(r.value(i, QStringLiteral("NABBUMONEY"))), won(r.value(i, QStringLiteral("REMAINMONEY"))));
        return out;
    }
    QString counters(int addNo)
    {
        const DbRows r = db().query(QStringLiteral("Select UseNabIb, HwanKeub, RealCoin, ToTalCoin From BoHeom Where AddNo=%1").arg(addNo));
        return QStringLiteral("paid %1, changes %2, real %3 of %4")
            .arg(won(r.value(0, QStringLiteral("USENABIB"))), won(r.value(0, QStringLiteral("HWANKEUB"))), won(r.value(0, QStringLiteral("REALCOIN"))),
                 won(r.value(0, QStringLiteral("TOTALCOIN"))));
    }
    int rowOf(const TFmBoHeom &w, const QString &kind, const QString &day)
    {
        for (int r = 0; r < w.ledger()->rowCount(); ++r)
            if (w.ledger()->text(r, QStringLiteral("GUBUN")) == kind && w.ledger()->text(r, QStringLiteral("YOUNGSUDATE")) == day) return r;
        return -1;
    }
};

// A contract with a change and payments: the running balance row by row,
// one payment row per date, and a delete recomputed from the stored total.
TEST_F(Insurance, LedgerKeepsTheRunningBalance)
{
    TFmBoHeom w(context());
    ASSERT_TRUE(open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01")));
    fillContract(w, 1000000);
    EXPECT_EQ(field<MoneyEdit>(&w, "EdToTalCoin")->value(), Money::fromWon(1000000));
    change(w, QStringLiteral("2024-03-01"), -50000);
    pay(w, QStringLiteral("2024-03-01"), 300000);
    w.save();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("추가하였습니다."));
    const int addNo = w.contractInWork();
    ASSERT_EQ(addNo, 1); // the first contract of an empty table
    // On one date the change comes before the payment.
    EXPECT_EQ(storedLedger(addNo), QStringList({QStringLiteral("변경 2024-03-01 -50000 0 950000"), QStringLiteral("납부 2024-03-01 0 300000 650000")}));
    EXPECT_EQ(counters(addNo), QStringLiteral("paid 1, changes -50000, real 950000 of 1000000"));
    EXPECT_EQ(field<MoneyEdit>(&w, "EdRealCoin")->value(), Money::fromWon(950000));

    // Two more payments; then the first one corrected on the same date: still one row for it.
    w.findChild<QPushButton *>(QStringLiteral("BtnChangeClear"))->click();
    pay(w, QStringLiteral("2024-04-01"), 200000);
    w.save();
    pay(w, QStringLiteral("2024-05-01"), 100000);
    w.save();
    pay(w, QStringLiteral("2024-03-01"), 250000);
    w.save();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("수정하였습니다."));
    EXPECT_EQ(storedLedger(addNo), QStringList({QStringLiteral("변경 2024-03-01 -50000 0 950000"), QStringLiteral("납부 2024-03-01 0 250000 700000"),
                                                QStringLiteral("납부 2024-04-01 0 200000 500000"), QStringLiteral("납부 2024-05-01 0 100000 400000")}));
    EXPECT_EQ(counters(addNo), QStringLiteral("paid 3, changes -50000, real 950000 of 1000000"));

    // Delete the middle payment while the screen shows an unsaved premium:
    // the balances follow the stored total, the later ones rise by its amount.
    amount(&w, "EdDAEIN1Coin", 5000000);
    w.ledgerGrid()->setCurrentRowIndex(rowOf(w, QStringLiteral("납부"), QStringLiteral("2024-04-01")));
    prompt.answers = {true};
    w.deletePayment();
    EXPECT_EQ(storedLedger(addNo), QStringList({QStringLiteral("변경 2024-03-01 -50000 0 950000"), QStringLiteral("납부 2024-03-01 0 250000 700000"),
                                                QStringLiteral("납부 2024-05-01 0 100000 600000")}));
    EXPECT_EQ(counters(addNo), QStringLiteral("paid 2, changes -50000, real 950000 of 1000000"));
    EXPECT_EQ(field<MoneyEdit>(&w, "EdUseNabIb")->value(), Money::fromWon(2));

    // Each delete button deletes only its own kind.
    w.ledgerGrid()->setCurrentRowIndex(rowOf(w, QStringLiteral("변경"), QStringLiteral("2024-03-01")));
    prompt.shown.clear();
    w.deletePayment();
    // Refused before the question.
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("선택한 자료는 보험 변경 자료입니다. 보험변경삭제 버튼으로 삭제하세요.")));
    EXPECT_EQ(storedLedger(addNo).size(), 3);
    prompt.answers = {true};
    w.deleteChange();
    EXPECT_EQ(storedLedger(addNo), QStringList({QStringLiteral("납부 2024-03-01 0 250000 750000"), QStringLiteral("납부 2024-05-01 0 100000 650000")}));
    EXPECT_EQ(counters(addNo), QStringLiteral("paid 2, changes 0, real 1000000 of 1000000"));
}

// A search loads the latest payment and change into their panels; a date
// without a contract falls back to the latest one; no contract: empty form.
TEST_F(Insurance, SearchLoadsTheContractOrTheLatestOne)
{
    {
        TFmBoHeom w(context());
        open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
        fillContract(w, 600000);
        field(&w, "EdGyeYakJa")->setText(QStringLiteral("홍길동"));
        w.findChild<QPushButton *>(QStringLiteral("BtnSameAs"))->click();
        field<QRadioButton>(&w, "RbAge3")->setChecked(true); // 만26세
        change(w, QStringLiteral("2024-04-10"), 30000, QStringLiteral("운전자 추가"));
        pay(w, QStringLiteral("2024-03-01"), 200000);
        w.save();
        field<QRadioButton>(&w, "RbCard")->setChecked(true);
        pay(w, QStringLiteral("2024-05-01"), 100000);
        w.save();
    }
    EXPECT_EQ(text(QStringLiteral("Select UserAge From BoHeom")), QStringLiteral("26세"));
    EXPECT_EQ(text(QStringLiteral("Select PiBoHeomJa From BoHeom")), QStringLiteral("홍길동"));
    EXPECT_EQ(text(QStringLiteral("Select ZipCode From BoHeom")), QStringLiteral("-"));

    // A total stored by another program stands until a premium is changed here.
    db().execute(QStringLiteral("Update BoHeom Set ToTalCoin=650000"));
    {
        // Saving a payment keeps that total; it changes only with a premium.
        TFmBoHeom again(context());
        open(again, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
        pay(again, QStringLiteral("2024-06-01"), 50000);
        again.save();
        EXPECT_EQ(text(QStringLiteral("Select ToTalCoin From BoHeom")), QStringLiteral("650000"));
        amount(&again, "EdDAEIN1Coin", 610000);
        again.save();
        EXPECT_EQ(text(QStringLiteral("Select ToTalCoin From BoHeom")), QStringLiteral("610000"));
        db().execute(QStringLiteral("Update BoHeom Set ToTalCoin=650000"));
        db().execute(QStringLiteral("Delete From NabBuKeum Where YoungSuDate='2024-06-01'"));
        recomputeLedger(db(), 1);
    }
    TFmBoHeom w(context());
    prompt.shown.clear();
    ASSERT_TRUE(open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-12-31")));
    EXPECT_EQ(field<MoneyEdit>(&w, "EdToTalCoin")->value(), Money::fromWon(650000));
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("해당 계약일의 자료가 없어서 최근 계약건을 불러옵니다.")));
    EXPECT_EQ(field<DateEdit>(&w, "DeGyeYakDate")->dateText(), QStringLiteral("2024-03-01"));
    EXPECT_EQ(field(&w, "EdCarName")->text(), QStringLiteral("굴삭기"));
    EXPECT_TRUE(field<QRadioButton>(&w, "RbAge3")->isChecked());
    EXPECT_TRUE(field<QRadioButton>(&w, "RbDAEIN1In")->isChecked());
    EXPECT_FALSE(field<MoneyEdit>(&w, "EdDAEIN2Coin")->isEnabled());
    EXPECT_EQ(field<DateEdit>(&w, "DeNabBuDate")->dateText(), QStringLiteral("2024-05-01"));
    EXPECT_TRUE(field<QRadioButton>(&w, "RbCard")->isChecked());
    EXPECT_EQ(field<DateEdit>(&w, "DeChangeDate")->dateText(), QStringLiteral("2024-04-10"));
    EXPECT_EQ(field(&w, "EdChangeBigo")->text(), QStringLiteral("운전자 추가"));
    // Choosing a ledger row takes it into its panel.
    w.ledgerGrid()->rowChosen(rowOf(w, QStringLiteral("납부"), QStringLiteral("2024-03-01")));
    EXPECT_EQ(field<MoneyEdit>(&w, "EdNabBuMoney")->value(), Money::fromWon(200000));
    EXPECT_TRUE(field<QRadioButton>(&w, "RbCash")->isChecked());

    prompt.shown.clear();
    ASSERT_TRUE(open(w, QStringLiteral("경기2나2"), QStringLiteral("2024-03-01")));
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(w.contractInWork(), 0);
    EXPECT_EQ(w.ledger()->rowCount(), 0);
    EXPECT_TRUE(field(&w, "EdInSuCompany")->text().isEmpty());

    // The refusals of the search.
    field(&w, "EdCarNo")->clear();
    EXPECT_FALSE(w.search());
    date(&w, "DeGyeYakDate", QStringLiteral("2024-03"));
    field(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    EXPECT_FALSE(w.search());
    EXPECT_EQ(prompt.texts().mid(prompt.texts().size() - 2),
              QStringList({QStringLiteral("차량 번호가 누락이 되어 있습니다."), QStringLiteral("계약일을 바르게 입력하세요")}));
}

// What is refused before anything is written.
TEST_F(Insurance, BadDatesAreRefusedAndNothingIsWritten)
{
    const struct {
        const char *box;
        QString text;
        QString message;
    } cases[] = {
        {"DeChangeDate", QStringLiteral("2024-03-  "), QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"DeChangeDate", QStringLiteral("2024-02-30"), QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"DeBunNabDate", QStringLiteral("2024-04"), QStringLiteral("차회 보험 분납일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"DeNabBuDate", QString(), QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"DeGiGanDate2", QStringLiteral("2025-13-01"), QStringLiteral("보험기간이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
    };
    for (const auto &c : cases) {
        TFmBoHeom w(context());
        open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
        fillContract(w, 500000);
        change(w, QStringLiteral("2024-03-05"), 10000);
        pay(w, QStringLiteral("2024-03-01"), 100000);
        date(&w, c.box, c.text);
        prompt.shown.clear();
        w.save();
        EXPECT_EQ(prompt.texts(), QStringList(c.message)) << c.box;
        EXPECT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 0) << c.box;
        EXPECT_EQ(count(QStringLiteral("select count(*) from NabBuKeum")), 0) << c.box;
    }
    // An empty change date records no change; an empty next instalment date is stored as the empty date text.
    TFmBoHeom w(context());
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    fillContract(w, 500000);
    pay(w, QStringLiteral("2024-03-01"), 100000);
    w.save();
    EXPECT_EQ(count(QStringLiteral("select count(*) from NabBuKeum where GuBun='변경'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NabBuKeum where GuBun='납부'")), 1);
    EXPECT_EQ(text(QStringLiteral("Select BunNabDate From BoHeom")).trimmed(), QStringLiteral("-  -"));
    // Before a search there is no work area; an unregistered vehicle is not saved.
    TFmBoHeom fresh(context());
    field(&fresh, "EdCarNo")->setText(QStringLiteral("서울1가1"));
    prompt.shown.clear();
    fresh.save();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("작업영역을 설정하지 않았습니다. 차량번호, 계약일을 선택하여 등록(F2) 버튼을 눌러주세요.")));
    open(fresh, QStringLiteral("없는차"), QStringLiteral("2024-03-01"));
    fillContract(fresh, 1000);
    pay(fresh, QStringLiteral("2024-03-01"), 1000);
    prompt.shown.clear();
    fresh.save();
    EXPECT_TRUE(prompt.texts().value(0).startsWith(QStringLiteral("등록이 안된 차량번호를 입력 하셨거나"))) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 1);
}

// A contract is never written over another one, whoever entered it.
TEST_F(Insurance, SavingNeverOverwritesAnotherContract)
{
    {
        TFmBoHeom w(context());
        open(w, QStringLiteral("경기2나2"), QStringLiteral("2024-03-01"));
        fillContract(w, 700000);
        pay(w, QStringLiteral("2024-03-01"), 100000);
        w.save();
    }
    ASSERT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 1);
    // A C-grade user who does not see that contract starts a new one on the same vehicle and date.
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("LEE"));
    TFmBoHeom w(context());
    ASSERT_TRUE(open(w, QStringLiteral("경기2나2"), QStringLiteral("2024-03-01")));
    EXPECT_EQ(w.contractInWork(), 0);
    fillContract(w, 1);
    pay(w, QStringLiteral("2024-03-02"), 1);
    prompt.shown.clear();
    w.save();
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("동일한 일자의 계약건이 존재합니다. 자료를 불러옵니다."));
    EXPECT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 1);
    EXPECT_EQ(text(QStringLiteral("select TotalCoin from BoHeom")), QStringLiteral("700000"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from NabBuKeum")), 1);
}

// Another contract date than the loaded contract's starts a new contract
// with empty panels; the loaded contract stays as it was.
TEST_F(Insurance, ChangingTheContractDateStartsANewContract)
{
    TFmBoHeom w(context());
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    fillContract(w, 800000);
    pay(w, QStringLiteral("2024-03-01"), 400000);
    w.save();
    const int first = w.contractInWork();
    auto *day = field<DateEdit>(&w, "DeGyeYakDate");
    day->setFocus();
    day->selectAll();
    QTest::keyClicks(day, QStringLiteral("20250301"));
    ASSERT_EQ(day->dateText(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(w.contractInWork(), 0);
    EXPECT_EQ(field<DateEdit>(&w, "DeNabBuDate")->dateText().trimmed(), QStringLiteral("-  -"));
    EXPECT_EQ(w.ledger()->rowCount(), 0);
    pay(w, QStringLiteral("2025-03-01"), 100000);
    w.save();
    EXPECT_NE(w.contractInWork(), first);
    EXPECT_EQ(storedLedger(first), QStringList(QStringLiteral("납부 2024-03-01 0 400000 400000")));
    EXPECT_EQ(storedLedger(w.contractInWork()), QStringList(QStringLiteral("납부 2025-03-01 0 100000 700000")));
}

// A deleted contract takes its ledger with it, and no later contract takes
// over its number's payments (also on an older database whose ledger rows
// could outlive their contract).
TEST_F(Insurance, DeletedContractLeavesNoPaymentsBehind)
{
    TFmBoHeom w(context());
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    fillContract(w, 900000);
    pay(w, QStringLiteral("2024-03-01"), 300000);
    w.save();
    ASSERT_EQ(w.contractInWork(), 1);
    prompt.answers = {true};
    w.deleteContract();
    EXPECT_EQ(w.contractInWork(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NabBuKeum")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 0);
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-06-01"));
    fillContract(w, 500000);
    pay(w, QStringLiteral("2024-06-01"), 100000);
    w.save();
    EXPECT_EQ(storedLedger(w.contractInWork()), QStringList(QStringLiteral("납부 2024-06-01 0 100000 400000")));

    // Ledger rows left without their contract (no foreign key) hold their number.
    db().execute(QStringLiteral("ALTER TABLE NABBUKEUM DROP CONSTRAINT FK_NABBUKEUM_ADDNO"));
    db().execute(QStringLiteral("INSERT INTO NABBUKEUM (ADDNO, GUBUN, YOUNGSUDATE, CHANGEMONEY, NABBUMONEY, REMAINMONEY) VALUES (7, '납부', '2023-01-01', 0, 5000, 0)"));
    EXPECT_EQ(nextContractNumber(db()), 8);
}

// Saving re-aims the vehicle's insurance alarms, one question per differing row.
TEST_F(Insurance, SaveReaimsTheInsuranceAlarms)
{
    for (const char *sql : {
             "INSERT INTO ALARM (ALARMNAME, GUBUN) VALUES ('보험만기', '만기일')",
             "INSERT INTO ALARM (ALARMNAME, GUBUN) VALUES ('보험분납', '분납일')",
             "INSERT INTO CARALARM (CARNO, ALARMNAME, ALARMWAY, GIJUN, GIJUNVALUE, BEFOREVALUE, REALVALUE, RUNVALUE, ALARMFREE, USERNO) "
             "VALUES ('서울1가1', '보험만기', '일자', '이전', ' ', '3', '2024-01-01', '2023-12-29', 1, 'DOVRA')",
             "INSERT INTO CARALARM (CARNO, ALARMNAME, ALARMWAY, GIJUN, GIJUNVALUE, BEFOREVALUE, REALVALUE, RUNVALUE, ALARMFREE, USERNO) "
             "VALUES ('서울1가1', '보험분납', '일자', '당일', ' ', '0', '2024-01-01', '2024-01-01', 0, 'DOVRA')"})
        db().execute(QString::fromUtf8(sql));
    TFmBoHeom w(context());
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    fillContract(w, 500000, QStringLiteral("2024-03-01"), QStringLiteral("2025-03-10"));
    date(&w, "DeBunNabDate", QStringLiteral("2024-06-01"));
    pay(w, QStringLiteral("2024-03-01"), 100000);
    prompt.answers = {true, false};
    w.save();
    QStringList questions;
    for (const auto &s : prompt.shown)
        if (s.kind == QLatin1String("question")) questions << s.text;
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].contains(QStringLiteral("2025-03-10"))) << questions[0].toStdString();
    EXPECT_TRUE(questions[1].contains(QStringLiteral("2024-06-01"))) << questions[1].toStdString();
    // Yes moved and re-armed the expiry alarm; No left the instalment alarm.
    EXPECT_EQ(text(QStringLiteral("select RealValue || ' ' || RunValue || ' ' || AlarmFree from CarAlarm where AlarmName='보험만기'")),
              QStringLiteral("2025-03-10 2025-03-07 0"));
    EXPECT_EQ(text(QStringLiteral("select RealValue from CarAlarm where AlarmName='보험분납'")), QStringLiteral("2024-01-01"));
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("추가하였습니다."));
}

// A failed save keeps the contract in work and what was typed.
TEST_F(Insurance, FailedSaveKeepsTheWork)
{
    TFmBoHeom w(context());
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    fillContract(w, 900000);
    pay(w, QStringLiteral("2024-03-01"), 300000);
    w.save();
    const int addNo = w.contractInWork();
    db().execute(QStringLiteral("ALTER TABLE NABBUKEUM ADD CONSTRAINT CK_TEST_LIMIT CHECK (NABBUMONEY < 500000)"));
    field(&w, "EdInSuNo")->setText(QStringLiteral("P-123"));
    pay(w, QStringLiteral("2024-04-01"), 600000);
    prompt.shown.clear();
    w.save();
    EXPECT_TRUE(prompt.texts().value(0).startsWith(QStringLiteral("등록이 안된 차량번호를"))) << prompt.texts().join('|').toStdString();
    EXPECT_EQ(w.contractInWork(), addNo);
    EXPECT_EQ(field(&w, "EdInSuNo")->text(), QStringLiteral("P-123"));
    EXPECT_EQ(text(QStringLiteral("select InSuNo from BoHeom")), QString()); // rolled back whole
    EXPECT_EQ(storedLedger(addNo).size(), 1);
    // Corrected, the same work saves onto the same contract.
    pay(w, QStringLiteral("2024-04-01"), 300000);
    w.save();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("수정하였습니다."));
    EXPECT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 1);
    EXPECT_EQ(text(QStringLiteral("select InSuNo from BoHeom")), QStringLiteral("P-123"));
}

// Renewal keeps the vehicle and the parties, clears the rest; the old
// contract is untouched and the new one has its own number.
TEST_F(Insurance, RenewalStartsANewContractFromTheOldOne)
{
    TFmBoHeom w(context());
    w.startRenewal();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("재계약하고자 하는 이전 보험 내역을 불러오기 하세요."));
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    fillContract(w, 900000);
    field(&w, "EdInSuNo")->setText(QStringLiteral("P-1"));
    field(&w, "EdGyeYakJa")->setText(QStringLiteral("홍길동"));
    pay(w, QStringLiteral("2024-03-01"), 300000);
    w.save();
    w.startRenewal();
    ASSERT_TRUE(w.renewalPanel()->isVisibleTo(&w));
    date(&w, "DeReGyeYakDate", QStringLiteral("2025-03-01"));
    w.renew();
    EXPECT_FALSE(w.renewalPanel()->isVisibleTo(&w));
    EXPECT_EQ(w.contractInWork(), 0);
    EXPECT_EQ(field(&w, "EdInSuCompany")->text(), QStringLiteral("한국화재"));
    EXPECT_EQ(field(&w, "EdGyeYakJa")->text(), QStringLiteral("홍길동"));
    EXPECT_TRUE(field(&w, "EdInSuNo")->text().isEmpty());
    EXPECT_EQ(field<MoneyEdit>(&w, "EdToTalCoin")->value(), Money());
    EXPECT_EQ(w.ledger()->rowCount(), 0);
    fillContract(w, 950000, QStringLiteral("2025-03-01"), QStringLiteral("2026-03-01"));
    pay(w, QStringLiteral("2025-03-01"), 950000);
    w.save();
    EXPECT_EQ(w.contractInWork(), 2);
    EXPECT_EQ(text(QStringLiteral("select InSuNo from BoHeom where AddNo=1")), QStringLiteral("P-1"));
    EXPECT_EQ(storedLedger(1), QStringList(QStringLiteral("납부 2024-03-01 0 300000 600000")));
    // Renewing onto a date that has a contract loads it.
    w.startRenewal();
    date(&w, "DeReGyeYakDate", QStringLiteral("2024-03-01"));
    prompt.shown.clear();
    w.renew();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("재계약일에 해당하는 자료가 있습니다. 불러옵니다.")));
    EXPECT_EQ(w.contractInWork(), 1);
    // Earlier contracts of the vehicle, newest first; choosing one loads it.
    w.showPreviousContracts();
    ASSERT_TRUE(w.previousList()->isVisibleTo(&w));
    ASSERT_EQ(w.previousList()->rows().size(), 2);
    EXPECT_EQ(w.previousList()->rows().text(0, QStringLiteral("GYEYAKDATE")), QStringLiteral("2025-03-01"));
    w.previousList()->chooseCurrent();
    EXPECT_EQ(w.contractInWork(), 2);
}

TEST_F(Insurance, GradeBOnlyLooks)
{
    login = test::loginAs(LoginState::gradeB());
    TFmBoHeom w(context());
    for (const char *name : {"BtnReGyeYak", "BtnDel", "BtnSave", "BtnChangeDel", "BtnChangeClear", "BtnPayDel", "BtnPayClear"})
        EXPECT_FALSE(field<QPushButton>(&w, name)->isEnabled()) << name;
    for (const char *name : {"BtnSearch", "BtnPrev", "BtnBoHeomSt", "BtnClear"}) EXPECT_TRUE(field<QPushButton>(&w, name)->isEnabled()) << name;
}

class InsuranceLists : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        auto contract = [this](int addNo, const char *user, const char *car, const char *from, const char *to, const char *next) {
            db().execute(QStringLiteral("INSERT INTO BOHEOM (ADDNO, USERNO, CARNO, GYEYAKDATE, GIGANDATE1, GIGANDATE2, BUNNABDATE, INSUCOMPANY, TOTALCOIN) "
                                        "VALUES (%1, '%2', '%3', '%4', '%4', '%5', '%6', '한국화재', 1200000)")
                             .arg(addNo)
                             .arg(QString::fromUtf8(user), QString::fromUtf8(car), QString::fromUtf8(from), QString::fromUtf8(to), QString::fromUtf8(next)));
        };
        for (const char *car : {"서울1가1", "경기2나2", "인천3다3"})
            db().execute(QStringLiteral("INSERT INTO CAR (CARNO, CARNAME) VALUES ('%1', '차')").arg(QString::fromUtf8(car)));
        contract(1, "DOVRA", "서울1가1", "2023-03-01", "2024-03-01", "2023-09-01");
        contract(2, "DOVRA", "서울1가1", "2024-03-01", "2025-03-01", "2024-09-01");
        contract(3, "KIM", "서울1가1", "2024-03-05", "2025-03-01", "    -  -  "); // same latest expiry: a tie
        contract(4, "KIM", "경기2나2", "2024-03-10", "2025-03-10", "2024-03-20");
        contract(5, "KIM", "인천3다3", "2022-03-10", "2023-03-10", "    -  -  ");
        auto payment = [this](int addNo, const char *day, int amount) {
            db().execute(QStringLiteral("INSERT INTO NABBUKEUM (ADDNO, GUBUN, YOUNGSUDATE, CHANGEMONEY, NABBUMONEY, REMAINMONEY) "
                                        "VALUES (%1, '납부', '%2', 0, %3, 0)")
                             .arg(addNo)
                             .arg(QString::fromUtf8(day))
                             .arg(amount));
        };
        payment(2, "2024-03-01", 400000);
        payment(2, "2024-04-01", 400000);
        payment(2, "2024-05-01", 400000);
        payment(4, "2024-04-30", 100000);
        payment(4, "2024-05-01", 100000);
        db().execute(QStringLiteral("INSERT INTO NABBUKEUM (ADDNO, GUBUN, YOUNGSUDATE, CHANGEMONEY, NABBUMONEY, REMAINMONEY) "
                                    "VALUES (2, '변경', '2024-05-01', 5000, 0, 0)"));
    }
    static QStringList column(const RowsModel *m, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) out << m->text(r, field);
        return out;
    }
};

TEST_F(InsuranceLists, StatusListsEachVehiclesLatestContractsWithTies)
{
    auto carsAndEnds = [this](bool all) {
        const DbRows rows = db().query(insuranceStatusSql(all));
        QStringList out;
        for (int r = 0; r < rows.size(); ++r) out << rows.text(r, QStringLiteral("CARNO")) + QLatin1Char(' ') + rows.text(r, QStringLiteral("GIGANDATE2"));
        return out;
    };
    EXPECT_EQ(carsAndEnds(false), QStringList({QStringLiteral("경기2나2 2025-03-10"), QStringLiteral("서울1가1 2025-03-01"),
                                                QStringLiteral("서울1가1 2025-03-01"), QStringLiteral("인천3다3 2023-03-10")}));
    EXPECT_EQ(carsAndEnds(true).size(), 5);
    EXPECT_EQ(carsAndEnds(true).mid(1, 3), QStringList({QStringLiteral("서울1가1 2024-03-01"), QStringLiteral("서울1가1 2025-03-01"),
                                                        QStringLiteral("서울1가1 2025-03-01")}));

    // Every user sees every vehicle here; the preview is the ruled form.
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("LEE"));
    TFmBoHeomSt w(context());
    ASSERT_TRUE(w.preview());
    ASSERT_EQ(output.shown.size(), 1);
    const ReportDocument &doc = output.shown[0];
    EXPECT_EQ(doc.title, QStringLiteral("보험가입현황 출력물"));
    EXPECT_EQ(doc.pages.size(), 1);

    QTemporaryDir dir;
    prompt.fileAnswers = {dir.filePath(QStringLiteral("status.xlsx"))};
    w.includeEarlier()->setChecked(true);
    const test::XlsxContent x = test::readXlsx(w.exportSheet());
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.sheetNames, QStringList(QStringLiteral("보험가입현황")));
    EXPECT_EQ(x.cells.value(QStringLiteral("E1")), QStringLiteral("보험가입현황"));
    EXPECT_EQ(x.cells.value(QStringLiteral("A3")), QStringLiteral("차량번호"));
    EXPECT_EQ(x.cells.value(QStringLiteral("J3")), QStringLiteral("보험사연락처"));
    EXPECT_EQ(x.cells.value(QStringLiteral("A8")), QStringLiteral("인천3다3"));
    EXPECT_EQ(x.cells.value(QStringLiteral("F8")), QStringLiteral("1200000"));

    db().execute(QStringLiteral("DELETE FROM NABBUKEUM"));
    db().execute(QStringLiteral("DELETE FROM BOHEOM"));
    prompt.shown.clear();
    EXPECT_FALSE(w.preview());
    EXPECT_TRUE(w.exportSheet().isEmpty());
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("출력할 자료가 없습니다."), QStringLiteral("등록된 자료가 없습니다.")}));
}

// Payments of a period with their ordinal among all their contract's payments.
TEST_F(InsuranceLists, PaymentDatesCountEveryPaymentOfTheContract)
{
    TFmBoNapbuDate w(context());
    w.print();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("먼저 검색하기를 클릭하여 출력할 자료를 불러오세요")));
    // Both ends inclusive; changes never listed; the third payment counts 3.
    w.setPeriod(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-01"));
    ASSERT_TRUE(w.search());
    EXPECT_EQ(column(w.model(), QStringLiteral("CARNO")), QStringList({QStringLiteral("경기2나2"), QStringLiteral("서울1가1")}));
    EXPECT_EQ(column(w.model(), QStringLiteral("IMSINAPBUCNT")), QStringList({QStringLiteral("2"), QStringLiteral("3")}));
    w.setPeriod(QStringLiteral("2024-03-01"), QStringLiteral("2024-04-30"));
    ASSERT_TRUE(w.search());
    EXPECT_EQ(column(w.model(), QStringLiteral("YOUNGSUDATE")),
              QStringList({QStringLiteral("2024-04-30"), QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01")}));
    EXPECT_EQ(column(w.model(), QStringLiteral("IMSINAPBUCNT")), QStringList({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
    w.print();
    ASSERT_EQ(output.shown.size(), 1);
    EXPECT_EQ(output.shown[0].title, QStringLiteral("보험 납부일자 출력"));

    // A C-grade user sees the payments of their own contracts only.
    login = test::loginAs(LoginState::gradeC(), QStringLiteral("KIM"));
    TFmBoNapbuDate own(context());
    own.setPeriod(QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31"));
    ASSERT_TRUE(own.search());
    EXPECT_EQ(column(own.model(), QStringLiteral("CARNO")), QStringList({QStringLiteral("경기2나2"), QStringLiteral("경기2나2")}));

    prompt.shown.clear();
    for (const QString &bad : {QString(), QStringLiteral("2024-01")}) {
        own.setPeriod(QStringLiteral("2024-01-01"), bad);
        EXPECT_FALSE(own.search());
    }
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("날자를 바르게 입력하세요"), QStringLiteral("날자를 바르게 입력하세요!")}));
}

// Refused saves with the real message boxes, answered as a user would, one
// after another: every refusal is shown, nothing is written, and the window
// saves normally afterwards. DOVRA_REFUSAL_ROUNDS runs it harder (under the
// sanitizers: a few hundred rounds).
TEST_F(Insurance, RefusedSavesWithRealMessageBoxes)
{
    const int rounds = std::max(1, qEnvironmentVariableIntValue("DOVRA_REFUSAL_ROUNDS"));
    QtPrompt real;
    ScreenContext ctx = context();
    TFmBoHeom window(ScreenContext{ctx.dm, real, ctx.login, ctx.reports, ctx.refreshOpenScreens, ctx.openFile, {}, {}});
    window.resize(1300, 640);
    window.show();
    ASSERT_TRUE(open(window, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01")));
    fillContract(window, 500000);
    pay(window, QStringLiteral("2024-03-01"), 100000);
    // Each box is answered with Enter once it is up, as fast as a user holding Enter.
    QStringList seen;
    QTimer answer;
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [&seen] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (!box->isVisible()) return;
            seen << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    answer.start();
    const struct {
        const char *box;
        QString bad, good, message;
    } cases[] = {
        {"DeGiGanDate2", QStringLiteral("2027-13-41"), QStringLiteral("2025-03-01"), QStringLiteral("보험기간이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"DeGiGanDate1", QStringLiteral("2024-02-30"), QStringLiteral("2024-03-01"), QStringLiteral("보험기간이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"DeChangeDate", QStringLiteral("2024-03-  "), QString(), QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"DeBunNabDate", QStringLiteral("2024-04"), QString(), QStringLiteral("차회 보험 분납일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
        {"DeNabBuDate", QStringLiteral("2024-99-01"), QStringLiteral("2024-03-01"), QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요")},
    };
    auto *save = window.findChild<QPushButton *>(QStringLiteral("BtnSave"));
    ASSERT_TRUE(save);
    QStringList expected;
    for (int r = 0; r < rounds; ++r)
        for (const auto &c : cases) {
            date(&window, c.box, c.bad);
            // Twice in a row, as a user who did not read the first message.
            save->click();
            save->click();
            expected << c.message << c.message;
            date(&window, c.box, c.good);
        }
    answer.stop();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from NabBuKeum")), 0);
    // The window still works: a good save goes through (its message answered too).
    seen.clear();
    answer.start();
    save->click();
    answer.stop();
    EXPECT_EQ(count(QStringLiteral("select count(*) from BoHeom")), 1) << seen.join(QLatin1Char('|')).toStdString();
}

// The ledger row of a day is added once and then changed in place: a second
// payment on the same day replaces the first (amount, way, note), a change
// never gets a payment way, and another contract's row is its own.
TEST_F(Insurance, LedgerEntryOfADayIsAddedThenChanged)
{
    db().execute(QStringLiteral("INSERT INTO BoHeom (AddNo, CarNo, GyeYakDate, ToTalCoin) VALUES (7, '서울1가1', '2024-03-01', 500000)"));
    db().execute(QStringLiteral("INSERT INTO BoHeom (AddNo, CarNo, GyeYakDate, ToTalCoin) VALUES (8, '서울1가1', '2024-04-01', 500000)"));
    db().startTransaction();
    upsertLedgerEntry(db(), 7, {LedgerKind::payment(), QStringLiteral("2024-03-01"), Money::fromWon(100000), QStringLiteral("현금"), QStringLiteral("첫 납부")});
    upsertLedgerEntry(db(), 7, {LedgerKind::change(), QStringLiteral("2024-03-01"), Money::fromWon(-20000), QString(), QStringLiteral("환급")});
    upsertLedgerEntry(db(), 7, {LedgerKind::payment(), QStringLiteral("2024-03-01"), Money::fromWon(150000), QStringLiteral("카드"), QStringLiteral("고침")});
    upsertLedgerEntry(db(), 7, {LedgerKind::change(), QStringLiteral("2024-03-01"), Money::fromWon(30000), QString(), QStringLiteral("추가")});
    upsertLedgerEntry(db(), 8, {LedgerKind::payment(), QStringLiteral("2024-03-01"), Money::fromWon(1), QStringLiteral("현금"), QString()});
    db().commit();
    EXPECT_EQ(text(QStringLiteral("SELECT LIST(GuBun || ' ' || COALESCE(NULLIF(PayWay, ''), '-') || ' ' || CAST(ChangeMoney AS INTEGER) || ' ' || "
                                  "CAST(NabBuMoney AS INTEGER) || ' ' || BiGo, ';') FROM (SELECT * FROM NabBuKeum WHERE AddNo=7 ORDER BY GuBun)")),
              QStringLiteral("납부 카드 0 150000 고침;변경 - 30000 0 추가"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NabBuKeum WHERE AddNo=8")), 1);
}

// Another PC pays into the contract on the screen: an untouched screen reads
// the contract again in place and keeps its ledger row; a screen being typed
// in only shows the notice, keeps what was typed and reads again on its own save.
TEST_F(Insurance, SavesElsewhereReadAgainOrShowTheNotice)
{
    TFmBoHeom here(context());
    ASSERT_TRUE(open(here, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01")));
    fillContract(here, 1000000);
    pay(here, QStringLiteral("2024-03-01"), 300000);
    here.save();
    ASSERT_EQ(here.ledger()->rowCount(), 1);

    TFmBoHeom there(context());
    ASSERT_TRUE(open(there, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01")));
    pay(there, QStringLiteral("2024-02-01"), 100000); // sorts before the row shown here
    there.save();
    prompt.shown.clear();
    here.tablesChanged({QStringLiteral("CAROIL")}); // not this screen's tables
    EXPECT_EQ(here.ledger()->rowCount(), 1);
    here.tablesChanged({QStringLiteral("NABBUKEUM")});
    EXPECT_EQ(here.ledger()->rowCount(), 2);
    EXPECT_EQ(here.ledgerGrid()->currentRowIndex(), rowOf(here, QStringLiteral("납부"), QStringLiteral("2024-03-01")));
    EXPECT_EQ(field<MoneyEdit>(&here, "EdUseNabIb")->value(), Money::fromWon(2));
    EXPECT_FALSE(here.noticeShown());
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();

    QTest::keyClicks(field(&here, "EdInSuUser"), QStringLiteral("kim"));
    pay(there, QStringLiteral("2024-05-01"), 100000);
    there.save();
    here.tablesChanged({QStringLiteral("BOHEOM"), QStringLiteral("NABBUKEUM")});
    EXPECT_TRUE(here.noticeShown());
    EXPECT_EQ(here.ledger()->rowCount(), 2);
    EXPECT_EQ(field(&here, "EdInSuUser")->text(), QStringLiteral("kim"));
    here.save();
    EXPECT_FALSE(here.noticeShown());
    EXPECT_EQ(here.ledger()->rowCount(), 3);
    EXPECT_EQ(db().query(QStringLiteral("Select InSuUser From BoHeom")).text(0, QStringLiteral("INSUUSER")).trimmed(), QStringLiteral("kim"));
    EXPECT_EQ(field(&here, "EdInSuUser")->text().trimmed(), QStringLiteral("kim"));
}

// After a delete the screen holds no contract: a save told meanwhile (here:
// another seat's, or one's own delete taken for one) must not read the
// vehicle's other contract into it, and the new contract typed next is
// stored exactly as typed.
TEST_F(Insurance, AfterADeleteNothingIsReadIntoTheEmptiedScreen)
{
    db().execute(QStringLiteral("INSERT INTO BOHEOM (ADDNO, CARNO, GYEYAKDATE, INSUCOMPANY, TOTALCOIN) VALUES (1, '서울1가1', '2023-03-01', '동부화재', 850000)"));
    db().execute(QStringLiteral("INSERT INTO BOHEOM (ADDNO, CARNO, GYEYAKDATE, INSUCOMPANY, TOTALCOIN) VALUES (2, '서울1가1', '2024-03-01', '한국화재', 600000)"));
    TFmBoHeom w(context());
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    ASSERT_EQ(w.contractInWork(), 2);
    prompt.answers = {true};
    w.deleteContract();
    ASSERT_EQ(w.contractInWork(), 0);
    w.tablesChanged({QStringLiteral("BOHEOM"), QStringLiteral("NABBUKEUM")});
    EXPECT_EQ(w.contractInWork(), 0);
    EXPECT_TRUE(field(&w, "EdInSuCompany")->text().isEmpty());
    EXPECT_TRUE(w.noticeShown()); // F5 reads, when the user wants it

    date(&w, "DeGyeYakDate", QStringLiteral("2024-03-01"));
    fillContract(w, 450000);
    pay(w, QStringLiteral("2024-03-01"), 50000);
    w.save();
    EXPECT_EQ(won(db().query(QStringLiteral("SELECT TOTALCOIN FROM BOHEOM WHERE GYEYAKDATE='2024-03-01'")).value(0, 0)), QStringLiteral("450000"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BOHEOM")), 2) << prompt.texts().join('|').toStdString();
}

// 우편번호 takes today's five digits as typed; an empty one is stored "-" as
// before and shows empty.
TEST_F(Insurance, PostCodeOfFiveDigits)
{
    TFmBoHeom w(context());
    open(w, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    fillContract(w, 500000);
    pay(w, QStringLiteral("2024-03-01"), 100000);
    QTest::keyClicks(field(&w, "EdZipCode"), QStringLiteral("06236"));
    w.save();
    EXPECT_EQ(text(QStringLiteral("Select ZipCode From BoHeom")), QStringLiteral("06236"));
    TFmBoHeom again(context());
    open(again, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(field(&again, "EdZipCode")->text(), QStringLiteral("06236"));
    db().execute(QStringLiteral("Update BoHeom Set ZipCode='-'"));
    open(again, QStringLiteral("서울1가1"), QStringLiteral("2024-03-01"));
    EXPECT_TRUE(field(&again, "EdZipCode")->text().isEmpty());
}
