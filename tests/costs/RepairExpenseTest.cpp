/*
 * Tests for the repair log, the expense log and their lists, the byte-limited contents box, the
 * repair and expense prints, and how a repair-log screen recovers from a server restart. The pure
 * helpers (printLines, boxLines, fitBox, appendPicked) are checked by counting the bytes of each
 * line they return. The fixture seeds one vehicle, two repair texts and two expense items. Each
 * screen test opens a screen on one day by setting DeWorkDay and searching, drives its widgets,
 * then reads the database and the fixture's prompt record. Tests clear prompt.shown between steps
 * so that each expectation sees only the messages of that step.
 */
#include "costs/CodeListPanel.h"
#include "costs/ContentsBox.h"
#include "costs/CostPickers.h"
#include "services/VehicleLookup.h"
#include "costs/CostOutputs.h"
#include "costs/TFmBaseSet.h"
#include "costs/TFmCarFee.h"
#include "costs/TFmCarFeeList.h"
#include "costs/TFmCarFix.h"
#include "data/ByteText.h"
#include "support/ScreenFixture.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/RowsModel.h"
#include "reports/ReportOutput.h"

#include <QComboBox>
#include <QApplication>
#include <QFontMetricsF>
#include <QProcess>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace dovra;

// Print wrapping and the contents box's limits, counted in CP949 bytes.
TEST(ByteText, PrintLinesNeverSplitACharacter)
{
    // 154 single-byte characters wrapped at 52 bytes give lines of 52, 52 and 50, so the three
    // line lengths add back up to 154.
    const QString ascii154 = QString(154, QLatin1Char('a'));
    // Six Korean characters at two bytes each; ten repeats are 120 bytes, which wrap to 52 + 52 +
    // 16.
    const QString korean = QStringLiteral("엔진오일교환");                 // 12 bytes
    const struct { QString text; int n; QList<int> lineBytes; } cases[] = {
        {QStringLiteral("짧은 내용"), 52, {9}},                          // fits: as it is
        {QStringLiteral("짧은\r\n두 줄"), 52, {4, 5}},                   // fits: on the lines it was typed on
        {ascii154, 52, {52, 52, 50}},
        {QString(51, QLatin1Char('a')) + QStringLiteral("가나다") + QString(60, QLatin1Char('b')), 52, {51, 52, 14}}, // byte 52 starts 가
        {QString(60, QLatin1Char('x')), 18, {18, 18, 18}},               // the last 6 are not printed
        {korean.repeated(10), 52, {52, 52, 16}},                         // Korean only
        {QString(1, QLatin1Char('a')) + korean.repeated(10), 52, {51, 52, 18}}, // line 1 ends a byte early
        {QStringLiteral("줄\r\n바꿈") + QString(60, QLatin1Char('c')), 52, {52, 14}}, // breaks removed first
        {QString(1, QLatin1Char('a')) + korean.repeated(20), 52, {51, 52, 52}}, // a long one: line 3 ends before a split too
    };
    // The bytes of each returned line are compared as a list, so both the number of lines and
    // where each break falls are checked at once.
    for (const auto &c : cases) {
        const QStringList lines = printLines(c.text, c.n);
        QList<int> bytes;
        for (const QString &l : lines) bytes << textBytes(l);
        EXPECT_EQ(bytes, c.lineBytes) << c.text.toStdString();
        // A character split across two lines would decode to a replacement character, so none may
        // appear.
        for (const QString &l : lines) EXPECT_FALSE(l.contains(QChar::ReplacementCharacter));
    }
    // The straddling character starts line 2 whole.
    EXPECT_TRUE(printLines(QString(51, QLatin1Char('a')) + QStringLiteral("가나다") + QString(60, QLatin1Char('b')), 52)
                    .value(1)
                    .startsWith(QStringLiteral("가나다")));
}

