#pragma once

#include "data/DbRows.h"

#include <QFrame>
#include <functional>

class QLineEdit;

namespace dovra {

class DataGrid;
class RowsModel;

// A pick list that drops below an input: a small grid over some rows. While
// it is shown, Up and Down in the input move within it; Enter or a double
// click chooses; Esc hides it and gives the focus back to the input.
class PickList : public QFrame {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int width;
        QString format = {}; // a number format ("#,0.#"): shown right-aligned in it
    };
    PickList(QWidget *owner, const QString &objectName, const QList<Column> &columns);

    // Shows the rows below the input (and attaches its keys); an empty list still shows.
    void popup(QLineEdit *input, const DbRows &rows);
    void hidePicker();
    bool isShown() const { return isVisible(); }
    DataGrid *grid() const { return m_grid; }
    const DbRows &rows() const;
    // Chooses the current row (as Enter would).
    void chooseCurrent();

signals:
    void chosen(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> m_widths;
    QLineEdit *m_input = nullptr;
    DataGrid *m_grid;
    RowsModel *m_model;
};

} // namespace dovra
