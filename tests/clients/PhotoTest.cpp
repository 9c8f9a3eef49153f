/*
 * Exercises the photo screen and the ClientPhotos helper for one client: copying pictures from a
 * browsed camera folder into the client's numbered photo folder, filling the four slots stored on
 * the client row, describing, deleting and printing photos, and what happens on failures and
 * unusual names. Each test starts from the fixture's one client row and a temporary camera folder
 * holding seven JPGs and a text file. The screen's viewer hook only records the path it is given,
 * and the screen browses the camera folder before the test uses it. Slot state is read back as one
 * pipe-joined string of the folder column and the four slot columns.
 */
#include "clients/ClientPhotos.h"
#include "clients/PhotoPrints.h"
#include "clients/TFmBusiness.h"
#include "clients/TFmThumbSaJin.h"
#include "support/ScreenFixture.h"

#include <QDir>
#include <QFileSystemModel>
#include <QTest>
#include <QTreeView>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace dovra;

// Fixture giving each test one client whose name has an apostrophe, plus a camera folder to pick
// pictures from.
class Photos : public test::ScreenFixture {
protected:
    void SetUp() override
    {
        // The apostrophe is doubled in the SQL literal; the CUSTNO set here reappears in the
        // alternate folder name used when the plain one is taken.
        db().execute(QStringLiteral("INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('O''Neil 건설', '2024-01-01-00001')"));
        // A camera's folder: lower-case extensions, as cameras and phones write them.
        for (int i = 1; i <= 7; ++i) picture(camera.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), QColor::fromHsv(i * 40, 200, 200));
        // An empty file that is not a picture, which the browse list must skip.
        QFile(camera.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    }
    static void picture(const QString &path, const QColor &colour)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        // ASSERT inside a void helper returns from the helper only; the test carries on with the
        // failure recorded.
        ASSERT_TRUE(image.save(path, "JPG")) << path.toStdString();
    }
    QString client() const { return QStringLiteral("O'Neil 건설"); }
    // The client's plain photo folder with a trailing slash, so file names can be appended.
    QString folder() const { return ClientPhotos::root(*dm) + client() + QLatin1Char('/'); }
    std::unique_ptr<TFmThumbSaJin> screen()
    {
        auto w = std::make_unique<TFmThumbSaJin>(context(), client());
        // Records paths instead of opening a viewer window.
        w->openViewer = [this](const QString &file) { viewed << file; };
        // Browsing fills the picture list that selectBrowsed and openPicked index into.
        w->browse(camera.path());
        return w;
    }
    // Slot 0 to 3 map to FrontImg, BackImg, LeftSideImg and RightSideImg; the slot is chosen
    // before the picture and the add.
    void add(TFmThumbSaJin &w, int picture, int slot)
    {
        w.setAddSlot(slot);
        w.selectBrowsed(picture);
        w.addPhoto();
    }
    QString storedSlots()
    {
        // Reads the folder and four slot columns from every Business row, one row here, each
        // trimmed and joined as folder|front|back|left|right.
        const DbRows r = db().query(QStringLiteral("select SajinDir, FrontImg, BackImg, LeftSideImg, RightSideImg from Business"));
        QStringList out;
        for (const QString &c : r.columns) out << r.text(0, c).trimmed();
        return out.join(QLatin1Char('|'));
    }
    QTemporaryDir camera;
    QStringList viewed;
};

