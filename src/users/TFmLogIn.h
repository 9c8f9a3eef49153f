/*
 * Declares the login dialog. It keeps references to a database connection and a prompt, line edits
 * for ID and password, a key-navigation helper and a count of failed tries. Its outcome starts as
 * Pending and can be read, together with the resulting login state, once the dialog ends.
 */
#pragma once

#include "services/LoginState.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace dovra {

class DbConnection;
class KeyNav;
class Prompt;

// The login window: ID and password, three attempts.
class TFmLogIn : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Pending, Succeeded, Failed, Emergency };

    TFmLogIn(DbConnection &db, Prompt &prompt, QWidget *parent = nullptr);

    Outcome outcome() const { return m_outcome; }
    const LoginState &state() const { return m_state; }
    int failures() const { return m_failures; }

    void tryLogin();
    // Both an ID and a password typed (blanks do not count).
    bool readyToTry() const;
    void cancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void reject() override;

private:
    void finish(Outcome outcome);

    // These are references, not owned members, so the connection and the prompt must outlive the
    // dialog.
    DbConnection &m_db;
    Prompt &m_prompt;
    QLineEdit *Ed_id;
    QLineEdit *Ed_Pass;
    KeyNav *m_nav;
    Outcome m_outcome = Outcome::Pending;
    LoginState m_state;
    int m_failures = 0;
};

} // namespace dovra
