/*
 * Exercises the account screen TFmID on a fresh install whose DOVRA account is the top
 * administrator. SetUp adds a KIM account of A grade that a mileage row refers to, then builds the
 * screen on the test's connection with a scripted prompt. Tests fill the inputs, call save or
 * deleteCurrent, and read back USERID rows and prompt texts. They cover the order of save checks,
 * duplicate IDs, the last top administrator, grade options, IDs in use elsewhere, and password
 * masking.
 */
#include "support/TestInstall.h"
#include "ui/DataGrid.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "users/TFmID.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace dovra;

class Accounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // PASS is the second value, which the duplicate check later reads back as "Ab12".
        db().execute(QStringLiteral("INSERT INTO USERID VALUES ('KIM', 'Ab12', '김철수', '영업부', 'A급 사용자', '')"));
        db().execute(QStringLiteral("INSERT INTO CAR (CARNO) VALUES ('가1')"));
        // This mileage row names KIM as its user, making KIM an ID in use for the rename and
        // delete checks.
        db().execute(QStringLiteral("INSERT INTO CARMILE (CARNO, USERNO) VALUES ('가1', 'KIM')"));
        // The screen is built after the rows are stored, so its list already includes KIM.
        w = std::make_unique<TFmID>(db(), prompt);
    }
    DbConnection &db() { return dm->AdoConnR; }
    QLineEdit *edit(const char *name) { return w->findChild<QLineEdit *>(QLatin1String(name)); }
    int rowOf(const QString &id) { return w->findChild<DataGrid *>(QStringLiteral("Grid_UserId"))->rowsModel()->find(QStringLiteral("ID"), id); }
    void fill(const QString &id, const QString &p1, const QString &p2, const QString &grade = QStringLiteral("B급 사용자"))
    {
        edit("Ed_Id")->setText(id);
        edit("Ed_PassWord1")->setText(p1);
        edit("Ed_PassWord2")->setText(p2);
        edit("Ed_UserName")->setText(QStringLiteral("홍길동"));
        w->setGrade(grade);
    }
    QString field(const QString &id, const QString &column)
    {
        DbRows r = db().query(QStringLiteral("SELECT * FROM USERID WHERE ID = '%1'").arg(id));
        return r.isEmpty() ? QStringLiteral("<none>") : r.text(0, column);
    }
    test::TestInstall install;
    std::unique_ptr<TDM> dm = install.makeDM();
    ScriptedPrompt prompt;
    std::unique_ptr<TFmID> w;
};

TEST_F(Accounts, SaveChecksInOrder)
{
    // Each case trips exactly one check: a blank ID, no password, a blank password, a blank or
    // missing confirmation, a mismatch, or the reserved ID.
    const struct { QString id, p1, p2; const char *message; const char *focus; } cases[] = {
        {QStringLiteral("  "), QStringLiteral("a"), QStringLiteral("a"), "사용자, 관리자 ID를 입력하세요", "Ed_Id"},
        {QStringLiteral("park"), QString(), QString(), "암호를 설정하세요", "Ed_PassWord1"},
        {QStringLiteral("park"), QStringLiteral("   "), QStringLiteral("   "), "암호를 설정하세요", "Ed_PassWord1"}, // blanks are no password
        {QStringLiteral("park"), QStringLiteral("a"), QStringLiteral("  "), "암호재확인 란이 비어 있습니다. 설정하세요", "Ed_PassWord2"},
        {QStringLiteral("park"), QStringLiteral("a"), QString(), "암호재확인 란이 비어 있습니다. 설정하세요", "Ed_PassWord2"},
        {QStringLiteral("park"), QStringLiteral("a"), QStringLiteral("b"), "입력한 암호와 재입력 암호가 틀립니다. 다시 확인하세요", nullptr},
        {QStringLiteral("admin"), QStringLiteral("a"), QStringLiteral("a"), "ADMIN은 예약어로 사용할 수 없는 ID 입니다.", "Ed_Id"},
    };
    // The window is shown and made active because the focus checks below depend on it being the
    // active window.
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    for (const auto &c : cases) {
        prompt.shown.clear();
        fill(c.id, c.p1, c.p2);
        w->save(false);
        EXPECT_EQ(prompt.texts(), QStringList(QString::fromUtf8(c.message))) << c.message;
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), edit(c.focus)) << c.message;
        }
    }
    // Only the install's DOVRA account and KIM remain, so no refused save wrote a row.
    EXPECT_EQ(db().query(QStringLiteral("SELECT COUNT(*) FROM USERID")).value(0, 0).toLongLong(), 2);

    prompt.shown.clear();
    // The ID is trimmed and upper-cased, " park " stored as "PARK", and both passwords are trimmed
    // to "Pw1", so they match.
    fill(QStringLiteral(" park "), QStringLiteral("Pw1 "), QStringLiteral(" Pw1"), QStringLiteral("A급 사용자"));
    w->save(false);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(field(QStringLiteral("PARK"), QStringLiteral("PASS")), QStringLiteral("Pw1"));
    EXPECT_EQ(field(QStringLiteral("PARK"), QStringLiteral("GUBUN")), QStringLiteral("A급 사용자"));
    EXPECT_EQ(edit("Ed_Id")->text(), QString()); // cleared after saving
}

