// A stored amount loaded into a money box and saved again unchanged is
// stored exactly as it was, whatever the box's display format: every screen
// that loads amounts and writes them back.
#include "costs/CodeListPanel.h"
#include "costs/TFmCarFee.h"
#include "costs/TFmCarFix.h"
#include "costs/TFmCarOil.h"
#include "costs/TFmOil.h"
#include "insurance/InsuranceLedger.h"
#include "insurance/TFmBoHeom.h"
#include "rentals/ContractCard.h"
#include "rentals/TFmCarRent.h"
#include "services/Settings.h"
#include "support/ScreenFixture.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "vehicles/TFmCarAdd.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

using namespace dovra;

namespace {

// A date text reads as the general date parser reads it: the stored form,
// days that do not exist, blanks, other shapes.
TEST(DateText, ReadsAsTheDateParserDoes)
{
    // The inputs cover valid days, a leap day and its non-leap counterpart, impossible months and
    // days, year zero, a blank masked date, an empty text, unpadded parts, leading and trailing
    // spaces, other separators, a compact form, a sign, a letter, and a five-digit year.
    const char *texts[] = {"2025-01-05", "2024-02-29", "2025-02-29", "2025-13-01", "2025-00-10", "2025-04-31", "0000-01-01",
                           "9999-12-31", "    -  -  ", "", "2025-1-5", "2025-01-05 ", " 2025-01-05", "2025/01/05", "20250105",
                           "+202-01-05", "2025-01-0x", "12345-01-01"};
    for (const char *t : texts) {
        const QString text = QString::fromLatin1(t);
        // Each text must give the same QDate as QDate::fromString with "yyyy-MM-dd", including the
        // invalid date for rejected texts.
        EXPECT_EQ(dateFromText(text), QDate::fromString(text, QStringLiteral("yyyy-MM-dd"))) << t;
        EXPECT_EQ(isDateText(text), QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid()) << t;
    }
    // One positive anchor ensures the loop cannot pass merely because both sides are invalid
    // everywhere.
    EXPECT_EQ(dateFromText(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
}

// A box shows its format, gives back what it was given until typed in.
TEST(MoneyEdit, GivesBackWhatItWasGivenUntilTypedIn)
{
    MoneyEdit box;
    // 3333335000 ticks is 333,333.5, so one tick is a ten-thousandth of a won.
    const Money half = Money::fromTicks(3333335000); // 333,333.5
    box.setValue(half);
    // The display rounds to whole won, 333,333.5 shown as "333,334", while value() still returns
    // the exact half.
    EXPECT_EQ(box.text(), QStringLiteral("333,334"));
    EXPECT_EQ(box.value(), half);
    // Typing gives what the box shows.
    box.setText(QStringLiteral("1,000.5"));
    // Typed text is read at the box's format, so "1,000.5" gives 1001 whole won.
    EXPECT_EQ(box.value(), Money::fromWon(1001));
    // Typing the same text back is typing: the box holds what it shows.
    box.setValue(half);
    box.selectAll();
    // keyClicks makes real edits, so even retyping the shown text replaces the held half with
    // 333334.
    QTest::keyClicks(&box, QStringLiteral("333,334"));
    EXPECT_EQ(box.value(), Money::fromWon(333334));
    // With one optional decimal, 16505500 ticks (1,650.55) shows as "1,650.6" while value() keeps
    // all four places.
    MoneyEdit tenths(nullptr, QStringLiteral("#,0.#"));
    tenths.setValue(Money::fromTicks(16505500)); // 1,650.55
    EXPECT_EQ(tenths.text(), QStringLiteral("1,650.6"));
    EXPECT_EQ(tenths.value(), Money::fromTicks(16505500));
}

class StoredAmounts : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        Settings::write(*dm, QStringLiteral("CARMANAGE"), QStringLiteral("YES"));
        // These rows hold amounts with fractions finer than the boxes display, such as 55555.55,
        // 1000000.5 and 12345.67. A save that wrote back the shown text would change them.
        for (const char *sql : {"INSERT INTO CAR (CARNO, CARNAME, USERNO, MANAGEBI, CARSAYONG) VALUES ('서울1가1', '굴삭기', 'DOVRA', 55555.55, '사용')",
                                "INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('한빛건설', '2024-01-01-00001')",
                                "INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, CARNAME, DEPOSIKEUM, PAYKEUM, ENTERNAME, EXPCHK) "
                                "VALUES ('2024-03-01', '2024-03-31', '서울1가1', '굴삭기', 1000000.5, 333333.25, '한빛건설', 0)",
                                "INSERT INTO CAROIL (OILID, WORKDAY, CARNO, CARNAME, CAROIL, OILDANGA, OILMONEY, OILLITER, OILCOMPANY, CARMILE, USERNO) "
                                "VALUES (1, '2024-03-05', '서울1가1', '굴삭기', '경유', 1650.55, 50000.25, 30.29, '', 15000.5, 'DOVRA')",
                                "INSERT INTO CARFIX (FIXID, WORKDAY, IBGODAY, CHULGODAY, CARNO, CARNAME, MILE, FIXMONEY, FIX, USERNO) "
                                "VALUES (1, '2024-03-05', '2024-03-05', '-  -', '서울1가1', '굴삭기', 15000.5, 70000.5, '점검', 'DOVRA')",
                                "INSERT INTO CARFEELIST (FEELIST) VALUES ('주차비')",
                                "INSERT INTO CARFEE (FIXID, WORKDAY, CARNO, CARNAME, FEELIST, FEE, USERNO) "
                                "VALUES (1, '2024-03-05', '서울1가1', '굴삭기', '주차비', 12345.67, 'DOVRA')",
                                "INSERT INTO OIL (OIL, DANGA) VALUES ('경유', 1650.55)"})
            db().execute(QString::fromUtf8(sql));
    }
    // Every row of a table, as text, in one order.
    QString snapshot(const QString &sql)
    {
        // Every row is rendered as column=value pairs joined by spaces, with rows separated by
        // newlines. Each case's query has an order by, so equal tables give equal text.
        const DbRows r = db().query(sql);
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            QStringList row;
            for (const QString &c : r.columns) row << c + QLatin1Char('=') + valueText(r.value(i, c));
            out << row.join(QLatin1Char(' '));
        }
        return out.join(QLatin1Char('\n'));
    }
    static QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    static DateEdit *date(QWidget *w, const char *name) { return w->findChild<DateEdit *>(QLatin1String(name)); }

