#pragma once

#include "data/DbRows.h"

#include <QAbstractTableModel>
#include <functional>

namespace dovra {

// A read-only table model over the rows of a query, with the columns a grid
// shows: field name, title, and how a value is displayed.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        std::function<QString(const QVariant &)> display; // default: the value as text
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit RowsModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    void setColumns(QList<Column> columns);
    void setRows(DbRows rows);
    const DbRows &rows() const { return m_rows; }
    QVariant value(int row, const QString &field) const { return m_rows.value(row, field); }
    QString text(int row, const QString &field) const { return m_rows.text(row, field); }
    // First row whose field equals value (trimmed, case-insensitive), -1 when none.
    int find(const QString &field, const QString &value) const;
    void setColumnDisplay(int column, std::function<QString(const QVariant &)> display);
    // Extra roles per cell (background, foreground, ...): returns an invalid QVariant for none.
    std::function<QVariant(int row, const QString &field, int role)> decorate;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<Column> m_columns;
    QList<int> m_fieldIndex;
    DbRows m_rows;
};

} // namespace dovra