// A client's photos from a camera folder into the four slots, described,
// one deleted, the slots following.
TEST_F(Photos, AddDescribeAndDeleteKeepSlotsRowsAndFilesTogether)
{
    auto w = screen();
    EXPECT_EQ(w->browsedNames().size(), 7); // the .jpg files, not the notes
    // Adding with no browsed picture selected gives the select-a-picture message.
    w->addPhoto();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("추가할 사진를 밑에 목록에서 선택하세요.")));
    // Picture i into slot i: files are numbered 001 to 004 with upper-case .JPG whatever the
    // source extension, and each slot column holds the number without extension.
    for (int slot = 0; slot < 4; ++slot) add(*w, slot, slot);
    EXPECT_EQ(w->storedNames(), QStringList({QStringLiteral("001.JPG"), QStringLiteral("002.JPG"), QStringLiteral("003.JPG"), QStringLiteral("004.JPG")}));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("004.JPG")));
    EXPECT_EQ(storedSlots(), QStringLiteral("O'Neil 건설|001|002|003|004"));
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(w->slotShown(s)) << s;
    EXPECT_EQ(w->selectedFile(), QStringLiteral("004.JPG")); // the new photo is shown

    // A description, kept per photo.
    w->selectStored(1);
    w->findChild<QLineEdit *>(QStringLiteral("Ed_Bigo"))->setText(QStringLiteral("  신분증 앞면 "));
    w->saveDescription();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("정상적으로 저장 하였습니다."));
    EXPECT_EQ(text(QStringLiteral("select FileMemo from BizSajin where FileName=2")), QStringLiteral("신분증 앞면"));
    // Each photo shows its own description: empty for 001.JPG, the saved text again for 002.JPG.
    w->selectStored(0);
    EXPECT_TRUE(w->findChild<QLineEdit *>(QStringLiteral("Ed_Bigo"))->text().isEmpty());
    w->selectStored(1);
    EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("Ed_Bigo"))->text(), QStringLiteral("신분증 앞면"));

    // Deleting the contract slot's photo: file, row and slot go; the others stay.
    w->selectStored(0);
    prompt.answers = {true};
    // Deleting 001.JPG removes the file, its BizSajin row and the front slot, and clears the
    // selection.
    w->deletePhoto();
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("001.JPG")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from BizSajin where FileName=1")), 0);
    EXPECT_EQ(storedSlots(), QStringLiteral("O'Neil 건설||002|003|004"));
    EXPECT_FALSE(w->slotShown(0));
    EXPECT_TRUE(w->selectedFile().isEmpty());
    // Clearing a slot keeps the photo.
    w->clearSlot(3);
    // Slot 3 is the last column, now empty, while 004.JPG stays in the folder.
    EXPECT_EQ(storedSlots(), QStringLiteral("O'Neil 건설||002|003|"));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("004.JPG")));

    // The client card shows the slots from the same folder.
    TFmBusiness card(context());
    card.loadClient(0);
    EXPECT_FALSE(card.slotShown(0));
    EXPECT_TRUE(card.slotShown(1));
    EXPECT_TRUE(card.slotShown(2));

    // Enter or a double click on a browsed picture opens the viewer.
    w->selectBrowsed(2);
    // Opening the third browsed picture passes its camera path to the viewer hook.
    w->openPicked();
    ASSERT_EQ(viewed.size(), 1);
    EXPECT_TRUE(viewed[0].endsWith(QStringLiteral("IMG_0003.jpg")));
}

// Numbers never reuse a file's, never pass 999; stray files are listed but
// never turned into SQL.
TEST_F(Photos, NumbersSkipStrayFilesAndStopAt999)
{
    // Rows 1 to 3 exist without files, and the folder holds 004.jpg and an unnumbered SCAN.JPG;
    // the next number must pass both rows and files, giving 5.
    for (int n : {1, 2, 3}) db().execute(QStringLiteral("INSERT INTO BIZSAJIN (CARNO, FILENAME) VALUES ('O''Neil 건설', %1)").arg(n));
    QDir().mkpath(folder());
    picture(folder() + QStringLiteral("004.jpg"), Qt::red);
    picture(folder() + QStringLiteral("SCAN.JPG"), Qt::blue);
    auto w = screen();
    // Picture 0 into slot 1 becomes 005.JPG in the back slot.
    add(*w, 0, 1);
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("005.JPG")));
    EXPECT_EQ(storedSlots(), QStringLiteral("O'Neil 건설||005||"));
    EXPECT_EQ(w->storedNames().size(), 3); // 004.jpg, 005.JPG, SCAN.JPG
    // The stray scan can be looked at and deleted, never described.
    w->selectStored(w->storedNames().indexOf(QStringLiteral("SCAN.JPG")));
    // A description is stored by photo number, so an unnumbered file is refused.
    w->saveDescription();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("번호가 붙은 사진(001.JPG 등)에만 설명을 저장할 수 있습니다."));
    prompt.answers = {true};
    // Deleting the stray file removes it from disk without touching BizSajin: rows 1, 2, 3 and 5
    // remain, four in all.
    w->deletePhoto();
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("SCAN.JPG")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from BizSajin")), 4);

    // With a row numbered 999 the next number would pass the limit: the add refuses and the
    // folder's file count stays the same.
    db().execute(QStringLiteral("INSERT INTO BIZSAJIN (CARNO, FILENAME) VALUES ('O''Neil 건설', 999)"));
    const int files = QDir(folder()).entryList(QDir::Files).size();
    prompt.shown.clear();
    add(*w, 1, 0);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("사진 번호가 999를 넘어 더 이상 사진을 추가할 수 없습니다. 쓰지 않는 사진을 삭제한 후 추가하세요.")));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), files);
}

