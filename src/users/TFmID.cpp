/*
 * A modal dialog for adding, changing and deleting rows of the USERID table, each holding an ID,
 * password, name, department and one of four grades. The constructor builds the inputs, a grid
 * over a RowsModel and the buttons, then reload fills the grid and the department list. Choosing a
 * grid row copies it into the inputs through selectRow and records it in m_loaded, so a later
 * modifying save can check that the stored row still matches what was loaded. save and
 * deleteCurrent validate the inputs, check the connection and the rules on top administrators and
 * linked tables, then write inside writeInTransaction and react to its WriteResult.
 */
#include "TFmID.h"
#include "ui/Messages.h"
#include "ui/Widgets.h"

#include "services/LoginState.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dovra {

// linkedScreen queries these tables in this order and reports the screen name of the first one
// holding the ID.
QList<QPair<QString, QString>> TFmID::linkedTables()
{
    return {
    {QStringLiteral("Car"), QStringLiteral("차량등록")},     {QStringLiteral("CarMile"), QStringLiteral("배차현황")},
    {QStringLiteral("CarFix"), QStringLiteral("정비현황")},  {QStringLiteral("CarOil"), QStringLiteral("연료현황")},
    {QStringLiteral("CarFee"), QStringLiteral("공제현황")},  {QStringLiteral("BoHeom"), QStringLiteral("차량보험현황")},
    };
}

namespace {
// Shown whenever the connection check, a rule query or a write reports the connection lost; it
// asks the user to close and reopen this window.
const QString kNetworkLost = QStringLiteral("서버와의 네트웍연결이 순간적으로 끊어졌던 것 같습니다.\n\n"
                                            "관리자등록 창을 종료하신후에 다시 불러오세요.");
// The grade items in the order of the radio group.
QStringList gradeItems()
{
    // The index of each grade here is its radio button's id, so setGrade and chosenGrade convert
    // between grade text and button through this list; for example gradeA is button 2.
    return {LoginState::gradeC(), LoginState::gradeB(), LoginState::gradeA(), LoginState::topAdminGrade()};
}
// Shown in the PASS column in place of every password while m_masked is set, whatever the stored
// value.
const QString kMask = QString(20, QLatin1Char('@'));

// Both password inputs share this setup: hidden echo, the same mask character and a 20-character
// limit.
QLineEdit *passwordEdit(const QString &name)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 64;"));
    e->setMaxLength(20);
    return e;
}
} // namespace

