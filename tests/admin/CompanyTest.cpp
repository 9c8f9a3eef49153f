/*
 * Tests the company screen (TFmUser) and its company list (TFmUserList) against the database of a
 * test install. Prompts and file choices are answered from scripted lists. Each test builds
 * windows on the fixture's dm and drives them through their public methods and named child inputs.
 * It then checks the CARUSER and CARUSERLIST rows with SQL, and checks the messages the prompt
 * recorded. prompt.shown is cleared before a step so that texts() holds only that step's messages.
 */
#include "admin/TFmUser.h"
#include "admin/TFmUserList.h"
#include "data/IniFile.h"
#include "support/TestInstall.h"
#include "ui/DataGrid.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "services/LoginState.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace dovra;

class Company : public ::testing::Test {
protected:
    DbConnection &db() { return dm->AdoConnR; }
    // The table name is pasted into the SQL, so only table names written in the tests belong here.
    // The result is the first column of the first row.
    qlonglong count(const QString &table) { return db().query(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0, 0).toLongLong(); }
    // Returns nullptr when no child has that object name, and the test then crashes on use.
    static QLineEdit *edit(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    test::TestInstall install;
    // Initialized after install because it is declared after it; makeDM depends on the install
    // being complete.
    std::unique_ptr<TDM> dm = install.makeDM();
    ScriptedPrompt prompt;
    // Built by a lambda called on the spot. Grade "HI" with SeeAllUsers is the login with every
    // button enabled, which is the opposite of the grade-B case at the end.
    LoginState login = [] { LoginState s; s.UserGrade = QStringLiteral("HI"); s.SeeAllUsers = true; return s; }();
};

TEST_F(Company, FirstSaveAppendsLaterSavesEdit)
{
    {
        // This window lives in its own block, so it is gone before the second one loads the saved
        // row.
        TFmUser w(*dm, prompt, login);
        edit(&w, "EdSangHo")->setText(QStringLiteral("도브라 렌탈 "));
        edit(&w, "EdTel")->setText(QStringLiteral("02-123-4567"));
        w.save();
    }
    EXPECT_EQ(count(QStringLiteral("CARUSER")), 1);
    // A code stored in any form shows and saves back as it stands.
    db().execute(QStringLiteral("UPDATE CARUSER SET ZIPCODE='062-36'"));
    TFmUser w(*dm, prompt, login);
    // The trailing blank survives the save and the reload.
    EXPECT_EQ(edit(&w, "EdSangHo")->text(), QStringLiteral("도브라 렌탈 ")); // stored as typed
    EXPECT_EQ(edit(&w, "EdZip")->text(), QStringLiteral("062-36"));
    // The apostrophe checks that a quote in the text reaches the database intact.
    edit(&w, "EdSangHo")->setText(QStringLiteral("O'Neil 렌탈"));
    w.save();
    // The count is still 1, so the second save updated the row instead of adding one.
    EXPECT_EQ(count(QStringLiteral("CARUSER")), 1);
    EXPECT_EQ(db().query(QStringLiteral("SELECT SANGHO FROM CARUSER")).text(0, QStringLiteral("SANGHO")), QStringLiteral("O'Neil 렌탈"));
    EXPECT_EQ(db().query(QStringLiteral("SELECT ZIPCODE FROM CARUSER")).text(0, QStringLiteral("ZIPCODE")), QStringLiteral("062-36"));
    EXPECT_EQ(prompt.texts(), QStringList(2, QStringLiteral("자료를 저장 하였습니다.")));

    // Too long for its column: refused before the database sees it.
    prompt.shown.clear();
    // Sixteen copies of one Hangul syllable; the expected message names 15자, so 15 characters is
    // the limit, and the row keeps its last saved value.
    edit(&w, "EdSangHo")->setText(QString(16, QChar(0xD55C)));
    w.save();
    EXPECT_TRUE(prompt.texts().value(0).contains(QStringLiteral("15자")));
    EXPECT_EQ(db().query(QStringLiteral("SELECT SANGHO FROM CARUSER")).text(0, QStringLiteral("SANGHO")), QStringLiteral("O'Neil 렌탈"));
}

TEST_F(Company, ListSerialsPerDayAndDuplicateNames)
{
    TFmUser company(*dm, prompt, login);
    TFmUserList list(*dm, prompt, login, &company);
    QString day = QStringLiteral("2024-05-01");
    // The lambda captures day by reference, so changing day further down changes the date of the
    // next add.
    list.today = [&] { return day; };
    for (const QString &name : {QStringLiteral("가나상사"), QStringLiteral("다라상사"), QStringLiteral("마바상사")}) {
        edit(&list, "EdSangHo")->setText(name);
        list.add();
    }
    day = QStringLiteral("2024-05-02");
    edit(&list, "EdSangHo")->setText(QStringLiteral("사아상사"));
    list.add();
    const DbRows serials = db().query(QStringLiteral("SELECT SANGHO, SEQNO FROM CARUSERLIST ORDER BY SEQNO"));
    QStringList got;
    for (int i = 0; i < serials.size(); ++i) got << serials.text(i, QStringLiteral("SEQNO"));
    // The serial is the day plus a five-digit counter, which starts again at 00001 on a new day.
    EXPECT_EQ(got, QStringList({QStringLiteral("2024-05-01-00001"), QStringLiteral("2024-05-01-00002"),
                                QStringLiteral("2024-05-01-00003"), QStringLiteral("2024-05-02-00001")}));
    EXPECT_TRUE(prompt.shown.isEmpty());

    // The blanks are trimmed before the duplicate check, and the message shows the trimmed name.
    edit(&list, "EdSangHo")->setText(QStringLiteral("  다라상사 "));
    list.add();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("동일한 상호명이 이미 등록되어 있습니다.\n\n상호명:다라상사")));
    EXPECT_EQ(count(QStringLiteral("CARUSERLIST")), 4);

    // A name stored with blanks around it is the same name typed without them.
    prompt.shown.clear();
    edit(&list, "EdSangHo")->setText(QStringLiteral("  도브라"));
    list.add();
    edit(&list, "EdSangHo")->setText(QStringLiteral("도브라"));
    list.add();
    // This time the message shows the stored form with its leading blanks, so the match compared
    // trimmed names on both sides, and the count stays at 5.
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("동일한 상호명이 이미 등록되어 있습니다.\n\n상호명:  도브라")));
    EXPECT_EQ(count(QStringLiteral("CARUSERLIST")), 5);
    // The postal code left empty is stored empty, not as its mask's "-".
    EXPECT_EQ(db().query(QStringLiteral("SELECT ZIPCODE FROM CARUSERLIST WHERE SANGHO = '  도브라'")).text(0, QStringLiteral("ZIPCODE")), QString());
    // Six digits typed (an older code) get their dash; five (today's codes) are stored as typed.
    edit(&list, "EdZip")->clear();
    // Seven keys are typed, yet "123-456" is stored, so only six digits are taken.
    QTest::keyClicks(edit(&list, "EdZip"), QStringLiteral("1234567"));
    edit(&list, "EdSangHo")->setText(QStringLiteral("우편상사"));
    list.add();
    EXPECT_EQ(db().query(QStringLiteral("SELECT ZIPCODE FROM CARUSERLIST WHERE SANGHO = '우편상사'")).text(0, QStringLiteral("ZIPCODE")), QStringLiteral("123-456"));
    edit(&list, "EdZip")->clear();
    QTest::keyClicks(edit(&list, "EdZip"), QStringLiteral("06236"));
    edit(&list, "EdSangHo")->setText(QStringLiteral("새우편상사"));
    list.add();
    EXPECT_EQ(db().query(QStringLiteral("SELECT ZIPCODE FROM CARUSERLIST WHERE SANGHO = '새우편상사'")).text(0, QStringLiteral("ZIPCODE")), QStringLiteral("06236"));

    prompt.shown.clear();
    // A name of blanks only counts as missing.
    edit(&list, "EdSangHo")->setText(QStringLiteral("   "));
    list.add();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("상호명이 누락이 되어 있습니다.")));
}