// Box limits are checked as lines of at most 50 bytes, at most three lines, and a total cap passed
// as 154.
TEST(ByteText, BoxKeepsThreeLinesAndAddsPickedTexts)
{
    // 120 bytes at 50 per line make 50, 50 and 20, which is three lines.
    EXPECT_EQ(boxLines(QString(120, QLatin1Char('a')), 50).size(), 3);
    EXPECT_EQ(boxLines(QStringLiteral("a\nb"), 50), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    // Beyond three lines is cut; a hard break counts a line.
    EXPECT_EQ(fitBox(QStringLiteral("1\n2\n3\n4"), 50, 3, 154), QStringLiteral("1\n2\n3"));
    // 200 bytes are cut to three full lines of 50, which is 150. The line limit is reached before
    // the 154-byte cap.
    EXPECT_EQ(textBytes(fitBox(QString(200, QLatin1Char('a')), 50, 3, 154)), 150);
    // 100 two-byte characters take 25 per 50-byte line, so 75 characters, or 150 bytes, are kept.
    EXPECT_EQ(textBytes(fitBox(QStringLiteral("가").repeated(100), 50, 3, 154)), 150);
    // Picked texts: alone into an empty box, else after a comma on one line.
    EXPECT_EQ(appendPicked(QStringLiteral("  "), QStringLiteral("엔진오일 교환"), 50, 3, 154), QStringLiteral("엔진오일 교환"));
    // The box's existing hard break is dropped, so the old text and the picked one share a single
    // line.
    EXPECT_EQ(appendPicked(QStringLiteral("타이어\n교체"), QStringLiteral("점검"), 50, 3, 154), QStringLiteral("타이어교체,점검"));
    // 140 bytes plus the comma and the picked text would overflow, so the result must still fit
    // three lines and 150 bytes.
    const QString full = appendPicked(QString(140, QLatin1Char('x')), QStringLiteral("브레이크 패드"), 50, 3, 154);
    EXPECT_EQ(boxLines(full, 50).size(), 3);
    EXPECT_LE(textBytes(full), 150);
}

// The fixture seeds one vehicle, so a vehicle pick on its prefix always lands on it. It also seeds
// exactly two repair texts and two expense items for the pickers and the combo box.
class RepairExpense : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        for (const char *sql : {"INSERT INTO CAR (CARNO, CARNAME) VALUES ('서울1가1', '굴삭기')",
                                "INSERT INTO CARREPAIR (DOCUMENT) VALUES ('엔진오일 교환')",
                                "INSERT INTO CARREPAIR (DOCUMENT) VALUES ('타이어 교체')",
                                "INSERT INTO CARFEELIST (FEELIST) VALUES ('주차비')",
                                "INSERT INTO CARFEELIST (FEELIST) VALUES ('통행료')"})
            db().execute(QString::fromUtf8(sql));
    }
    static QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    static MoneyEdit *money(QWidget *w, const char *name) { return w->findChild<MoneyEdit *>(QLatin1String(name)); }
    // This helper works for any day log type. The screen lists the given day before the test
    // touches it.
    template <class T> std::unique_ptr<T> open(const QString &day)
    {
        auto w = std::make_unique<T>(context());
        // Because w depends on T, the template keyword is needed for findChild to parse as a
        // member template call.
        w->template findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(day);
        w->search();
        return w;
    }
    // The vehicle is picked through the lookup, as a user would do it, so the name field gets
    // filled by the screen and not by the test.
    void pickVehicle(DayLog &w)
    {
        edit(&w, "EdCarNo")->setText(QStringLiteral("서울"));
        auto *vehicles = w.template findChild<VehicleLookup *>();
        // A failed ASSERT here only returns from this helper; the calling test keeps running with
        // no vehicle picked.
        ASSERT_TRUE(vehicles->open(edit(&w, "EdCarNo"), true, true));
        vehicles->chooseCurrent();
    }
};

