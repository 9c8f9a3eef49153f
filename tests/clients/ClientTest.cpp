/*
 * Drives the client register screen, its memo window and the photo helper against the fixture's
 * database, then checks stored rows, the prompt messages the fixture records and files on disk.
 * Each test builds screens through the fixture's context and feeds input by setting named child
 * widgets and calling the screen's methods. Answers to confirmation prompts are queued in
 * prompt.answers before the call that asks. Customer numbers follow the fixture's day field, which
 * the screen reads through its today hook, so changing day between saves moves numbering to a new
 * day. Some tests watch executed SQL through db().statementObserver and reset it to nullptr
 * afterwards.
 */
#include "clients/ClientPhotos.h"
#include "clients/TFmBusiness.h"
#include "clients/TfmBizMemo.h"
#include "support/ScreenFixture.h"
#include "support/Xlsx.h"
#include "ui/DataGrid.h"
#include "ui/ListFiller.h"
#include "ui/RowsModel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

using namespace dovra;

// Fixture helpers that open the register screen with a controllable day and add a client by typing
// only its name.
class Clients : public test::ScreenFixture {
protected:
    // The returned screen's today hook reads the day field on each call, not once, so a test can
    // change day between two saves.
    std::unique_ptr<TFmBusiness> open()
    {
        auto w = std::make_unique<TFmBusiness>(context());
        // The lambda captures this, so the screen must not outlive the fixture that owns day.
        w->today = [this] { return day; };
        return w;
    }
    // findChild returns nullptr when no child has that object name.
    static QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    // Row model behind the GridUpChe grid; tests use it to find a client's row by a column value
    // and to read cells.
    static RowsModel *list(QWidget *w) { return w->findChild<DataGrid *>(QStringLiteral("GridUpChe"))->rowsModel(); }
    // clearCard empties the card first so the save creates a new client instead of changing a
    // loaded one; save(false) is the add path, while save(true) after loadClient modifies or
    // renames.
    void add(TFmBusiness &w, const QString &name)
    {
        w.clearCard();
        edit(&w, "KeraeEdit")->setText(name);
        w.save(false);
    }
    // Day string the today hook returns; a test assigns it to move numbering to another day.
    QString day = QStringLiteral("2024-05-01");
};

// Customer numbers are the day plus a five-digit sequence per day: two adds on the first day get
// 00001 and 00002, and the add after day changes restarts at 00001.
TEST_F(Clients, NumbersPerDayAndDuplicateNames)
{
    auto w = open();
    add(*w, QStringLiteral("가나상사"));
    add(*w, QStringLiteral("O'Neil 건설"));
    day = QStringLiteral("2024-05-02");
    add(*w, QStringLiteral("다라상사"));
    // Valid adds show no prompt; any recorded texts are joined into the failure output to show
    // what was asked.
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT CUSTNO FROM BUSINESS WHERE CARNO = '가나상사'")), QStringLiteral("2024-05-01-00001"));
    // The single quote is doubled inside the SQL literal so the query matches the stored
    // apostrophe.
    EXPECT_EQ(text(QStringLiteral("SELECT CUSTNO FROM BUSINESS WHERE CARNO = 'O''Neil 건설'")), QStringLiteral("2024-05-01-00002"));
    EXPECT_EQ(text(QStringLiteral("SELECT CUSTNO FROM BUSINESS WHERE CARNO = '다라상사'")), QStringLiteral("2024-05-02-00001"));

    // Surrounding spaces are trimmed before the duplicate check, so this collides with the first
    // client: the message shows the trimmed name, the count stays 3 and no transaction is left
    // open.
    add(*w, QStringLiteral("  가나상사 "));
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("동일한 거래처명이 이미 등록되어 있습니다.\n\n거래처명:가나상사")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSINESS")), 3);
    EXPECT_FALSE(db().inTransaction());
    prompt.shown.clear();
    // A name of only spaces trims to empty and gets the missing-name message rather than a
    // duplicate message or an insert.
    add(*w, QStringLiteral("  "));
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("거래처명이 누락이 되어 있습니다.")));
}