TEST_F(Company, UsingAListedCompanyChangesNothingUntilSaved)
{
    db().execute(QStringLiteral("INSERT INTO CARUSER (SANGHO) VALUES ('원래회사')"));
    db().execute(QStringLiteral("INSERT INTO CARUSERLIST (SEQNO, SANGHO, DAEPYO) VALUES ('2024-05-01-00001', '새회사', '김대표')"));
    // Held in a unique_ptr so that reset can close it without saving while the test goes on.
    auto company = std::make_unique<TFmUser>(*dm, prompt, login);
    {
        TFmUserList list(*dm, prompt, login, company.get());
        // Modify with no row chosen only asks for a double-click.
        list.modify();
        EXPECT_EQ(prompt.texts().value(0), QStringLiteral("수정할 자료내역을 더블클릭하여 선택해 주십시오"));
        list.selectRow(0);
        // Copies SANGHO and DAEPYO of the selected row into EdSangHo and EdName of the company
        // window.
        list.useSelected();
    }
    EXPECT_EQ(edit(company.get(), "EdSangHo")->text(), QStringLiteral("새회사"));
    EXPECT_EQ(edit(company.get(), "EdName")->text(), QStringLiteral("김대표"));
    company.reset(); // closed without saving
    EXPECT_EQ(db().query(QStringLiteral("SELECT SANGHO FROM CARUSER")).text(0, QStringLiteral("SANGHO")), QStringLiteral("원래회사"));

    // Delete moves to the row that followed.
    TFmUser again(*dm, prompt, login);
    TFmUserList second(*dm, prompt, login, &again);
    // Answers yes to the delete question.
    prompt.answers = {true};
    second.selectRow(0);
    second.deleteCurrent();
    EXPECT_EQ(count(QStringLiteral("CARUSERLIST")), 0);
    prompt.shown.clear();
    // With the last row gone there is nothing to use, and the list says so.
    second.useSelected();
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("자료가 없어 선택할 수 없습니다. 상호를 추가하여 주세요.")));
}