TEST_F(RepairExpense, RepairLogWithPickedTextsAndAnExitDateAsTyped)
{
    auto w = open<TFmCarFix>(QStringLiteral("2024-03-10"));
    pickVehicle(*w);
    EXPECT_EQ(edit(w.get(), "EdCarName")->text(), QStringLiteral("굴삭기"));
    // After a pick, focus goes to the mileage box. The second alternative covers runs where no
    // widget has focus at all.
    EXPECT_TRUE(money(w.get(), "CeMile")->hasFocus() || !QApplication::focusWidget());
    money(w.get(), "CeMile")->setValue(Money::fromWon(15200));
    w->findChild<DateEdit *>(QStringLiteral("DeChulGoDay"))->setDateText(QStringLiteral("2024-03-08")); // before the entry: stored as typed
    edit(w.get(), "EdSuRi")->setText(QStringLiteral("O'Neil 정비"));
    money(w.get(), "CeSuRiBi")->setValue(Money::fromWon(180000));
    // Two picked texts: the second after a comma.
    ASSERT_TRUE(w->openRepairTexts());
    w->pickRepairText();
    ASSERT_TRUE(w->openRepairTexts());
    w->findChild<DataGrid *>(QStringLiteral("GridRepairText"))->setCurrentRowIndex(1);
    w->pickRepairText();
    EXPECT_EQ(w->findChild<ContentsBox *>()->storedText(), QStringLiteral("엔진오일 교환,타이어 교체"));
    // A search that matches nothing shows the whole list with the picker's message.
    ASSERT_TRUE(w->openRepairTexts());
    // A search with no match leaves both seeded texts listed instead of an empty grid.
    w->searchRepairTexts(QStringLiteral("브레이크"));
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("\"브레이크\"가 포함된 수리내용이 없습니다.")));
    EXPECT_EQ(w->findChild<DataGrid *>(QStringLiteral("GridRepairText"))->model()->rowCount(), 2);
    // Escape on the picker grid closes it.
    QTest::keyClick(w->findChild<DataGrid *>(QStringLiteral("GridRepairText")), Qt::Key_Escape);
    EXPECT_FALSE(w->repairTextsShown());

    prompt.shown.clear();
    edit(w.get(), "EdBiGo")->setText(QStringLiteral("다음 점검 3월 말"));
    w->save(false);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    const DbRows row = db().query(QStringLiteral("SELECT * FROM CARFIX"));
    ASSERT_EQ(row.size(), 1);
    // The entry date comes from DeWorkDay, and the exit date keeps the earlier value that was
    // typed.
    EXPECT_EQ(row.text(0, QStringLiteral("IBGODAY")), QStringLiteral("2024-03-10"));
    EXPECT_EQ(row.text(0, QStringLiteral("CHULGODAY")), QStringLiteral("2024-03-08"));
    EXPECT_EQ(row.text(0, QStringLiteral("FIXCOMPANY")), QStringLiteral("O'Neil 정비"));
    EXPECT_EQ(row.text(0, QStringLiteral("FIX")), QStringLiteral("엔진오일 교환,타이어 교체"));
    // The user column is filled in even though no entry field sets it.
    EXPECT_EQ(row.text(0, QStringLiteral("USERNO")), QStringLiteral("DOVRA"));

    // Modify to another day: the message first, then the list of that day.
    w->loadRow(0);
    // The day is changed and the exit date cleared in one modify, so both the day switch and the
    // cleared date are checked by a single save.
    w->findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(QStringLiteral("2024-03-11"));
    w->findChild<DateEdit *>(QStringLiteral("DeChulGoDay"))->clearDate();
    w->save(true);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("차량입고일 변경시에는 저장과 동시에 변경된 일자의 자료를 불러옵니다.")));
    EXPECT_EQ(w->listDate(), QStringLiteral("2024-03-11"));
    EXPECT_EQ(text(QStringLiteral("SELECT IBGODAY FROM CARFIX")), QStringLiteral("2024-03-11"));
    // A cleared exit date is stored as this blank date text, not as an empty value.
    EXPECT_EQ(text(QStringLiteral("SELECT CHULGODAY FROM CARFIX")), QStringLiteral("-  -"));

    // A row loaded sets the date box too.
    w->findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(QStringLiteral("2024-01-01"));
    // The date box was moved away first, so the check below proves that loading a row sets it back
    // to the row's day.
    w->loadRow(0);
    EXPECT_EQ(w->findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->dateText(), QStringLiteral("2024-03-11"));
}