TEST_F(Accounts, DuplicateIdIsRefusedAndNothingWritten)
{
    // "kim" is upper-cased and collides with the stored KIM.
    fill(QStringLiteral("kim"), QStringLiteral("x"), QStringLiteral("x"));
    w->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("관리자 ID가 중복되었습니다. 확인하시고 다시 입력하세요.")));
    EXPECT_EQ(field(QStringLiteral("KIM"), QStringLiteral("PASS")), QStringLiteral("Ab12"));
    EXPECT_EQ(w->chosenGrade(), QStringLiteral("A급 사용자"));
    // The refusal must leave no transaction open on the connection.
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(Accounts, LastTopAdministratorCanBeNeitherDeletedNorDemoted)
{
    // DOVRA is the only top administrator here, so demoting it is refused and HIMASTER stays
    // "ADMIN".
    w->selectRow(rowOf(QStringLiteral("DOVRA")));
    EXPECT_EQ(w->chosenGrade(), QStringLiteral("최고관리자"));
    w->setGrade(QStringLiteral("A급 사용자"));
    w->save(true);
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("최고관리자 ID는 최소 한개가 있어야 합니다. 구분을 확인 하세요."));
    EXPECT_EQ(field(QStringLiteral("DOVRA"), QStringLiteral("HIMASTER")), QStringLiteral("ADMIN"));

    prompt.shown.clear();
    prompt.answers = {true};
    w->selectRow(rowOf(QStringLiteral("DOVRA")));
    w->deleteCurrent();
    // The confirmation answered by the scripted yes is text 0, so the refusal is text 1.
    EXPECT_EQ(prompt.texts().value(1), QStringLiteral("최고관리자 ID는 최소 한개가 있어야 하므로 삭제할 수 없습니다."));
    EXPECT_NE(field(QStringLiteral("DOVRA"), QStringLiteral("ID")), QStringLiteral("<none>"));

    // With a second top administrator the first may go.
    db().execute(QStringLiteral("INSERT INTO USERID VALUES ('BOSS', '1', '', '', '최고관리자', 'ADMIN')"));
    // The list is reloaded so it includes the second top administrator before DOVRA is selected
    // again.
    w->reload();
    prompt.shown.clear();
    prompt.answers = {true};
    w->selectRow(rowOf(QStringLiteral("DOVRA")));
    w->deleteCurrent();
    EXPECT_EQ(field(QStringLiteral("DOVRA"), QStringLiteral("ID")), QStringLiteral("<none>"));
}

// The options carry their texts (they were once empty in the program), a new
// account is saved with the chosen grade, the only top administrator can
// change his own password, and nothing is saved without a grade.
TEST_F(Accounts, GradesAreStoredAndRequired)
{
    QStringList options;
    // The four options are Rg_User_0 to Rg_User_3, expected in that order from C grade up to top
    // administrator.
    for (int i = 0; i < 4; ++i) options << w->findChild<QRadioButton *>(QStringLiteral("Rg_User_%1").arg(i))->text();
    EXPECT_EQ(options, QStringList({QStringLiteral("C급 사용자"), QStringLiteral("B급 사용자"), QStringLiteral("A급 사용자"), QStringLiteral("최고관리자")}));

    fill(QStringLiteral("PARK"), QStringLiteral("p"), QStringLiteral("p"));
    w->save(false);
    EXPECT_EQ(field(QStringLiteral("PARK"), QStringLiteral("GUBUN")), QStringLiteral("B급 사용자"));

    // The sole top administrator saving only a new password goes through, and its grade is kept.
    w->selectRow(rowOf(QStringLiteral("DOVRA")));
    edit("Ed_PassWord1")->setText(QStringLiteral("9876"));
    edit("Ed_PassWord2")->setText(QStringLiteral("9876"));
    w->save(true);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(field(QStringLiteral("DOVRA"), QStringLiteral("PASS")), QStringLiteral("9876"));
    EXPECT_EQ(field(QStringLiteral("DOVRA"), QStringLiteral("GUBUN")), QStringLiteral("최고관리자"));

    // No option chosen: refused, nothing written.
    fill(QStringLiteral("CHOI"), QStringLiteral("c"), QStringLiteral("c"));
    auto *group = w->findChild<QRadioButton *>(QStringLiteral("Rg_User_1"))->group();
    // An exclusive group will not let its checked button be unchecked, so exclusivity is switched
    // off to clear every option and then restored.
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
    w->save(false);
    EXPECT_EQ(prompt.texts(), QStringList(QStringLiteral("구분을 선택하세요.")));
    EXPECT_EQ(field(QStringLiteral("CHOI"), QStringLiteral("ID")), QStringLiteral("<none>"));
}

