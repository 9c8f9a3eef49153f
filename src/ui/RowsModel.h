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
    // The rows to show; visible: how many of them the grid shows so far
    // (rows still arriving), -1 for all.
    void setRows(DbRows rows, int visible = -1);
    // Shows the rows up to count (the rows arrived meanwhile).
    void showRows(int count);
    // Replaces the values of a row with those of fresh's first row, by column name.
    void updateRow(int row, const DbRows &fresh);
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
    int m_visible = -1;
};

} // namespace dovra