TEST_F(Company, SealPictureAndGradeB)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("seal.bmp"));
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(bmp, "BMP"));
    // Has a picture's extension but not a picture's content.
    const QString bogus = dir.filePath(QStringLiteral("bogus.bmp"));
    QFile f(bogus);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    TFmUser w(*dm, prompt, login);
    prompt.fileAnswers = {bogus};
    w.openPicture();
    EXPECT_EQ(prompt.texts().last(), QStringLiteral("선택하신 파일 bogus.bmp은 올바른 이미지 파일이 아닙니다.\n"));
    EXPECT_FALSE(w.hasPicture());
    // The choice offers the pictures Qt reads, in one filter first; a PNG seal is taken.
    ASSERT_EQ(prompt.shown.value(prompt.shown.size() - 2).kind, QStringLiteral("open"));
    EXPECT_TRUE(prompt.shown[prompt.shown.size() - 2].filter.startsWith(QStringLiteral("그림 파일 (*.png *.jpg *.jpeg *.bmp")))
        << prompt.shown[prompt.shown.size() - 2].filter.toStdString();
    const QString png = dir.filePath(QStringLiteral("seal.png"));
    ASSERT_TRUE(image.save(png, "PNG"));
    prompt.fileAnswers = {png};
    w.openPicture();
    EXPECT_TRUE(w.hasPicture());
    prompt.fileAnswers = {bmp};
    w.openPicture();
    EXPECT_TRUE(w.hasPicture());
    // The last picture opened replaces the earlier one in the ini file.
    EXPECT_EQ(IniFile(dm->PalvoIniPath()).readString(QStringLiteral("Picture"), QStringLiteral("FileName")), bmp);
    TFmUser reopened(*dm, prompt, login);
    EXPECT_TRUE(reopened.hasPicture());
    reopened.deletePicture();
    // With a non-empty default, an empty result cannot come from the default itself.
    EXPECT_EQ(IniFile(dm->PalvoIniPath()).readString(QStringLiteral("Picture"), QStringLiteral("FileName"), QStringLiteral("x")), QString());

    LoginState b = login;
    // A grade-B login keeps only BtnList enabled on the company window, and disables every edit
    // button of the list.
    b.UserGrade = QStringLiteral("B급 사용자");
    TFmUser readOnly(*dm, prompt, b);
    for (const char *name : {"BtnSave", "BtnOpen", "BtnPicDelete"})
        EXPECT_FALSE(readOnly.findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(readOnly.findChild<QPushButton *>(QStringLiteral("BtnList"))->isEnabled());
    TFmUserList list(*dm, prompt, b, &readOnly);
    for (const char *name : {"BtnAdd", "BtnModify", "BtnClear", "BtnDelete", "BtnUse"})
        EXPECT_FALSE(list.findChild<QPushButton *>(QLatin1String(name))->isEnabled()) << name;
}