TEST_F(Accounts, RenamingAnIdInUseIsRefusedTopAdministratorSkipsTheCheck)
{
    w->selectRow(rowOf(QStringLiteral("KIM")));
    // KIM is referred to by a mileage row, so renaming it is refused and no KIM2 row appears.
    edit("Ed_Id")->setText(QStringLiteral("KIM2"));
    w->save(true);
    EXPECT_EQ(prompt.texts().value(0),
              QStringLiteral("수정하려고 하는 ID와 연결된 데이타들이 \"배차현황\"에 존재하여 수정 할 수 없습니다.\n"
                             "ID와 연결된 데이타들을 삭제 한 후에 ID를 수정하십시오."));
    EXPECT_EQ(field(QStringLiteral("KIM2"), QStringLiteral("ID")), QStringLiteral("<none>"));

    prompt.shown.clear();
    prompt.answers = {true};
    w->selectRow(rowOf(QStringLiteral("KIM")));
    w->deleteCurrent();
    // The confirmation is text 0, so the in-use refusal is text 1.
    EXPECT_TRUE(prompt.texts().value(1).contains(QStringLiteral("\"배차현황\"에 존재하여 삭제 할 수 없습니다.")));

    // Once the car also names DOVRA, renaming the top administrator still goes through without any
    // message, and HIMASTER follows the new ID.
    db().execute(QStringLiteral("UPDATE CAR SET USERNO = 'DOVRA'"));
    prompt.shown.clear();
    w->selectRow(rowOf(QStringLiteral("DOVRA")));
    edit("Ed_Id")->setText(QStringLiteral("CHIEF"));
    w->save(true);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(field(QStringLiteral("CHIEF"), QStringLiteral("HIMASTER")), QStringLiteral("ADMIN"));
}

TEST_F(Accounts, GradeCCannotBeChosenAndPasswordsAreMasked)
{
    w->show();
    auto *gradeC = w->findChild<QRadioButton *>(QStringLiteral("Rg_User_0"));
    // The click lands near the left edge at mid-height, on the option itself. It is refused with a
    // message, and the chosen grade stays A.
    QTest::mouseClick(gradeC, Qt::LeftButton, {}, QPoint(8, gradeC->height() / 2));
    EXPECT_EQ(prompt.texts().value(0), QStringLiteral("C급 사용자는 설정할 수 없습니다."));
    EXPECT_EQ(w->chosenGrade(), QStringLiteral("A급 사용자"));

    auto *model = w->findChild<DataGrid *>(QStringLiteral("Grid_UserId"))->rowsModel();
    const int kim = rowOf(QStringLiteral("KIM"));
    // The password column shows 20 '@' characters whatever the stored length, here four. F12
    // toggles it to the plain text and back again.
    EXPECT_EQ(model->data(model->index(kim, 1), Qt::DisplayRole).toString(), QString(20, QLatin1Char('@')));
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_EQ(model->data(model->index(kim, 1), Qt::DisplayRole).toString(), QStringLiteral("Ab12"));
    QTest::keyClick(w.get(), Qt::Key_F12);
    EXPECT_EQ(model->data(model->index(kim, 1), Qt::DisplayRole).toString(), QString(20, QLatin1Char('@')));

    // A C-grade account selected from the list shows its grade as it is.
    db().execute(QStringLiteral("UPDATE USERID SET GUBUN = 'C급 사용자' WHERE ID = 'KIM'"));
    w->reload();
    w->selectRow(rowOf(QStringLiteral("KIM")));
    EXPECT_EQ(w->chosenGrade(), QStringLiteral("C급 사용자"));
    // Selecting a row also fills the confirmation input with the stored password.
    EXPECT_EQ(edit("Ed_PassWord2")->text(), QStringLiteral("Ab12"));
}
