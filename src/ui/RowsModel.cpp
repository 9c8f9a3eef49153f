/*
 * A table model over a DbRows. Each column maps a field to a title, an optional display function
 * and an alignment. m_fieldIndex caches each column's position in the current rows and is rebuilt
 * whenever the columns or the rows change. m_visible limits how many rows are exposed (negative
 * means all) and grows through showRows without a reset. data() serves the alignment, the optional
 * decorate colours, and the display and tooltip text.
 */
#include "RowsModel.h"

namespace dovra {

void RowsModel::setColumns(QList<Column> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    m_fieldIndex.clear();
    // A field missing from the rows gets -1, and its column then shows an empty value.
    for (const Column &c : m_columns) m_fieldIndex.append(m_rows.columnIndex(c.field));
    endResetModel();
}

void RowsModel::setRows(DbRows rows, int visible)
{
    beginResetModel();
    m_rows = std::move(rows);
    // A visible of 50 over 1000 rows exposes the first 50; a negative value exposes every row.
    m_visible = visible;
    m_fieldIndex.clear();
    for (const Column &c : m_columns) m_fieldIndex.append(m_rows.columnIndex(c.field));
    endResetModel();
}

void RowsModel::setColumnDisplay(int column, std::function<QString(const QVariant &)> display)
{
    if (column < 0 || column >= m_columns.size()) return;
    m_columns[column].display = std::move(display);
    // Only that column is repainted, and nothing at all when there are no rows.
    if (!m_rows.isEmpty()) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int RowsModel::find(const QString &field, const QString &value) const
{
    const QString wanted = value.trimmed();
    const int c = m_rows.columnIndex(field);
    if (c < 0) return -1;
    for (int r = 0; r < m_rows.size(); ++r)
        if (valueText(m_rows.value(r, c)).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return r;
    return -1;
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    // A visible of 50 over 30 rows gives 30.
    return m_visible < 0 ? m_rows.size() : std::min(m_visible, m_rows.size());
}

void RowsModel::showRows(int count)
{
    const int now = rowCount();
    count = std::min(count, m_rows.size());
    // The visible count never shrinks here: with 50 shown, a count of 40 does nothing.
    if (count <= now) return;
    // Going from 50 to 100 inserts rows 50 through 99, without a reset.
    beginInsertRows(QModelIndex(), now, count - 1);
    m_visible = count;
    endInsertRows();
}

void RowsModel::updateRow(int row, const DbRows &fresh)
{
    if (row < 0 || row >= m_rows.size() || fresh.isEmpty()) return;
    for (int c = 0; c < fresh.columns.size(); ++c) {
        const int at = m_rows.columnIndex(fresh.columns[c]);
        // Only fresh's first row is used, matched by column name. Columns the model's rows lack
        // are ignored.
        if (at >= 0) m_rows.setValue(row, at, fresh.value(0, c));
    }
    // A row that exists but is not yet visible is updated without notifying views.
    if (row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns.size();
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size()) return {};
    const Column &c = m_columns[index.column()];
    if (role == Qt::TextAlignmentRole) return int(c.alignment);
    if (decorate && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) return decorate(index.row(), c.field, role);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const int f = m_fieldIndex.value(index.column(), -1);
    // A column whose field is missing passes an empty QVariant to its display function.
    const QVariant v = f >= 0 ? m_rows.value(index.row(), f) : QVariant();
    return c.display ? c.display(v) : valueText(v);
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns[section].title;
    // The vertical header numbers rows from 1.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace dovra
