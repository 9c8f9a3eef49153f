#pragma once

#include "ui/F12Dialog.h"
#include "ui/LoadedRow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dovra {

class KeyNav;
class LoginState;
class Prompt;
class TDM;

// The company's own record (CARUSER, first row) with its seal picture.
class TFmUser : public F12Dialog {
    Q_OBJECT
public:
    TFmUser(TDM &dm, Prompt &prompt, const LoginState &login, QWidget *parent = nullptr);

    void load();
    void save();
    void openPicture();
    void deletePicture();
    void openCompanyList();
    // Copies a company record's eleven values into the inputs (no saving).
    void setValues(const QStringList &values);
    QStringList values() const;
    bool hasPicture() const;


private:
    TDM &m_dm;
    Prompt &m_prompt;
    const LoginState &m_login;
    QList<QLineEdit *> m_inputs;
    QLabel *m_picture;
    KeyNav *m_nav;
    LoadedRow m_loaded; // the company record as loaded (unset: none was stored)
};

} // namespace dovra
