#pragma once

#include "data/TDM.h"
#include "ui/LoadedRow.h"

#include <QGroupBox>

class QLineEdit;
class QPushButton;

namespace dovra {

class DataGrid;
class KeyNav;
class MoneyEdit;
class RowsModel;
struct ScreenContext;

// One small code list with its inputs: a list over a table keyed by a name,
// inputs for its columns, add / modify / clear / delete / close. Modify
// writes the row whose values were loaded into the inputs, and only while it
// is also the list's current row; the lists of vendors, fuel kinds, repair
// texts and expense items all work this way.
class CodeListPanel : public QGroupBox {
    Q_OBJECT
public:
    struct Field {
        const char *name;  // the input's object name
        QString label;
        QString column;
        QString gridTitle;
        int bytes = 30;    // the column's size in CP949 bytes; 0 for a money input
        QString format;    // a money input's format ("#,0.#")
    };
    struct Definition {
        QString title;        // "주유소등록"
        QString table;        // "CarOilCom"
        QString gridName;     // "GridOilCom"
        QList<Field> fields;  // the first is the name (the key)
        QStringList buttonNames; // add, modify, clear, delete, close
        QString nameMissing;  // "주유소명을 입력하세요."
        QString saveFailed;   // "중복된 주유소명을 입력하였거나 저장중 오류가 발생하였습니다."
        bool clearAfterSave = false; // the inputs are emptied after a save (else they keep the saved row)
        bool withClose = true;       // the panel has its own close button
        QString deleteCaption = QStringLiteral("삭 제(&D)");
    };

    CodeListPanel(ScreenContext &context, Definition definition, QWidget *parent = nullptr);

    // Opens the list; false when it could not be read (the list stays closed).
    bool reload();
    bool isOpen() const { return m_open; }
    void select(int row);
    void clearInputs();
    void save(bool modify);
    void deleteCurrent();
    void setEditable(bool on);

    QLineEdit *input(int i) const;
    MoneyEdit *moneyInput() const { return m_money; }
    DataGrid *grid() const { return m_grid; }
    RowsModel *model() const { return m_model; }
    QPushButton *closeButton() const { return m_close; }
    QString loadedKey() const { return m_loaded; }

signals:
    void closeRequested();

private:
    QString keyColumn() const { return m_def.fields.first().column; }
    void moveTo(const QString &key);

    ScreenContext &m_ctx;
    Definition m_def;
    QList<QWidget *> m_inputs;
    MoneyEdit *m_money = nullptr;
    DataGrid *m_grid;
    RowsModel *m_model;
    KeyNav *m_nav;
    QPushButton *m_add, *m_modify, *m_clear, *m_delete, *m_close;
    bool m_open = false;
    QString m_loaded; // the key of the row loaded into the inputs
    LoadedRow m_loadedRow;
    QStringList writtenColumns() const;
};

} // namespace dovra
