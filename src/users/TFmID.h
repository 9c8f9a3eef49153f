#pragma once

#include "ui/LoadedRow.h"

#include <QDialog>

class QLineEdit;
class QComboBox;
class QRadioButton;
class QPushButton;
class QButtonGroup;

namespace dovra {

class DataGrid;
class DbConnection;
class KeyNav;
class Prompt;
class RowsModel;

// Administrator registration: the user accounts and their grades.
class TFmID : public QDialog {
    Q_OBJECT
public:
    TFmID(DbConnection &db, Prompt &prompt, QWidget *parent = nullptr);

    void reload();
    void selectRow(int row);
    void clearInputs();
    void save(bool modify);
    void deleteCurrent();
    void toggleMask();
    QString chosenGrade() const;
    void setGrade(const QString &grade);

    // The tables whose rows carry a login ID, with their screens' names.
    static QList<QPair<QString, QString>> linkedTables();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool connectionAlive();
    // The first linked table that uses id, as its screen name; empty when none.
    QString linkedScreen(const QString &id);
    int topAdminCount();
    bool currentIsTopAdmin() const;
    int currentRow() const;

    DbConnection &m_db;
    Prompt &m_prompt;
    QLineEdit *Ed_Id;
    QLineEdit *Ed_PassWord1;
    QLineEdit *Ed_PassWord2;
    QLineEdit *Ed_UserName;
    QComboBox *CBox_DePartMent;
    QButtonGroup *Rg_User;
    DataGrid *Grid_UserId;
    RowsModel *m_model;
    KeyNav *m_nav;
    bool m_masked = true;
    LoadedRow m_loaded; // the account in the inputs, as loaded
};

} // namespace dovra