// Without BUPUMUSE the day still lists its row and shows no message. With CARREPAIR emptied, the
// picker refuses to open and the message tells the user where to register texts.
TEST_F(RepairExpense, RepairLogWorksWithoutThePartsTableAndWithoutTexts)
{
    db().execute(QStringLiteral("DROP TABLE BUPUMUSE"));
    db().execute(QStringLiteral("INSERT INTO CARFIX (WORKDAY, CARNO, MILE, FIXMONEY, FIX) VALUES ('2024-03-10', '서울1가1', 1, 2, '점검')"));
    auto w = open<TFmCarFix>(QStringLiteral("2024-03-10"));
    EXPECT_EQ(w->rowCount(), 1);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    db().execute(QStringLiteral("DELETE FROM CARREPAIR"));
    EXPECT_FALSE(w->openRepairTexts());
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("등록된 수리내용 없습니다. 기초자료 -> 수리내용등록 메뉴에서 자료를 먼저 등록하세요.")));
}

// The box takes at most three lines. Typing stops once the current line reaches 50 bytes, as the
// 80 typed z characters show when only 50 are kept.
TEST_F(RepairExpense, ContentsBoxKeysAndLimits)
{
    ContentsBox box;
    box.show();
    QTest::keyClicks(&box, QStringLiteral("first line"));
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QStringLiteral("second"));
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, QString(80, QLatin1Char('z'))); // the third line stops at 50 bytes
    EXPECT_EQ(box.lineCount(), 3);
    // Lines are joined with CRLF in the stored text, even though the test typed them with the
    // Return key.
    EXPECT_EQ(box.storedText(), QStringLiteral("first line\r\nsecond\r\n") + QString(50, QLatin1Char('z')));
    bool left = false;
    QObject::connect(&box, &ContentsBox::leaveForward, [&] { left = true; });
    // Return on the last line of a full box emits leaveForward instead of adding a fourth line.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_TRUE(left);
    // Enter on the first line of a full box moves down instead of adding a line.
    QTextCursor c = box.textCursor();
    c.setPosition(0);
    box.setTextCursor(c);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.lineCount(), 3);
    // The caret line is zero-based, so 1 is the second line. Enter only moved the caret and left
    // three lines.
    EXPECT_EQ(box.caretLine(), 1);
}

TEST_F(RepairExpense, ExpenseLogStoresTheNameAndNeedsAnItem)
{
    auto w = open<TFmCarFee>(QStringLiteral("2024-03-10"));
    auto *items = w->findChild<QComboBox *>(QStringLiteral("CbFeeList"));
    EXPECT_EQ(items->count(), 2);
    pickVehicle(*w);
    // With no item chosen, the save stops with the message and no row is written.
    items->setCurrentIndex(-1);
    money(w.get(), "CeFee")->setValue(Money::fromWon(5000));
    edit(w.get(), "EdFeeContent")->setText(QStringLiteral("O'Neil 주차장"));
    w->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("경비항목을 입력하세요.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARFEE")), 0);

    prompt.shown.clear();
    items->setCurrentIndex(items->findText(QStringLiteral("주차비")));
    w->save(false);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    // The vehicle name comes from the lookup pick and is stored in the row, and the grid shows it
    // too.
    EXPECT_EQ(text(QStringLiteral("SELECT CARNAME FROM CARFEE")), QStringLiteral("굴삭기"));
    EXPECT_EQ(text(QStringLiteral("SELECT FEECONTENT FROM CARFEE")), QStringLiteral("O'Neil 주차장"));
    EXPECT_EQ(w->findChild<DataGrid *>(QStringLiteral("GridCarFix"))->rowsModel()->text(0, QStringLiteral("CARNAME")), QStringLiteral("굴삭기"));

    // An item deleted from the list: the row loads with no item and cannot be saved again until one is chosen.
    db().execute(QStringLiteral("DELETE FROM CARFEELIST WHERE FEELIST = '주차비'"));
    // The combo box is refilled without the deleted item. The loaded row's item then matches no
    // entry, which leaves the index at -1.
    w->refillItems();
    w->loadRow(0);
    EXPECT_EQ(items->currentIndex(), -1);
    w->save(true);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("경비항목을 입력하세요.")));
}

