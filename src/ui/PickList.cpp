/*
 * A framed grid that drops under a line edit as a chooser. The constructor builds the columns
 * (those with a number format are right-aligned), sizes the frame to the sum of the column widths
 * and starts hidden. popup() fills the rows, places the frame inside its parent widget and gives
 * the grid focus. A double click (rowChosen), Enter in the input or chooseCurrent() hides the
 * frame, then emits chosen with a row index into rows(). An event filter on the input and the grid
 * handles Esc, Up, Down and Enter, and a focus watcher closes the list once focus leaves both.
 */
#include "PickList.h"

#include "data/NumberFormat.h"

#include "DataGrid.h"
#include "RowsModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dovra {

PickList::PickList(QWidget *owner, const QString &objectName, const QList<Column> &columns) : QFrame(owner)
{
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_model = new RowsModel(this);
    QList<RowsModel::Column> cols;
    int width = 0;
    for (const Column &c : columns) {
        if (c.format.isEmpty())
            cols.append({c.field, c.title, {}});
        else
            cols.append({c.field, c.title, [format = c.format](const QVariant &v) { return formatValue(v, format); },
                         Qt::AlignRight | Qt::AlignVCenter});
        width += c.width;
    }
    m_model->setColumns(cols);
    m_grid = new DataGrid;
    m_grid->setObjectName(objectName + QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    // The widths are kept so popup() can restore them after the grid has fitted its columns to
    // other rows.
    for (const Column &c : columns) m_widths << c.width;
    for (int i = 0; i < columns.size(); ++i) m_grid->setColumnWidth(i, columns[i].width);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_grid);
    // The 24 pixels are room beyond the columns. Widths 80 and 120 give a frame 224 wide, always
    // 220 high.
    resize(width + 24, 220);
    hide();
    connect(m_grid, &DataGrid::rowChosen, this, [this](int row) {
        hidePicker();
        emit chosen(row);
    });
    m_grid->installEventFilter(this);
    // Leaving the input and the list (a click elsewhere, Tab) closes the list.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // A null now, when focus leaves the application, keeps the list open.
        if (isVisible() && now && now != m_input && now != m_grid && !m_grid->isAncestorOf(now)) hidePicker();
    });
}

const DbRows &PickList::rows() const
{
    return m_model->rows();
}

void PickList::popup(QLineEdit *input, const DbRows &rows)
{
    // The filter is taken off the previous input, so keys typed there no longer drive this list.
    if (m_input && m_input != input) m_input->removeEventFilter(this);
    m_input = input;
    m_input->installEventFilter(this);
    m_model->setRows(rows);
    // The list's own widths, not those the grid fits to the rows: the frame is made for them.
    for (int i = 0; i < m_widths.size(); ++i) m_grid->setColumnWidth(i, m_widths[i]);
    QWidget *host = parentWidget();
    QPoint at = input->mapTo(host, QPoint(0, input->height()));
    // When the frame would overflow the bottom of the host, it flips above the input, clamped at
    // the top to 0.
    if (at.y() + height() > host->height()) at.setY(std::max(0, input->mapTo(host, QPoint(0, 0)).y() - height()));
    // When it would overflow the right edge, it shifts left to end at the host's edge, but never
    // past x = 0.
    if (at.x() + width() > host->width()) at.setX(std::max(0, host->width() - width()));
    move(at);
    show();
    raise();
    m_grid->setCurrentRowIndex(0);
    m_grid->setFocus();
}

void PickList::hidePicker()
{
    hide();
}

void PickList::chooseCurrent()
{
    const int row = m_grid->currentRowIndex();
    if (row < 0) return;
    hidePicker();
    emit chosen(row);
}

bool PickList::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled, and only while the list is shown. Everything else passes
    // through.
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
        hidePicker();
        // Esc in either the input or the grid returns focus to the input.
        if (m_input) m_input->setFocus();
        return true;
    }
    if (watched == m_input && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        const int row = m_grid->currentRowIndex() + (key->key() == Qt::Key_Down ? 1 : -1);
        // The row is clamped to the list. With 3 rows at row 2, Down gives 3, clamped to 2; an
        // empty list gives clamp(x, 0, 0) = 0.
        m_grid->setCurrentRowIndex(std::clamp(row, 0, std::max(0, m_model->rowCount() - 1)));
        return true;
    }
    if (watched == m_input && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        chooseCurrent();
        return true;
    }
    return false;
}

} // namespace dovra