TFmID::TFmID(DbConnection &db, Prompt &prompt, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("TFmID"));
    setWindowTitle(QStringLiteral("관리자 등록"));
    setModal(true);
    // Closing keeps the dialog object alive rather than deleting it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    Ed_Id = new QLineEdit;
    Ed_Id->setObjectName(QStringLiteral("Ed_Id"));
    Ed_Id->setMaxLength(20);
    Ed_PassWord1 = passwordEdit(QStringLiteral("Ed_PassWord1"));
    Ed_PassWord2 = passwordEdit(QStringLiteral("Ed_PassWord2"));
    Ed_UserName = new QLineEdit;
    Ed_UserName->setObjectName(QStringLiteral("Ed_UserName"));
    Ed_UserName->setMaxLength(30);
    CBox_DePartMent = new QComboBox;
    CBox_DePartMent->setObjectName(QStringLiteral("CBox_DePartMent"));
    CBox_DePartMent->setEditable(true);
    CBox_DePartMent->lineEdit()->setMaxLength(30);
    // Typed department text is never added to the list; the list comes only from the DISTINCT
    // query in reload.
    CBox_DePartMent->setInsertPolicy(QComboBox::NoInsert);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("관리자 ID"), Ed_Id);
    form->addRow(QStringLiteral("암   호"), Ed_PassWord1);
    form->addRow(QStringLiteral("암호재확인"), Ed_PassWord2);
    form->addRow(QStringLiteral("관리자명"), Ed_UserName);
    form->addRow(QStringLiteral("부 서 명"), CBox_DePartMent);

    auto *gradeBox = new QGroupBox(QStringLiteral("구    분"));
    gradeBox->setObjectName(QStringLiteral("Rg_User"));
    auto *gradeLayout = new QVBoxLayout(gradeBox);
    Rg_User = new QButtonGroup(this);
    const QStringList grades = gradeItems();
    for (int i = 0; i < grades.size(); ++i) {
        auto *b = new QRadioButton(grades[i]);
        b->setObjectName(QStringLiteral("Rg_User_%1").arg(i));
        Rg_User->addButton(b, i);
        gradeLayout->addWidget(b);
    }
    // A fresh entry starts as grade B, the same default clearInputs restores.
    setGrade(LoginState::gradeB());
    // idClicked fires only on a user click, so grade C cannot be picked by hand and is switched to
    // A, while selectRow may still show C for a loaded row.
    connect(Rg_User, &QButtonGroup::idClicked, this, [this](int id) {
        if (gradeItems().value(id) == LoginState::gradeC()) {
            m_prompt.message(QStringLiteral("C급 사용자는 설정할 수 없습니다."));
            setGrade(LoginState::gradeA());
        }
    });

    auto *inputs = new QHBoxLayout;
    inputs->addLayout(form, 3);
    inputs->addWidget(gradeBox, 1);

    auto *add = makeButton(QStringLiteral("BtnAdd"), QStringLiteral("추가 저장(&S)"));
    auto *modify = makeButton(QStringLiteral("BtnModify"), QStringLiteral("수정 저장(&A)"));
    auto *del = makeButton(QStringLiteral("BtnDelete"), QStringLiteral("삭제(&D)"));
    auto *clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&C)"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(&X)"));
    connect(add, &QPushButton::clicked, this, [this] { save(false); });
    connect(modify, &QPushButton::clicked, this, [this] { save(true); });
    connect(del, &QPushButton::clicked, this, &TFmID::deleteCurrent);
    connect(clear, &QPushButton::clicked, this, &TFmID::clearInputs);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {add, modify, del, clear}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    m_model = new RowsModel(this);
    // An empty display function shows the value as text; the PASS column's function ignores the
    // value and always returns the mask, and toggleMask swaps it as column 1.
    m_model->setColumns({{QStringLiteral("ID"), QStringLiteral("관리자 ID"), {}},
                         {QStringLiteral("PASS"), QStringLiteral("암호"), [](const QVariant &) { return kMask; }},
                         {QStringLiteral("USERNAME"), QStringLiteral("관리자명"), {}},
                         {QStringLiteral("DEPARTMENT"), QStringLiteral("부서명"), {}},
                         {QStringLiteral("GUBUN"), QStringLiteral("구분"), {}},
                         {QStringLiteral("HIMASTER"), QStringLiteral("최고관리자"), {}}});
    Grid_UserId = new DataGrid;
    Grid_UserId->setObjectName(QStringLiteral("Grid_UserId"));
    Grid_UserId->setModel(m_model);
    Grid_UserId->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The grid reports a chosen row on double-click or Enter, which loads that account into the
    // inputs.
    connect(Grid_UserId, &DataGrid::rowChosen, this, &TFmID::selectRow);
    auto *selectHint = new QLabel(QStringLiteral("선택 : 더블클릭, 엔터키"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(inputs);
    layout->addLayout(buttons);
    layout->addWidget(selectHint);
    layout->addWidget(Grid_UserId, 1);
    resize(900, 580);

    m_nav = new KeyNav(this);
    m_nav->setChain({Ed_Id, Ed_PassWord1, Ed_PassWord2, Ed_UserName, CBox_DePartMent});

    // Filling the list before focusing the ID means the dialog opens with the accounts already
    // shown.
    reload();
    Ed_Id->setFocus();
}

void TFmID::reload()
{
    try {
        m_model->setRows(m_db.query(QStringLiteral("SELECT * FROM USERID Order by Id")));
        // The text typed in the department box is kept across rebuilding the list and put back
        // afterwards.
        const QString typed = CBox_DePartMent->currentText();
        CBox_DePartMent->clear();
        const DbRows deps = m_db.query(QStringLiteral(
            "SELECT DISTINCT DEPARTMENT FROM USERID WHERE DEPARTMENT IS NOT NULL AND DEPARTMENT <> '' ORDER BY 1"));
        // Empty and NULL departments are excluded by the query, so the list holds each distinct
        // non-empty department once, sorted.
        for (int r = 0; r < deps.size(); ++r) CBox_DePartMent->addItem(valueText(deps.value(r, 0)));
        CBox_DePartMent->setCurrentText(typed);
    } catch (const DbError &e) {
        // The list could not be read: said, not hidden behind a stale list.
        m_prompt.message(QStringLiteral("사용자 목록을 불러오는 중에 오류가 발생하였습니다.\n\n") + e.message());
    }
}

int TFmID::currentRow() const
{
    // When no grid row is current but rows exist, the first row counts as current; -1 only when
    // the list is empty, so save and delete then act on row 0.
    int r = Grid_UserId->currentRowIndex();
    if (r < 0 && m_model->rowCount() > 0) r = 0;
    return r;
}

bool TFmID::currentIsTopAdmin() const
{
    const int r = currentRow();
    // A top administrator is recognised by HIMASTER holding ADMIN after trimming and uppercasing,
    // not by GUBUN.
    return r >= 0 && m_model->text(r, QStringLiteral("HIMASTER")).trimmed().toUpper() == QLatin1String("ADMIN");
}

QString TFmID::chosenGrade() const
{
    // With no button checked, checkedId is -1 and value returns an empty string, which save treats
    // as no grade chosen.
    return gradeItems().value(Rg_User->checkedId());
}

void TFmID::setGrade(const QString &grade)
{
    // Grade text not in the list leaves the current choice unchanged.
    const int i = gradeItems().indexOf(grade);
    if (i >= 0) Rg_User->button(i)->setChecked(true);
}

void TFmID::selectRow(int row)
{
    // Out-of-range rows are ignored, leaving the inputs as they were.
    if (row < 0 || row >= m_model->rowCount()) return;
    Grid_UserId->setCurrentRowIndex(row);
    Ed_Id->setText(m_model->text(row, QStringLiteral("ID")));
    // Both password inputs get the stored password, so saving an unchanged row passes the equality
    // check.
    Ed_PassWord1->setText(m_model->text(row, QStringLiteral("PASS")));
    Ed_PassWord2->setText(m_model->text(row, QStringLiteral("PASS")));
    Ed_UserName->setText(m_model->text(row, QStringLiteral("USERNAME")));
    CBox_DePartMent->setCurrentText(m_model->text(row, QStringLiteral("DEPARTMENT")));
    // HIMASTER ADMIN wins over GUBUN; otherwise a GUBUN equal to grade A or B is shown as is, and
    // anything else, including empty, is shown as C.
    const QString gubun = m_model->text(row, QStringLiteral("GUBUN")).trimmed();
    if (m_model->text(row, QStringLiteral("HIMASTER")).trimmed().toUpper() == QLatin1String("ADMIN"))
        setGrade(LoginState::topAdminGrade());
    else if (gubun == LoginState::gradeA() || gubun == LoginState::gradeB())
        setGrade(gubun);
    else
        setGrade(LoginState::gradeC());
    // Records the row's key ID and its other five columns as loaded, so a modifying save can
    // verify them against the database before writing.
    m_loaded.loaded(this, RowStamp(QStringLiteral("USERID"), {QStringLiteral("ID")}, m_model->rows(), row,
                                   {QStringLiteral("PASS"), QStringLiteral("USERNAME"), QStringLiteral("DEPARTMENT"), QStringLiteral("GUBUN"),
                                    QStringLiteral("HIMASTER")}));
}

void TFmID::clearInputs()
{
    Ed_Id->clear();
    Ed_PassWord1->clear();
    Ed_PassWord2->clear();
    Ed_UserName->clear();
    CBox_DePartMent->setCurrentText(QString());
    setGrade(LoginState::gradeB());
    // Forgetting the loaded row makes the next modifying save stamp the grid's current row
    // instead.
    m_loaded.clear();
    Ed_Id->setFocus();
}

void TFmID::toggleMask()
{
    m_masked = !m_masked;
    // An empty function falls back to the model's default display, so the real passwords appear as
    // text.
    m_model->setColumnDisplay(1, m_masked ? std::function<QString(const QVariant &)>([](const QVariant &) { return kMask; })
                                          : std::function<QString(const QVariant &)>());
}

bool TFmID::connectionAlive()
{
    try {
        // Any database error from this small query is taken to mean the connection is lost.
        m_db.query(QStringLiteral("select comname from comuser"));
        return true;
    } catch (const DbError &) {
        return false;
    }
}

QString TFmID::linkedScreen(const QString &id)
{
    for (const auto &[table, screen] : linkedTables()) {
        // Only whether a row exists matters, so one row is enough.
        const DbRows r = m_db.query(QStringLiteral("Select first 1 CarNo from %1 where UserNo=%2").arg(table, QuotedText(id)));
        if (!r.isEmpty()) return screen;
    }
    return QString();
}

int TFmID::topAdminCount()
{
    // Counts rows whose HIMASTER is exactly ADMIN.
    return m_db.query(QStringLiteral("Select ID from UserID where HIMASTER='ADMIN'")).size();
}

void TFmID::save(bool modify)
{
    // The ID is trimmed and uppercased, so " admin" becomes ADMIN and is refused below, and stored
    // IDs are always upper case.
    const QString id = TrimText(Ed_Id->text()).toUpper();
    const QString pass1 = TrimText(Ed_PassWord1->text());
    const QString pass2 = TrimText(Ed_PassWord2->text());
    if (id.isEmpty()) {
        m_prompt.message(QStringLiteral("사용자, 관리자 ID를 입력하세요"));
        Ed_Id->setFocus();
        return;
    }
    // A password of blanks is no password: it would be stored empty.
    if (pass1.isEmpty()) {
        m_prompt.message(QStringLiteral("암호를 설정하세요"));
        Ed_PassWord1->setFocus();
        return;
    }
    if (pass2.isEmpty()) {
        m_prompt.message(QStringLiteral("암호재확인 란이 비어 있습니다. 설정하세요"));
        Ed_PassWord2->setFocus();
        return;
    }
    if (pass1 != pass2) {
        m_prompt.message(QStringLiteral("입력한 암호와 재입력 암호가 틀립니다. 다시 확인하세요"));
        Ed_PassWord1->setFocus();
        return;
    }
    if (id == QLatin1String("ADMIN")) {
        m_prompt.message(QStringLiteral("ADMIN은 예약어로 사용할 수 없는 ID 입니다."));
        Ed_Id->setFocus();
        return;
    }
    // The checks run in input order and the first one that fails stops the save.
    if (!checkBytes(m_prompt, Ed_Id, id, QStringLiteral("관리자 ID"), 20)
        || !checkBytes(m_prompt, Ed_PassWord1, pass1, QStringLiteral("암호"), 20)
        || !checkBytes(m_prompt, Ed_UserName, TrimText(Ed_UserName->text()), QStringLiteral("관리자명"), 30)
        || !checkBytes(m_prompt, CBox_DePartMent, TrimText(CBox_DePartMent->currentText()), QStringLiteral("부서명"), 30))
        return;
    // Checked after the input checks and before any rule query, so the rule queries below run on a
    // live connection.
    if (!connectionAlive()) {
        m_prompt.message(kNetworkLost);
        return;
    }
    const QString grade = chosenGrade();
    if (grade.isEmpty()) {
        m_prompt.message(QStringLiteral("구분을 선택하세요."));
        return;
    }
    const int row = currentRow();
    // Keeps at least one top administrator: with one ADMIN row left, changing that row to grade A
    // finds a count of 1 and is refused.
    if (modify && row >= 0) {
        try {
            if (currentIsTopAdmin() && grade != LoginState::topAdminGrade() && topAdminCount() <= 1) {
                m_prompt.message(QStringLiteral("최고관리자 ID는 최소 한개가 있어야 합니다. 구분을 확인 하세요."));
                return;
            }
            const QString oldId = m_model->text(row, QStringLiteral("ID")).trimmed();
            // Renaming an account that is not a top administrator is refused while any linked
            // table still has rows under the old ID; top administrators skip this check.
            if (oldId != id && !currentIsTopAdmin()) {
                const QString screen = linkedScreen(oldId);
                if (!screen.isEmpty()) {
                    m_prompt.message(QStringLiteral("수정하려고 하는 ID와 연결된 데이타들이 \"%1\"에 존재하여 수정 할 수 없습니다.\n"
                                                    "ID와 연결된 데이타들을 삭제 한 후에 ID를 수정하십시오.")
                                         .arg(screen));
                    return;
                }
            }
        } catch (const DbError &) {
            m_prompt.message(kNetworkLost);
            return;
        }
    }
    // With an empty list there is no row to modify; when rows exist, currentRow is never negative.
    if (modify && m_model->rowCount() == 0) {
        m_prompt.message(QStringLiteral("등록된 자료가 없어서 자료를 수정 할 수 없습니다."));
        return;
    }

    // HIMASTER gets ADMIN only for the top grade, and an empty value otherwise.
    const bool top = grade == LoginState::topAdminGrade();
    const QString values[] = {QuotedText(id), QuotedText(pass1), QuotedText(Ed_UserName->text()),
                              QuotedText(CBox_DePartMent->currentText()), QuotedText(grade),
                              QuotedText(top ? QStringLiteral("ADMIN") : QString())};
    // The account changed is the one loaded into the inputs, as loaded; with
    // none loaded, the list's current row as the list shows it.
    const QString loadedId = m_loaded.isSet() ? m_loaded.stamp().keyValues().value(0).toString().trimmed() : QString();
    // For example, with KIM loaded but LEE the current grid row, the loaded key does not match, so
    // LEE's values as listed are stamped instead.
    const RowStamp stamp = m_loaded.isSet() && loadedId == m_model->text(row, QStringLiteral("ID")).trimmed()
                               ? m_loaded.stamp()
                               : RowStamp(QStringLiteral("USERID"), {QStringLiteral("ID")}, m_model->rows(), row,
                                          {QStringLiteral("PASS"), QStringLiteral("USERNAME"), QStringLiteral("DEPARTMENT"),
                                           QStringLiteral("GUBUN"), QStringLiteral("HIMASTER")});
    const WriteResult written = writeInTransaction(m_db, [&] {
        if (modify) {
            // verify runs inside the same transaction and before the UPDATE, which targets the
            // listed row's old ID so that a changed ID renames that row.
            stamp.verify(m_db);
            m_db.execute(QStringLiteral("UPDATE USERID SET ID=%1, PASS=%2, USERNAME=%3, DEPARTMENT=%4, GUBUN=%5, "
                                        "HIMASTER=%6 WHERE ID=%7")
                             .arg(values[0], values[1], values[2], values[3], values[4], values[5],
                                  QuotedText(m_model->text(row, QStringLiteral("ID")))));
        } else {
            // save reports any result other than Written, lost connection, changed or gone as a
            // duplicate ID.
            m_db.execute(QStringLiteral("INSERT INTO USERID (ID, PASS, USERNAME, DEPARTMENT, GUBUN, HIMASTER) VALUES "
                                        "(%1, %2, %3, %4, %5, %6)")
                             .arg(values[0], values[1], values[2], values[3], values[4], values[5]));
        }
    });
    if (written == WriteResult::ConnectionLost) {
        // Not a duplicate: what was typed stays for the next try.
        m_prompt.message(kNetworkLost);
        return;
    }
    // The list row's ID is taken before showChanged, whose callback reloads and reselects that
    // account, or forgets the loaded row when it no longer exists.
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        const QString was = m_model->text(row, QStringLiteral("ID")).trimmed();
        m_loaded.showChanged(this, m_prompt, [&] {
            reload();
            const int r = m_model->find(QStringLiteral("ID"), was);
            if (r >= 0) selectRow(r);
            else m_loaded.clear();
        });
        return;
    }
    // The list is reloaded with the cursor on the clashing ID; grade A is set after clearInputs,
    // overriding its default B.
    if (written != WriteResult::Written) {
        reload();
        Grid_UserId->setCurrentRowIndex(m_model->find(QStringLiteral("ID"), id));
        m_prompt.message(QStringLiteral("관리자 ID가 중복되었습니다. 확인하시고 다시 입력하세요."));
        clearInputs();
        setGrade(LoginState::gradeA());
        return;
    }
    // On success the new or changed account becomes the current grid row and the inputs are
    // emptied for the next entry.
    reload();
    Grid_UserId->setCurrentRowIndex(m_model->find(QStringLiteral("ID"), id));
    clearInputs();
}