TEST_F(RepairExpense, ItemListRefillsTheLogAndKeepsItsChoice)
{
    auto w = open<TFmCarFee>(QStringLiteral("2024-03-10"));
    auto *items = w->findChild<QComboBox *>(QStringLiteral("CbFeeList"));
    items->setCurrentIndex(items->findText(QStringLiteral("통행료")));
    // runItemList is replaced so the item-list dialog is driven in-line with the log as its owner.
    // openItemList runs this callback and then refills the combo box.
    w->runItemList = [this](TFmCarFee &log) {
        TFmCarFeeList list(context(), &log);
        CodeListPanel *panel = list.items();
        // Longer than 20 bytes: refused, nothing written.
        panel->input(0)->setText(QStringLiteral("가나다라마바사아자차카"));
        panel->save(false);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARFEELIST")), 2);
        panel->input(0)->setText(QStringLiteral("세차비"));
        panel->save(false);
        EXPECT_TRUE(panel->input(0)->text().isEmpty()); // emptied after a save
    };
    w->openItemList();
    // The new item makes three entries, and the choice made before the list was opened is still
    // selected.
    EXPECT_EQ(items->count(), 3);
    EXPECT_EQ(items->currentText(), QStringLiteral("통행료"));
    EXPECT_EQ(prompt.texts().size(), 1); // the byte-limit message only
}

// A blank name and a duplicate of a seeded text are each refused with their own message, and the
// row count stays at 2. Grade B opens the same screen with its write buttons disabled.
TEST_F(RepairExpense, RepairTextListAddsAndGradeBReadsOnly)
{
    TFmBaseSet texts(context());
    texts.texts()->input(0)->setText(QStringLiteral("  "));
    texts.texts()->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("수리내용을 입력하세요.")));
    prompt.shown.clear();
    texts.texts()->input(0)->setText(QStringLiteral("엔진오일 교환"));
    texts.texts()->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("중복된 자료를 입력하였거나 저장중 오류가 발생하였습니다.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARREPAIR")), 2);
    login = test::loginAs(LoginState::gradeB());
    TFmBaseSet readOnly(context());
    for (const char *name : {"Btn_ConSulSave", "BtnESave", "Btn_ConSulDel"})
        EXPECT_FALSE(readOnly.findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;
}

