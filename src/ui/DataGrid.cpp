/*
 * Sets up the list grid as a read-only table that selects one whole row at a time. Enter on the
 * current row, or a left double-click on a row, sends rowChosen with that row's number. Column
 * widths are fitted again each time a model is set and whenever that model resets, so a new search
 * result gets widths from its own contents. The current row is read and set by row number, which
 * lets a screen put the cursor back after a reload.
 */
#include "DataGrid.h"

#include "RowsModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace dovra {

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
}

void DataGrid::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (model) connect(model, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumns);
    fitColumns();
}

// Columns as wide as their title and the rows on screen need, within bounds.
void DataGrid::fitColumns()
{
    if (!model()) return;
    // At most 200 rows are measured per column, so widths come from the first rows rather than
    // from a scan of a long list.
    horizontalHeader()->setResizeContentsPrecision(200);
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        resizeColumnToContents(c);
        // Adds a 12-pixel margin and keeps each width between 60 and 320: a column measured at 400
        // becomes 320, and one measured at 30 becomes 60.
        setColumnWidth(c, std::clamp(columnWidth(c) + 12, 60, 320));
    }
}

RowsModel *DataGrid::rowsModel() const
{
    return qobject_cast<RowsModel *>(model());
}

int DataGrid::currentRowIndex() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void DataGrid::setCurrentRowIndex(int row)
{
    // A row outside the model, including the -1 that currentRowIndex gives with nothing current,
    // leaves the selection as it is.
    if (!model() || row < 0 || row >= model()->rowCount()) return;
    setCurrentIndex(model()->index(row, 0));
    selectRow(row);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    // A plain Enter is consumed even with no current row, so it never reaches the parent; Enter
    // with a modifier goes on to the table.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (currentRowIndex() >= 0) emit rowChosen(currentRowIndex());
        event->accept();
        return;
    }
    if (m_arrowsScroll && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        QScrollBar *bar = horizontalScrollBar();
        // Each press scrolls four single steps, but at least 20 pixels: a single step of 3 gives
        // 20, and a single step of 10 gives 40.
        bar->setValue(bar->value() + (event->key() == Qt::Key_Right ? 1 : -1) * std::max(20, bar->singleStep() * 4));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Only a row under the pointer is chosen, not the empty space below the rows.
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (hit.isValid() && event->button() == Qt::LeftButton) emit rowChosen(hit.row());
}

} // namespace dovra