// A delete that cannot complete leaves row, file and slots as they were.
TEST_F(Photos, FailedDeleteChangesNothing)
{
    auto w = screen();
    add(*w, 0, 0);
    add(*w, 1, 1);
    // The file cannot be moved aside.
    QDir().mkpath(folder() + ClientPhotos::asideName(QStringLiteral("001.JPG")) + QStringLiteral("/blocked"));
    w->selectStored(0);
    prompt.answers = {true};
    w->deletePhoto();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("사진을 삭제할 수 없습니다."));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("001.JPG")));
    EXPECT_EQ(storedSlots(), QStringLiteral("O'Neil 건설|001|002||"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from BizSajin")), 2);
    // The database fails: the file comes back.
    db().execute(QStringLiteral("DROP TABLE BIZSAJIN"));
    w->selectStored(1);
    prompt.answers = {true};
    w->deletePhoto();
    EXPECT_TRUE(prompt.texts().last().endsWith(QStringLiteral("자료 삭제시 오류가 발생 하였습니다."))) << prompt.texts().last().toStdString();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("002.JPG")));
    EXPECT_EQ(storedSlots(), QStringLiteral("O'Neil 건설|001|002||"));
    EXPECT_EQ(w->storedNames().size(), 2);
}

// Client names holding "%1" or "%2" reach the statements as they are: each
// client's photos and descriptions stay its own.
TEST_F(Photos, NamesWithPercentSignsKeepTheirOwnRows)
{
    // A1 and A%2 differ only by a percent sequence, so any substitution into one name would put
    // its rows on the other.
    for (const char *sql : {"INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('할인50%1호점', '2024-01-01-00002')",
                            "INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('A1', '2024-01-01-00003')",
                            "INSERT INTO BUSINESS (CARNO, CUSTNO) VALUES ('A%2', '2024-01-01-00004')"})
        db().execute(QString::fromUtf8(sql));
    const QString picked = camera.filePath(QStringLiteral("IMG_0001.jpg"));
    // Builds a helper for a client and loads it; load must succeed for each name.
    auto photosOf = [&](const QString &client) {
        auto p = std::make_unique<ClientPhotos>(*dm, prompt, client);
        EXPECT_TRUE(p->load()) << client.toStdString();
        return p;
    };
    auto memo = [&](const QString &client) {
        // Reads photo 1's description with the client bound as a parameter, giving a marker when
        // no row exists.
        const DbRows r = db().query(QStringLiteral("select FileMemo from BizSajin where CarNo=? and FileName=1"), {client});
        return r.isEmpty() ? QStringLiteral("<none>") : r.text(0, QStringLiteral("FILEMEMO"));
    };

    auto discount = photosOf(QStringLiteral("할인50%1호점"));
    // The first photo of this client is 001.JPG, and slot 0 puts 001 in FrontImg on its Business
    // row, found by CustNo.
    EXPECT_EQ(discount->add(picked, 0), QStringLiteral("001.JPG")) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(discount->describe(QStringLiteral("001.JPG"), QStringLiteral("정면 100%")));
    EXPECT_EQ(memo(QStringLiteral("할인50%1호점")), QStringLiteral("정면 100%"));
    EXPECT_EQ(text(QStringLiteral("select FrontImg from Business where CustNo='2024-01-01-00002'")), QStringLiteral("001"));

    auto a1 = photosOf(QStringLiteral("A1"));
    auto a2 = photosOf(QStringLiteral("A%2"));
    ASSERT_EQ(a1->add(picked, 0), QStringLiteral("001.JPG"));
    ASSERT_TRUE(a1->describe(QStringLiteral("001.JPG"), QStringLiteral("A1의 사진")));
    ASSERT_EQ(a2->add(picked, 1), QStringLiteral("001.JPG"));
    ASSERT_TRUE(a2->describe(QStringLiteral("001.JPG"), QStringLiteral("A%2의 사진")));
    EXPECT_EQ(memo(QStringLiteral("A1")), QStringLiteral("A1의 사진"));
    EXPECT_EQ(memo(QStringLiteral("A%2")), QStringLiteral("A%2의 사진"));
    // Removing A%2's photo deletes only its row; A1's description and front slot stay.
    ASSERT_TRUE(a2->remove(QStringLiteral("001.JPG")));
    EXPECT_EQ(memo(QStringLiteral("A%2")), QStringLiteral("<none>"));
    EXPECT_EQ(memo(QStringLiteral("A1")), QStringLiteral("A1의 사진"));
    EXPECT_EQ(text(QStringLiteral("select FrontImg from Business where CarNo='A1'")), QStringLiteral("001"));
}