    // An insurance contract made on the screen, then given amounts below the won.
    void insuranceWithHalves()
    {
        // The contract is made on the screen so its payment rows come from the screen's own save.
        // The fractional amounts are then written directly and the ledger is recomputed before the
        // unchanged save is compared.
        TFmBoHeom w(context());
        edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
        date(&w, "DeGyeYakDate")->setDateText(QStringLiteral("2024-03-01"));
        ASSERT_TRUE(w.search());
        edit(&w, "EdInSuCompany")->setText(QStringLiteral("한국화재"));
        date(&w, "DeGiGanDate1")->setDateText(QStringLiteral("2024-03-01"));
        date(&w, "DeGiGanDate2")->setDateText(QStringLiteral("2025-03-01"));
        w.findChild<QAbstractButton *>(QStringLiteral("RbDAEIN1In"))->setChecked(true);
        w.findChild<MoneyEdit *>(QStringLiteral("EdDAEIN1Coin"))->setValue(Money::fromWon(100000));
        date(&w, "DeNabBuDate")->setDateText(QStringLiteral("2024-03-01"));
        w.findChild<MoneyEdit *>(QStringLiteral("EdNabBuMoney"))->setValue(Money::fromWon(50000));
        w.save();
        // Exactly one payment row must exist after the screen's save; the prompt texts are printed
        // if not.
        ASSERT_EQ(count(QStringLiteral("select count(*) from NabBuKeum")), 1) << prompt.texts().join(QLatin1Char('|')).toStdString();
        db().execute(QStringLiteral("Update BoHeom Set ToTalCoin=333333.5, DaeIn1Coin=100000.5, GaIbPercent=12.34"));
        db().execute(QStringLiteral("Update NabBuKeum Set NabBuMoney=123456.5"));
        recomputeLedger(db(), int(count(QStringLiteral("select AddNo from BoHeom"))));
    }
};

