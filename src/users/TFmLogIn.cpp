/*
 * A modal login dialog with no close button that ends in one of three outcomes: success with
 * m_state filled from the matching USERID row, failure after cancel or after three unmatched
 * tries, or an emergency exit on Ctrl+End. finish records the outcome and closes the dialog,
 * Accepted only on success. While the outcome is still Pending, reject and closeEvent refuse to
 * close it, so only finish can end the dialog.
 */
#include "TFmLogIn.h"

#include "data/DbError.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

TFmLogIn::TFmLogIn(DbConnection &db, Prompt &prompt, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_db(db)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("TFmLogIn"));
    setWindowTitle(QStringLiteral("사용자 로그인"));
    setModal(true);

    auto *hint = new QLabel(QStringLiteral("(초기 ID:%1, 암호:%2)").arg(Schema::kInitialUserId, Schema::kInitialPassword));
    hint->setObjectName(QStringLiteral("LbHint"));
    hint->setAlignment(Qt::AlignCenter);

    Ed_id = new QLineEdit;
    Ed_id->setObjectName(QStringLiteral("Ed_id"));
    Ed_id->setMaxLength(20);
    Ed_Pass = new QLineEdit;
    Ed_Pass->setObjectName(QStringLiteral("Ed_Pass"));
    Ed_Pass->setEchoMode(QLineEdit::Password);
    Ed_Pass->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Ed_Pass->setMaxLength(20);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->addRow(QStringLiteral("사용자 ID"), Ed_id);
    form->addRow(QStringLiteral("암    호"), Ed_Pass);

    auto *ok = makeButton(QStringLiteral("BtnOk"), QStringLiteral("확인"));
    auto *cancelButton = makeButton(QStringLiteral("BtnCancel"), QStringLiteral("취소"));
    connect(ok, &QPushButton::clicked, this, &TFmLogIn::tryLogin);
    connect(cancelButton, &QPushButton::clicked, this, &TFmLogIn::cancel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    m_nav = new KeyNav(this);
    m_nav->setChain({Ed_id, Ed_Pass});
    // Enter in the password input tries the login only when both inputs hold non-blank text.
    m_nav->onEnter(Ed_Pass, [this] {
        if (!readyToTry()) return false;
        tryLogin();
        return true;
    });
    // The window keys work whichever input has the focus.
    Ed_id->installEventFilter(this);
    Ed_Pass->installEventFilter(this);
    Ed_id->setFocus();
}

bool TFmLogIn::readyToTry() const
{
    return !TrimText(Ed_id->text()).isEmpty() && !TrimText(Ed_Pass->text()).isEmpty();
}

void TFmLogIn::tryLogin()
{
    // Once an outcome is set, further clicks and Enter presses do nothing.
    if (m_outcome != Outcome::Pending) return;
    // The button makes the check Enter makes: an empty ID or password is not tried.
    if (!readyToTry()) {
        (TrimText(Ed_id->text()).isEmpty() ? Ed_id : Ed_Pass)->setFocus();
        return;
    }
    // The ID is trimmed and uppercased as the accounts screen stores it, so " kim" matches KIM;
    // the password is only trimmed, so its case matters.
    const QString sql = QStringLiteral("Select * From USERID Where ID=") + QuotedText(TrimText(Ed_id->text()).toUpper())
                        + QStringLiteral(" and PASS=") + QuotedText(TrimText(Ed_Pass->text())) + QLatin1Char(' ');
    DbRows rows;
    try {
        rows = m_db.query(sql);
    } catch (const DbError &e) {
        m_prompt.message(QStringLiteral("사용자 정보를 읽는 중에 에러가 발생하였습니다.\n\n") + e.message());
        return;
    }
    if (rows.isEmpty()) {
        m_prompt.message(QStringLiteral("등록된 사용자가 아닙니다."));
        // Only unmatched tries count: the third one closes the dialog as Failed.
        ++m_failures;
        if (m_failures >= 3) finish(Outcome::Failed);
        return;
    }
    m_state = LoginState::fromAccount(rows, 0);
    finish(Outcome::Succeeded);
}

void TFmLogIn::cancel()
{
    finish(Outcome::Failed);
}

void TFmLogIn::finish(Outcome outcome)
{
    m_outcome = outcome;
    // Setting the outcome first lets reject and closeEvent allow the close that done starts.
    QDialog::done(outcome == Outcome::Succeeded ? QDialog::Accepted : QDialog::Rejected);
}

void TFmLogIn::reject()
{
    // Escape does not close the login; only the buttons and Ctrl+End do.
    if (m_outcome != Outcome::Pending) QDialog::reject();
}

bool TFmLogIn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+End and F12 pressed in either input go to keyPressEvent and are consumed, so the
        // inputs never handle them.
        if ((key->key() == Qt::Key_End && key->modifiers() & Qt::ControlModifier) || key->key() == Qt::Key_F12) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFmLogIn::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_End && event->modifiers() & Qt::ControlModifier) {
        finish(Outcome::Emergency);
        return;
    }
    if (event->key() == Qt::Key_F12) {
        m_prompt.message(QStringLiteral("ID와 패스워드를 입력후 로그인 하세요."));
        return;
    }
    // Alt+F4 is swallowed here, before the dialog's own key handling.
    if (event->key() == Qt::Key_F4 && event->modifiers() & Qt::AltModifier) return;
    QDialog::keyPressEvent(event);
}

void TFmLogIn::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and the window manager's close are ignored while the login runs.
    if (m_outcome == Outcome::Pending) event->ignore();
    else QDialog::closeEvent(event);
}

} // namespace dovra