// The repair print wraps contents and remarks on up to three lines; the
// expense print sums per group.
TEST(CostPrints, RepairLinesAndExpenseSums)
{
    // Row 0 holds 154 bytes of contents and 60 bytes of remark. Column 5 is contents and column 8
    // is the remark of the form's detail band.
    DbRows rows;
    rows.columns = {QStringLiteral("CARNO"), QStringLiteral("IBGODAY"), QStringLiteral("FIX"), QStringLiteral("BIGO"), QStringLiteral("FIXMONEY")};
    rows.appendRow({QStringLiteral("가1"), QStringLiteral("2024-03-01"), QString(154, QLatin1Char('a')), QString(60, QLatin1Char('r')),
                      QVariant::fromValue(Money::fromWon(1000))});
    rows.appendRow({QStringLiteral("가1"), QStringLiteral("2024-03-01"), QStringLiteral("짧음"), QString(), QVariant::fromValue(Money::fromWon(2500))});
    const CostPrintScope scope{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), QStringLiteral("차량 : 가1"), QStringLiteral("CARNO"),
                               QStringLiteral("도브라")};
    const ReportDocument doc = buildBandReport(TFmPrCarFix(scope), DbRowsSource(rows));
    QStringList contents, remarks, totals;
    for (const ReportItem &i : doc.pages[0].itemsWithRole(ReportItem::Role::Detail)) {
        if (i.column == 5 && i.dataRow == 0) contents << i.text;
        if (i.column == 8 && i.dataRow == 0) remarks << i.text;
    }
    for (const ReportItem &i : doc.pages[0].itemsWithRole(ReportItem::Role::Total)) totals << i.text;
    // The contents wrap as printLines does at 52: 52, 52 and 50.
    EXPECT_EQ(contents, QStringList({QString(52, QLatin1Char('a')), QString(52, QLatin1Char('a')), QString(50, QLatin1Char('a'))}));
    // The 60-byte remark at 18 per line gives three lines of 18; the last 6 bytes are not printed.
    EXPECT_EQ(remarks, QStringList({QString(18, QLatin1Char('r')), QString(18, QLatin1Char('r')), QString(18, QLatin1Char('r'))}));
    // The second total item is the amount sum, 1,000 + 2,500 = 3,500.
    EXPECT_EQ(totals.value(1), QStringLiteral("3,500"));
    EXPECT_EQ(TFmPrCarFix_Tot(scope).columns[1].title, QStringLiteral("차         명"));
    EXPECT_EQ(TFmPrCarFee(scope).title, QStringLiteral("차량 기타경비 현황"));
    EXPECT_EQ(TFmPrCarFee_Tot(scope).title, QStringLiteral("기타 경비 사용 현황"));
    EXPECT_EQ(TFmPrCarFee_Tot(scope).columns[5].title, QStringLiteral("세부사항"));
}

// Every line the repair print gives its contents (52 bytes) and remark (18
// bytes) prints whole: measured at the printed font, and read back from the PDF.
TEST(CostPrints, RepairLinesPrintWhole)
{
    // The long English and Korean texts both run past three lines, so every printed line is a full
    // or near-full one.
    const QString ascii = QStringLiteral("Engine oil and filter changed, brake pads checked. Hydraulic hose replaced; "
                                         "track tension as required, bucket teeth welded and the cab filter cleaned too.");
    const QString korean = QStringLiteral("엔진오일교환및필터교체브레이크패드점검유압호스교체트랙장력조정버킷투스용접캐빈필터청소냉각수보충배터리점검"
                                          "타이어공기압조정에어컨가스충전와이퍼교체전조등교체");
    DbRows rows;
    rows.columns = {QStringLiteral("CARNO"), QStringLiteral("IBGODAY"), QStringLiteral("FIX"), QStringLiteral("BIGO"), QStringLiteral("FIXMONEY")};
    rows.appendRow({QStringLiteral("경기12가3456"), QStringLiteral("2024-03-01"), ascii, QStringLiteral("WARRANTY CLAIM NO. 2024-0311 OPEN UNTIL MAY BY DEALER"),
                    QVariant::fromValue(Money::fromWon(1000))});
    rows.appendRow({QStringLiteral("경기12가3456"), QStringLiteral("2024-03-02"), korean, QStringLiteral("보증수리대상이며부품은다음주입고예정입니다"),
                    QVariant::fromValue(Money::fromWon(2500))});
    const CostPrintScope scope{QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"), QStringLiteral("차량 : 경기12가3456"),
                               QStringLiteral("CARNO"), QStringLiteral("도브라")};
    ReportDocument doc = buildBandReport(TFmPrCarFix(scope), DbRowsSource(rows));
    // Items are measured at 10 pixels per millimetre. A 9 pt font is 9 × 25.4 / 72 = 3.175 mm,
    // which makes 32 px after rounding.
    const qreal pxPerMm = 10;
    QStringList printed;
    for (const ReportItem &item : doc.pages[0].itemsWithRole(ReportItem::Role::Detail)) {
        if (item.text.isEmpty()) continue;
        QFont font(QStringLiteral("NanumGothic"));
        font.setPixelSize(qRound(item.fontPt * 25.4 / 72.0 * pxPerMm));
        // Each item's text advance, turned back into millimetres, must fit the width of the item's
        // rect.
        EXPECT_LE(QFontMetricsF(font).horizontalAdvance(item.text) / pxPerMm, item.rect.width()) << item.text.toStdString();
        if (item.column == 5 || item.column == 8) printed << item.text;
    }
    // Two rows, each with three contents lines and three remark lines, give 12 printed lines.
    ASSERT_EQ(printed.size(), 12); // three lines each of contents and remark, two rows

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("repair.pdf"));
    ASSERT_TRUE(saveReportPdf(doc, pdf));
    QProcess extract;
    // pdftotext with -layout and an output of - writes the page text to standard output for the
    // checks below.
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(20000));
    const QString text = QString::fromUtf8(extract.readAllStandardOutput());
    // An ellipsis character would mean the renderer shortened some text to fit its box.
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    for (const QString &line : std::as_const(printed)) {
        // Words of a line come out of the PDF whole (blanks may be laid out wider).
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    }
}