// A rename carries memo and photo rows to the new name while the rental row keeps the old name in
// ENTERNAME; a delete removes memo and photo rows but leaves the files in the photo folder.
TEST_F(Clients, RenameAndDeleteCarryMemoAndPhotosButNotRentals)
{
    auto w = open();
    add(*w, QStringLiteral("O'Neil 건설"));
    db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가1')"));
    db().execute(QStringLiteral("INSERT INTO CARRENT (STARTDAY, ENDDAY, CARNO, DEPOSIKEUM, PAYKEUM, ENTERNAME) VALUES ('2024-03-01','2024-03-31','가1',0,1,'O''Neil 건설')"));
    {
        // The window is built on the shared data module and prompt; its scope ends before the
        // second window, so that one must read what was saved.
        TfmBizMemo memo(*dm, prompt, QStringLiteral("O'Neil 건설"));
        EXPECT_EQ(memo.windowTitle(), QStringLiteral("O'Neil 건설 의 기타사항 등록"));
        memo.memo()->setPlainText(QStringLiteral("첫째 줄\n둘째 줄 '인용'"));
        memo.save();
    }
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("저장하였습니다."));
    {
        // A fresh window reloads the saved text with its newline and quotes intact.
        TfmBizMemo memo(*dm, prompt, QStringLiteral("O'Neil 건설"));
        EXPECT_EQ(memo.memo()->toPlainText(), QStringLiteral("첫째 줄\n둘째 줄 '인용'"));
        EXPECT_EQ(memo.memo()->textCursor().position(), memo.memo()->toPlainText().size()); // caret at the end
    }
    db().execute(QStringLiteral("INSERT INTO BIZSAJIN VALUES ('O''Neil 건설', 1, '계약서 사본')"));

    // Loads the card from the grid row whose CARNO matches, then types a new name, which turns
    // save(true) into a rename.
    w->loadClient(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("O'Neil 건설")));
    edit(w.get(), "KeraeEdit")->setText(QStringLiteral("오닐 건설"));
    prompt.shown.clear();
    // The rename asks first; a queued false answers No, so nothing is renamed, and the dialog's
    // default button must be No.
    prompt.answers = {false};
    w->save(true);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.shown[0].defaultButton, Prompt::Button::No);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSINESS WHERE CARNO = '오닐 건설'")), 0);
    // Answering yes renames: memo and photo rows follow the new name, and the rental row still
    // carries the old one.
    prompt.answers = {true};
    w->save(true);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BIZMEMO WHERE CARNO = '오닐 건설'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BIZSAJIN WHERE CARNO = '오닐 건설'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CARRENT WHERE ENTERNAME = 'O''Neil 건설'")), 1);

    // Delete: memo and photo rows go, the photo file stays.
    const QString folder = ClientPhotos::root(*dm) + QStringLiteral("오닐 건설");
    // The folder under the photo root is named after the client; it is created here so the delete
    // has a file it must leave.
    QDir().mkpath(folder);
    QImage(10, 10, QImage::Format_RGB32).save(folder + QStringLiteral("/001.JPG"), "JPG");
    prompt.answers = {true};
    // A confirmed delete removes the client, its memo and its photo rows; the JPG in the folder
    // survives.
    w->deleteClient();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSINESS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BIZMEMO")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BIZSAJIN")), 0);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/001.JPG")));
    prompt.shown.clear();
    prompt.answers = {true};
    // With the client gone, another delete reports there is no data to delete.
    w->deleteClient();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다."));
}

// A modify writes the client loaded into the card, whatever row the list
// is on; a client deleted by another seat meanwhile is reported.
TEST_F(Clients, ModifyWritesTheLoadedClientOrSaysItIsGone)
{
    auto w = open();
    add(*w, QStringLiteral("가나건설"));
    add(*w, QStringLiteral("다라중기"));
    auto *grid = w->findChild<DataGrid *>(QStringLiteral("GridUpChe"));
    // Loads one client and edits it, then moves the grid's current row to the other client: the
    // save must still write the loaded client, not the current row.
    w->loadClient(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("가나건설")));
    edit(w.get(), "EdSaJang")->setText(QStringLiteral("김대표"));
    grid->setCurrentRowIndex(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("다라중기")));
    prompt.shown.clear();
    w->save(true);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT NAME FROM BUSINESS WHERE CARNO = '가나건설'")), QStringLiteral("김대표"));
    // The other client's NAME stays empty, so nothing was written to the row the grid pointed at.
    EXPECT_EQ(text(QStringLiteral("SELECT NAME FROM BUSINESS WHERE CARNO = '다라중기'")), QString());

    w->loadClient(list(w.get())->find(QStringLiteral("CARNO"), QStringLiteral("다라중기")));
    // Stands in for another seat deleting the loaded client; the modify then finds no row, reports
    // it and refreshes the list.
    db().execute(QStringLiteral("DELETE FROM BUSINESS WHERE CARNO = '다라중기'"));
    edit(w.get(), "EdSaJang")->setText(QStringLiteral("이대표"));
    w->save(true);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("다른 사용자에 의해 지금 자료가 삭제 되었거나 수정 되어 있어서 수정할 수 없습니다.\n\n"
                                                         "화면을 최근 자료로 갱신 하겠습니다.")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSINESS")), 1);
    // The refresh reread the list: one client in the table and one row in the grid.
    EXPECT_EQ(list(w.get())->rowCount(), 1);
    // After the refresh the card is empty: a second modify asks for a row first.
    prompt.shown.clear();
    w->save(true);
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("거래처명이 누락이 되어 있습니다."));
}