// The folder tree opens at the folder whose pictures are listed, its parents open.
TEST_F(Photos, FolderTreeOpensAtTheShownFolder)
{
    // A subfolder gives the camera folder a child in the tree, so the folder can be expanded.
    QDir(camera.path()).mkpath(QStringLiteral("2024-03"));
    auto w = screen();
    w->show();
    auto *tree = w->findChild<QTreeView *>(QStringLiteral("TvFolders"));
    ASSERT_TRUE(tree);
    auto *folders = qobject_cast<QFileSystemModel *>(tree->model());
    ASSERT_TRUE(folders);
    const auto currentPath = [&] { return tree->currentIndex().isValid() ? folders->filePath(tree->currentIndex()) : QString(); };
    // QFileSystemModel fills in the background, so the checks wait up to five seconds for the
    // current index to reach the camera folder and expand.
    EXPECT_TRUE(QTest::qWaitFor([&] { return currentPath() == QDir(camera.path()).absolutePath(); }, 5000)) << currentPath().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->isExpanded(tree->currentIndex()); }, 5000));
    // Every ancestor of the current folder is expanded, and its row lies inside the viewport.
    for (QModelIndex up = tree->currentIndex().parent(); up.isValid(); up = up.parent()) EXPECT_TRUE(tree->isExpanded(up));
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())));
}

// A photo whose row cannot be written leaves no copied file behind.
TEST_F(Photos, FailedAddTakesItsCopyBack)
{
    ClientPhotos photos(*dm, prompt, client());
    ASSERT_TRUE(photos.load());
    // The slot cannot take a photo: the write fails after the file was copied.
    db().execute(QStringLiteral("ALTER TABLE BUSINESS ADD CONSTRAINT NO_FRONT CHECK (FRONTIMG IS NULL OR FRONTIMG = '')"));
    // add returns an empty name on failure and shows a message; the copy is removed and no row is
    // written.
    EXPECT_TRUE(photos.add(camera.filePath(QStringLiteral("IMG_0001.jpg")), 0).isEmpty());
    EXPECT_FALSE(prompt.shown.isEmpty());
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from BizSajin")), 0);
}

// A folder left by another client of the same name is never shared.
TEST_F(Photos, NewClientNeverSeesAnotherClientsFolder)
{
    // A 001.JPG already in the plain folder is taken as another client's: the screen lists nothing
    // and the add goes to a folder named client_custno, numbering from 001 there.
    QDir().mkpath(folder());
    picture(folder() + QStringLiteral("001.JPG"), Qt::green); // left by a deleted client of this name
    auto w = screen();
    EXPECT_TRUE(w->storedNames().isEmpty());
    add(*w, 0, 1);
    EXPECT_EQ(storedSlots(), QStringLiteral("O'Neil 건설_2024-01-01-00001||001||"));
    EXPECT_TRUE(QFile::exists(ClientPhotos::root(*dm) + QStringLiteral("O'Neil 건설_2024-01-01-00001/001.JPG")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("001.JPG"))); // the other folder untouched
    // Once stored, the folder name stays.
    TFmThumbSaJin again(context(), client());
    EXPECT_EQ(again.storedNames(), QStringList(QStringLiteral("001.JPG")));
}