TEST_F(StoredAmounts, AnUnchangedSaveStoresEveryAmountAsItWas)
{
    // Each case names a screen for the trace, a query for the table that must stay unchanged, an
    // optional setup step, and a load-then-save with no edits.
    const struct Case {
        const char *screen;
        QString table;                 // what must stay as it was
        std::function<void()> prepare; // beyond the fixture's rows
        std::function<void()> loadAndSave;
    } cases[] = {
        {"임대 등록", QStringLiteral("select * from CarRent order by SeqNo"), {}, [&] {
             TFmCarRent w(context());
             w.openOn(QStringLiteral("서울1가1"), QString());
             ASSERT_EQ(w.rowCount(), 1);
             w.selectRow(0);
             w.save(true);
         }},
         {"연료 현황", QStringLiteral("select * from CarOil order by OilID"), {}, [&] {
             TFmCarOil w(context());
             date(&w, "DeWorkDay")->setDateText(QStringLiteral("2024-03-05"));
             ASSERT_TRUE(w.search());
             w.loadRow(0);
             w.save(true);
         }},
        {"정비 현황", QStringLiteral("select * from CarFix order by FixID"), {}, [&] {
             TFmCarFix w(context());
             date(&w, "DeWorkDay")->setDateText(QStringLiteral("2024-03-05"));
             ASSERT_TRUE(w.search());
             w.loadRow(0);
             w.save(true);
         }},
        {"기타 경비", QStringLiteral("select * from CarFee order by FixID"), {}, [&] {
             TFmCarFee w(context());
             date(&w, "DeWorkDay")->setDateText(QStringLiteral("2024-03-05"));
             ASSERT_TRUE(w.search());
             w.loadRow(0);
             w.save(true);
         }},
        {"차량 등록", QStringLiteral("select * from Car order by CarNo"), {}, [&] {
             TFmCarAdd w(context());
             w.selectVehicle(0);
             w.saveVehicle(true);
         }},
        {"연료 단가", QStringLiteral("select * from Oil order by Oil"), {}, [&] {
             TFmOil w(context());
             CodeListPanel *fuels = w.fuels();
             ASSERT_TRUE(fuels->reload());
             fuels->select(0);
             fuels->save(true);
         }},
        {"차량 보험", QStringLiteral("select * from BoHeom order by AddNo"), [&] { insuranceWithHalves(); }, [&] {
             TFmBoHeom w(context());
             edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
             date(&w, "DeGyeYakDate")->setDateText(QStringLiteral("2024-03-01"));
             ASSERT_TRUE(w.search());
             w.save();
         }},
        {"보험 납부", QStringLiteral("select * from NabBuKeum order by AddNo, GuBun, YoungSuDate"), {}, [&] {
             TFmBoHeom w(context());
             edit(&w, "EdCarNo")->setText(QStringLiteral("서울1가1"));
             date(&w, "DeGyeYakDate")->setDateText(QStringLiteral("2024-03-01"));
             ASSERT_TRUE(w.search());
             w.save();
         }},
    };
    // A failed ASSERT inside a lambda ends only that lambda, so the snapshot comparison for that
    // case still runs.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        if (c.prepare) c.prepare();
        const QString before = snapshot(c.table);
        // A non-empty snapshot guards against passing by comparing two empty tables.
        ASSERT_FALSE(before.isEmpty());
        prompt.shown.clear();
        c.loadAndSave();
        // The prompt texts are printed on failure to show any message the save raised.
        EXPECT_EQ(snapshot(c.table), before) << prompt.texts().join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