TEST_F(Clients, SearchPreviewsAndChecks)
{
    // Only the first client has slot names, for slots 0 and 1; only slot 0's file is created, so
    // slot 1 names a missing file.
    db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO, FRONTIMG, BACKIMG) VALUES ('한빛건설', '2024-01-01-00001', '001', '002')"));
    db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('대성중기', '2024-01-01-00002')"));
    db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('한빛건설 2공장', '2024-01-01-00003')"));
    const QString folder = ClientPhotos::root(*dm) + QStringLiteral("한빛건설");
    QDir().mkpath(folder);
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/001.JPG"), "JPG"));

    std::vector<QString> ddl;
    // Records ALTER and CREATE statements while the screen opens; none are expected because the
    // schema already holds the photo columns.
    db().statementObserver = [&](const QString &sql) { if (sql.startsWith(QLatin1String("ALTER")) || sql.startsWith(QLatin1String("CREATE"))) ddl.push_back(sql); };
    auto w = open();
    EXPECT_TRUE(ddl.empty()); // the database has the photo columns already
    db().statementObserver = nullptr;

    // Checks before a client is loaded.
    w->openMemo();
    w->openPhotos();
    w->showSlot(0);
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("거래처명을 불러오세요."), QStringLiteral("사진을 추가할 자료를 더블클릭하여 선택해 주십시오"),
                                           QStringLiteral("하단의 자료를 더블클릭하여 선택해 주십시오")}));
    edit(w.get(), "EdSearUpChe")->setText(QStringLiteral("한빛"));
    // The fragment matches two names; the shorter one sorts first by name and is loaded.
    w->search();
    EXPECT_EQ(edit(w.get(), "KeraeEdit")->text(), QStringLiteral("한빛건설")); // first in name order
    EXPECT_TRUE(w->slotShown(0));
    EXPECT_FALSE(w->slotShown(1)); // the file is missing: empty, no message
    EXPECT_FALSE(w->slotShown(2));
    const int before = w->currentRow();
    edit(w.get(), "EdSearUpChe")->setText(QStringLiteral("없는거래처"));
    // A search with no match leaves the current row where it was.
    w->search();
    EXPECT_EQ(w->currentRow(), before);

    prompt.shown.clear();
    // A name that differs from the loaded client makes photos and slot viewing ask for a
    // double-click, and the memo reports an unregistered client.
    edit(w.get(), "KeraeEdit")->setText(QStringLiteral("다른이름"));
    w->openPhotos();
    w->showSlot(0);
    EXPECT_EQ(prompt.texts(), QStringList({QStringLiteral("해당자료를 더블클릭한후에 이용하세요."),
                                           QStringLiteral("아래 목록에서 해당자료를 더블클릭한후에 이용하세요.")}));
    prompt.shown.clear();
    w->openMemo();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("등록되지 않은 거래처입니다. 거래처등록에서 등록하여 사용하세요")));

    // The photo screen opens for the current client once the checks pass.
    QString photosFor;
    // Replacing the openPhotoScreen hook captures the client the photo screen would open for,
    // without showing a window.
    w->openPhotoScreen = [&](const QString &client) { photosFor = client; };
    // Row 0 holds the client that sorts first by name; with it loaded the photo checks pass.
    w->loadClient(0);
    w->openPhotos();
    EXPECT_EQ(photosFor, QStringLiteral("대성중기"));

    QTemporaryDir dir;
    // The export asks for a file name; the queued file answer supplies it, and exportSheet returns
    // the written path, which is read back as xlsx.
    prompt.fileAnswers = {dir.filePath(QStringLiteral("clients.xlsx"))};
    const test::XlsxContent x = test::readXlsx(w->exportSheet());
    EXPECT_EQ(x.sheetNames, QStringList(QStringLiteral("거래처")));
    // Title in D1, headers in row 3 and the first client in A4, so client i lands in row i + 4.
    EXPECT_EQ(x.cells.value(QStringLiteral("D1")), QStringLiteral("거래처리스트"));
    EXPECT_EQ(x.cells.value(QStringLiteral("E3")), QStringLiteral("사업자등록번호"));
    EXPECT_EQ(x.cells.value(QStringLiteral("A4")), QStringLiteral("대성중기"));
}