// The print list and the three forms.
TEST_F(Photos, PrintsOneThreeOrSixToAPage)
{
    auto w = screen();
    // Seven photos, 001 to 007, added with slot 2 chosen each time.
    for (int i = 0; i < 7; ++i) add(*w, i, 2);
    w->selectStored(0);
    w->findChild<QLineEdit *>(QStringLiteral("Ed_Bigo"))->setText(QStringLiteral("계약서 1면"));
    w->saveDescription();
    w->showPrintPanel();
    // With an empty print list, print only reports it.
    w->print();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("인쇄할 사진 목록이 없습니다."));
    w->addToPrint(0);
    // The same photo added twice stays one entry.
    w->addToPrint(0);
    EXPECT_EQ(w->printNames(), QStringList(QStringLiteral("001.JPG")));
    w->addAllToPrint();
    EXPECT_EQ(w->printNames().size(), 7);
    // Pages are 7 divided by perPage, rounded up: 7 at one a page, 3 at three (3 + 3 + 1), 2 at
    // six (6 + 1), each last page holding one picture.
    const struct { int perPage; int pages; int picturesOnLast; } cases[] = {{1, 7, 1}, {3, 3, 1}, {6, 2, 1}};
    for (const auto &c : cases) {
        w->setPerPage(c.perPage);
        w->print();
        const ReportDocument &doc = output.shown.last();
        EXPECT_EQ(doc.title, QStringLiteral("이미지 출력"));
        ASSERT_EQ(doc.pages.size(), c.pages) << c.perPage;
        int pictures = 0;
        // Counts picture items on the last page that carry a loaded image.
        for (const ReportItem &item : doc.pages.last().items) pictures += item.kind == ReportItem::Kind::Picture && !item.picture.isNull();
        EXPECT_EQ(pictures, c.picturesOnLast) << c.perPage;
        EXPECT_EQ(doc.pages[0].itemsWithRole(ReportItem::Role::Title).value(0).text, QStringLiteral("사진(O'Neil 건설)"));
    }
    // The description prints beside (3) or below (6) its photo; the single page has none.
    const ReportDocument three = photoReport(3, client(), {{folder() + QStringLiteral("001.JPG"), QStringLiteral("계약서 1면")}});
    int besidePicture = 0;
    for (const ReportItem &item : three.pages[0].items) besidePicture += item.text == QStringLiteral("계약서 1면") && item.rect.left() > 100;
    EXPECT_EQ(besidePicture, 1);
    // The last printed document used six a page, and its first page carries the description text.
    const ReportDocument &six = output.shown.last();
    bool described = false;
    for (const ReportItem &item : six.pages[0].items) described |= item.text == QStringLiteral("계약서 1면");
    EXPECT_TRUE(described);
    // The sixth-a-page second page leaves the right half empty: its picture sits on the left.
    for (const ReportItem &item : six.pages[1].items)
        if (item.kind == ReportItem::Kind::Picture) {
            EXPECT_LT(item.rect.left(), 100);
        }
    w->clearPrintList();
    EXPECT_TRUE(w->printNames().isEmpty());
}

TEST_F(Photos, GradesLimitWhatChanges)
{
    // Grade B may add, describe, open and add all to print but not delete or clear slots; grade C
    // loses those too and may still print and close.
    const struct { QString grade; QStringList disabled; QStringList enabled; } cases[] = {
        {LoginState::gradeB(),
         {"BtnDelete", "BtnPrintDel", "BtnPrintDelAll", "BtnClearSlot0", "BtnClearSlot1", "BtnClearSlot2", "BtnClearSlot3"},
         {"BtnSaveBigo", "BtnAdd", "BtnOpen", "BtnPrintAddAll"}},
        {LoginState::gradeC(),
         {"BtnDelete", "BtnSaveBigo", "BtnAdd", "BtnOpen", "BtnPrintDel", "BtnPrintAddAll", "BtnPrintDelAll", "BtnClearSlot0", "BtnClearSlot3"},
         {"BtnPrint", "BtnClose"}},
    };
    for (const auto &c : cases) {
        // The grade is set before the screen is built, and the buttons are checked right after
        // construction.
        login = test::loginAs(c.grade, QStringLiteral("KIM"));
        TFmThumbSaJin w(context(), client());
        for (const QString &name : c.disabled) EXPECT_FALSE(w.findChild<QPushButton *>(name)->isEnabled()) << name.toStdString();
        for (const QString &name : c.enabled) EXPECT_TRUE(w.findChild<QPushButton *>(name)->isEnabled()) << name.toStdString();
    }
}
