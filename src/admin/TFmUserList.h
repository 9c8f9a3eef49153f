#pragma once

#include "ui/F12Dialog.h"
#include "ui/LoadedRow.h"

class QLineEdit;

namespace dovra {

class DataGrid;
class KeyNav;
class LoginState;
class Prompt;
class RowsModel;
class TDM;
class TFmUser;
enum class WriteResult;

// The list of company records, from which one can be copied into the company window.
class TFmUserList : public F12Dialog {
    Q_OBJECT
public:
    TFmUserList(TDM &dm, Prompt &prompt, const LoginState &login, TFmUser *company);

    void reload();
    void selectRow(int row);
    void add();
    void modify();
    void deleteCurrent();
    void clearInputs();
    void useSelected();
    // "today" for the serials; replaceable in tests.
    std::function<QString()> today;


private:
    static QStringList companyColumns();
    // Tells the user why a save did not happen; true when it did not.
    bool reportSaveFailure(WriteResult written);
    QStringList values() const;
    void moveToSerial(const QString &serial);

    TDM &m_dm;
    Prompt &m_prompt;
    TFmUser *m_company;
    QList<QLineEdit *> m_inputs;
    QLineEdit *m_serial;
    DataGrid *m_grid;
    RowsModel *m_model;
    KeyNav *m_nav;
    LoadedRow m_loaded; // the business in the inputs, as loaded
};

} // namespace dovra