void TFmID::deleteCurrent()
{
    // Order of steps: connection, a row to delete, confirmation, the rule checks, then the write.
    if (!connectionAlive()) {
        m_prompt.message(kNetworkLost);
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        m_prompt.message(QStringLiteral("삭제할  자료가 없습니다."));
        return;
    }
    if (!m_prompt.question(QStringLiteral("지금 선택한 자료를 삭제 하시겠습니까?"), QStringLiteral("질문"),
                           Prompt::Button::Yes))
        return;
    // The trimmed ID is used for the rule checks and for reselecting the row after a failed
    // delete.
    const QString id = m_model->text(row, QStringLiteral("ID")).trimmed();
    try {
        // Top administrators are checked only against the count of at least one, never against the
        // linked tables; other accounts only against the linked tables.
        if (currentIsTopAdmin()) {
            if (topAdminCount() <= 1) {
                m_prompt.message(QStringLiteral("최고관리자 ID는 최소 한개가 있어야 하므로 삭제할 수 없습니다."));
                return;
            }
        } else {
            const QString screen = linkedScreen(id);
            if (!screen.isEmpty()) {
                m_prompt.message(QStringLiteral("삭제하려고 하는 ID와 연결된 데이타들이 \"%1\"에 존재하여 삭제 할 수 없습니다.\n"
                                                "ID와 연결된 데이타들을 삭제 한 후에 ID를 삭제하십시오.")
                                     .arg(screen));
                return;
            }
        }
    } catch (const DbError &e) {
        m_prompt.message(e.message() + QStringLiteral("\n\n자료를 삭제할 수 없습니다. 다시 시도해 보세요."));
        return;
    }
    QString error;
    // The delete is stamped with the row as the list shows it, not with the row loaded into the
    // inputs.
    const RowStamp listed(QStringLiteral("USERID"), {QStringLiteral("ID")}, m_model->rows(), row,
                          {QStringLiteral("PASS"), QStringLiteral("USERNAME"), QStringLiteral("DEPARTMENT"), QStringLiteral("GUBUN"),
                           QStringLiteral("HIMASTER")});
    // executeOnRow gets the stamp together with the DELETE, and error receives the failure text
    // shown below.
    const WriteResult deleted = writeInTransaction(m_db, [&] {
        executeOnRow(m_db, listed, QStringLiteral("DELETE FROM USERID WHERE ID=%1").arg(QuotedText(m_model->text(row, QStringLiteral("ID")))));
    }, &error);
    if (deleted == WriteResult::RowChanged || deleted == WriteResult::RowGone) {
        // Nothing deleted: the list shows the accounts as they are now.
        m_prompt.message(deleted == WriteResult::RowChanged ? rowChangedReloadedMessage() : rowChangedElsewhereMessage());
        reload();
        const int r = m_model->find(QStringLiteral("ID"), id);
        if (r >= 0) selectRow(r);
        return;
    }
    // Any other failure shows the text collected in error; the list and inputs are left untouched.
    if (deleted != WriteResult::Written) {
        m_prompt.message(error + QStringLiteral("\n\n자료를 삭제할 수 없습니다. 다시 시도해 보세요."));
        return;
    }
    // After a delete the inputs are emptied, since they may still show the removed account.
    reload();
    clearInputs();
}

void TFmID::keyPressEvent(QKeyEvent *event)
{
    // F12 shows or hides the passwords in the grid; every other key keeps the dialog's normal
    // handling.
    if (event->key() == Qt::Key_F12) {
        toggleMask();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dovra