TEST_F(Clients, GradeBCannotChangeTheRegister)
{
    // Grade B may export but not add, save, clear or delete.
    login = test::loginAs(LoginState::gradeB());
    auto w = open();
    for (const char *name : {"AddBtn", "SaveBtn", "BtnClear", "DelBtn"})
        EXPECT_FALSE(w->findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(w->findChild<QPushButton *>(QStringLiteral("Btn_Excel"))->isEnabled());
}

// A list that broke off half-way is never taken for the whole register: the
// search, the export and the moves after a save say so and stop, and no file
// is written from the part that arrived.
TEST_F(Clients, ListBrokenOffIsNeverTakenForTheWholeList)
{
    // 400 clients with zero-padded names and numbers, inserted in one transaction; more than
    // kFirstRows, so the screen's list arrives in stages.
    db().startTransaction();
    for (int i = 0; i < 400; ++i)
        db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES (?, ?)"),
                     {QStringLiteral("거래처 %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("2024-01-01-%1").arg(i + 1, 5, 10, QLatin1Char('0'))});
    db().commit();
    auto w = open();
    auto *filler = w->findChild<ListFiller *>();
    // The filler must still be listing, so the disconnect below cuts the list off part-way.
    ASSERT_TRUE(filler && filler->listing());
    db().disconnect(); // the server went away while the list was arriving
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("c.xlsx"));
    prompt.fileAnswers = {file};
    // The export needs the whole list; with it cut off it returns an empty path, writes no file
    // and shows the filler's failure message.
    EXPECT_TRUE(w->exportSheet().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(filler->state(), ListFiller::State::Failed);
    EXPECT_EQ(prompt.texts(), QStringList(ListFiller::defaultFailedMessage()));

    prompt.shown.clear();
    w->findChild<QLineEdit *>(QStringLiteral("EdSearUpChe"))->setText(QStringLiteral("거래처 399"));
    // The search also needs the whole list: it shows the same failure, loads nothing, and the grid
    // keeps only the first kFirstRows rows.
    w->search();
    EXPECT_EQ(prompt.texts(), QStringList(ListFiller::defaultFailedMessage()));
    EXPECT_NE(w->findChild<QLineEdit *>(QStringLiteral("KeraeEdit"))->text(), QStringLiteral("거래처 399"));
    EXPECT_EQ(list(w.get())->rowCount(), ListFiller::kFirstRows);

    // Read again (the connection comes back on its own): whole, and every action works.
    ASSERT_TRUE(w->reload());
    prompt.shown.clear();
    w->search();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(filler->state(), ListFiller::State::Whole);
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("KeraeEdit"))->text(), QStringLiteral("거래처 399"));
    prompt.fileAnswers = {file};
    EXPECT_FALSE(w->exportSheet().isEmpty());
    EXPECT_EQ(test::readXlsx(file).cells.value(QStringLiteral("A403")), QStringLiteral("거래처 399"));
}

// A long client list shows its first clients at once; a search, a save and
// an export look through all of them, arrived or not.
TEST_F(Clients, LongListArrivesWhileTheSearchSeesEveryClient)
{
    db().startTransaction();
    for (int i = 0; i < 400; ++i)
        db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES (?, ?)"),
                     {QStringLiteral("거래처 %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("2024-01-01-%1").arg(i + 1, 5, 10, QLatin1Char('0'))});
    db().commit();
    auto w = open();
    auto *filler = w->findChild<ListFiller *>();
    auto *grid = w->findChild<DataGrid *>(QStringLiteral("GridUpChe"));
    ASSERT_TRUE(filler && grid);
    // Right after opening, only the first kFirstRows rows are in the grid and the filler is still
    // listing.
    EXPECT_TRUE(filler->listing());
    EXPECT_EQ(grid->model()->rowCount(), ListFiller::kFirstRows);
    w->findChild<QLineEdit *>(QStringLiteral("EdSearUpChe"))->setText(QStringLiteral("거래처 399"));
    // A search for the last client completes the list first: listing stops and all 400 rows are in
    // the grid.
    w->search();
    EXPECT_FALSE(filler->listing());
    EXPECT_EQ(grid->model()->rowCount(), 400);
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("KeraeEdit"))->text(), QStringLiteral("거래처 399"));

    // reload starts listing again; the export still writes every client, the last in row 403.
    w->reload();
    EXPECT_TRUE(filler->listing());
    QTemporaryDir dir;
    prompt.fileAnswers = {dir.filePath(QStringLiteral("c.xlsx"))};
    const QString path = w->exportSheet();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(test::readXlsx(path).cells.value(QStringLiteral("A403")), QStringLiteral("거래처 399"));

    // A client changed without a new name changes in its row; the list is not read again.
    w->loadClient(5);
    edit(w.get(), "EdOfficeTel")->setText(QStringLiteral("02-111-2222"));
    QStringList statements;
    db().statementObserver = [&](const QString &sql) { statements << sql; };
    w->save(true);
    db().statementObserver = nullptr;
    EXPECT_EQ(list(w.get())->text(5, QStringLiteral("TEL")), QStringLiteral("02-111-2222"));
    EXPECT_EQ(list(w.get())->text(5, QStringLiteral("CARNO")), QStringLiteral("거래처 005"));
    // A reread of the list would run a statement containing Order by; none ran during the save.
    EXPECT_EQ(statements.filter(QStringLiteral("Order by")).size(), 0) << statements.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT TEL FROM BUSINESS WHERE CARNO='거래처 005'")), QStringLiteral("02-111-2222"));
}

// The memo another seat wrote since the window opened is not written over:
// the stored memo shows with the message; saved again, the user's goes in.
TEST_F(Clients, AMemoWrittenElsewhereIsNotWrittenOver)
{
    // The client exists before the memo window opens; a second data module stands in for another
    // seat writing the memo meanwhile.
    db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('한빛건설', '2024-01-01-001')"));
    auto other = install.makeDM();
    // The window opens while no memo is stored; the other seat inserts one afterwards.
    TfmBizMemo memo(*dm, prompt, QStringLiteral("한빛건설"));
    other->AdoConnR.execute(QStringLiteral("INSERT INTO BIZMEMO (CARNO, INFO) VALUES ('한빛건설', '다른 PC 메모')"));
    memo.memo()->setPlainText(QStringLiteral("내 메모"));
    prompt.shown.clear();
    // The save finds the memo changed since it was read: it shows the changed message, puts the
    // stored memo in the editor and writes nothing.
    memo.save();
    const QString changed = QStringLiteral("다른 PC에서 이 자료가 바뀌었습니다. 바뀐 자료를 다시 불러왔으니 확인한 뒤 저장하세요.");
    EXPECT_EQ(prompt.texts(), QStringList(changed));
    EXPECT_EQ(memo.memo()->toPlainText(), QStringLiteral("다른 PC 메모"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BIZMEMO")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT INFO FROM BIZMEMO")), QStringLiteral("다른 PC 메모"));

    memo.memo()->setPlainText(QStringLiteral("다른 PC 메모\n내 메모"));
    prompt.shown.clear();
    // Saving again after the reload goes through.
    memo.save();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("저장하였습니다.")));
    // Its own save followed: the next one goes through; another seat's change stops it again.
    memo.memo()->setPlainText(QStringLiteral("셋째"));
    // The window's own save becomes the version it compares against, so the next save writes
    // without a conflict.
    memo.save();
    EXPECT_EQ(text(QStringLiteral("SELECT INFO FROM BIZMEMO")), QStringLiteral("셋째"));
    // Another seat's update makes the following save refuse and leaves the other seat's value
    // stored.
    other->AdoConnR.execute(QStringLiteral("UPDATE BIZMEMO SET INFO='넷째'"));
    memo.memo()->setPlainText(QStringLiteral("다섯째"));
    prompt.shown.clear();
    memo.save();
    EXPECT_EQ(prompt.texts(), QStringList(changed));
    EXPECT_EQ(text(QStringLiteral("SELECT INFO FROM BIZMEMO")), QStringLiteral("넷째"));
}