// The repair list checks the network before its cursor moves; after a server
// restart the move finishes, the message is shown, and the search that
// follows reconnects and lists the day again (CurrentScreen "CARFIX").
TEST(RepairServer, CursorMoveAfterAServerRestartReconnectsAndReloads)
{
    // The test runs only when server tests are turned on, because it starts and restarts a real
    // server.
    if (!test::serverTestsEnabled()) GTEST_SKIP() << "DOVRA_SERVER_TESTS is not 1";
    ASSERT_TRUE(test::controlServer(QStringLiteral("start")));
    test::TestInstall install(true);
    auto dm = install.makeDM();
    // The rows are written through the data module's AdoConnR connection, which is the one the
    // screen uses.
    dm->AdoConnR.execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('서울1가1')"));
    for (int i = 0; i < 2; ++i)
        dm->AdoConnR.execute(QStringLiteral("INSERT INTO CARFIX (WORKDAY, CARNO, MILE, FIXMONEY) VALUES ('2024-03-10', '서울1가1', %1, 0)").arg(i));
    ScriptedPrompt prompt;
    LoginState login = test::loginAs(QStringLiteral("HI"));
    test::RecordingOutput output;
    int refreshes = 0;
    // The refresh callback counts calls, so the test can prove that recovery asked for exactly one
    // refresh.
    TFmCarFix w(ScreenContext{*dm, prompt, login, output, [&] { ++refreshes; }, {}, {}, {}});
    w.findChild<DateEdit *>(QStringLiteral("DeWorkDay"))->setDateText(QStringLiteral("2024-03-10"));
    ASSERT_TRUE(w.search());
    ASSERT_EQ(w.rowCount(), 2);
    // The restart drops the screen's connection while the list stays on screen.
    ASSERT_TRUE(test::controlServer(QStringLiteral("restart")));
    // Moving the cursor triggers the network check that comes before the move.
    w.findChild<DataGrid *>(QStringLiteral("GridCarFix"))->setCurrentRowIndex(1);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 재접속과 동시에 기존 자료를 불러옵니다.")));
    QTest::qWait(50); // the queued search runs after the move
    // The day is listed again with both rows after the reconnect, and the data module records
    // CARFIX as its current screen.
    EXPECT_EQ(w.rowCount(), 2);
    EXPECT_EQ(dm->CurrentScreen, QStringLiteral("CARFIX"));
    EXPECT_EQ(refreshes, 1);
}
