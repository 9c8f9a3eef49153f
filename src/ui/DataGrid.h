#pragma once

#include <QTableView>

namespace dovra {

class RowsModel;

// The grid of list screens: whole-row selection, read-only, Enter acts like
// a double-click (rowChosen), the current row can be remembered and restored.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    RowsModel *rowsModel() const;
    // Left and Right scroll the grid sideways instead of moving between cells.
    void setArrowsScroll(bool on) { m_arrowsScroll = on; }
    int currentRowIndex() const;
    void setCurrentRowIndex(int row);

signals:
    void rowChosen(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void fitColumns();
    bool m_arrowsScroll = false;
};

} // namespace dovra
