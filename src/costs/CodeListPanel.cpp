/*
 * Drives one editable code list: the constructor builds an input per Field, a grid of buttons and
 * a grid over a RowsModel, and reload fills the model from the table ordered by the key column.
 * Double-click or Enter on a row runs select, which copies the row into the inputs and records its
 * key in m_loaded and a RowStamp in m_loadedRow. save and deleteCurrent write inside
 * writeInTransaction, passing a stamp so a row changed or removed elsewhere ends as its own
 * outcome rather than a plain write, and reload the list afterwards. The first Field is the key,
 * read through keyColumn.
 */
#include "CodeListPanel.h"
#include "data/RowStamp.h"

#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "services/ScreenContext.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "ui/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

CodeListPanel::CodeListPanel(ScreenContext &context, Definition definition, QWidget *parent)
    : QGroupBox(definition.title, parent)
    , m_ctx(context)
    , m_def(std::move(definition))
{
    setObjectName(m_def.gridName + QStringLiteral("Panel"));
    auto *form = new QGridLayout;
    QList<RowsModel::Column> columns;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const Field &f = m_def.fields[i];
        QLineEdit *e;
        // A byte size of 0 marks a money field: it gets a MoneyEdit, and m_money keeps the last
        // one made, which is the input select, clearInputs and save use for every money field.
        // Text inputs are capped at the byte count as a character count; the byte rule itself is
        // checked by checkBytes on save.
        if (f.bytes == 0) {
            m_money = new MoneyEdit(nullptr, f.format);
            e = m_money;
        } else {
            e = new QLineEdit;
            e->setMaxLength(f.bytes);
        }
        e->setObjectName(QLatin1String(f.name));
        form->addWidget(makeLabel(f.label, e), i, 0);
        form->addWidget(e, i, 1);
        m_inputs.append(e);
        const QString format = f.format;
        // Money columns show through formatValue with the field's own format and align right; text
        // columns get an empty formatter and align left.
        columns.append({f.column, f.gridTitle,
                        f.bytes == 0 ? std::function<QString(const QVariant &)>([format](const QVariant &v) { return formatValue(v, format); })
                                     : std::function<QString(const QVariant &)>(),
                        f.bytes == 0 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter});
    }
    const QStringList &names = m_def.buttonNames;
    // names.value returns an empty string past the list's end, so a Definition with fewer than
    // five names still gets all five buttons, with an empty name passed for the missing ones.
    m_add = makeButton(names.value(0), QStringLiteral("추가저장(&S)"));
    m_modify = makeButton(names.value(1), QStringLiteral("수정저장(&A)"));
    m_clear = makeButton(names.value(2), QStringLiteral("화면지우기(&E)"));
    m_delete = makeButton(names.value(3), m_def.deleteCaption);
    m_close = makeButton(names.value(4), QStringLiteral("종료(F12)"));
    connect(m_add, &QPushButton::clicked, this, [this] { save(false); });
    connect(m_modify, &QPushButton::clicked, this, [this] { save(true); });
    connect(m_clear, &QPushButton::clicked, this, &CodeListPanel::clearInputs);
    connect(m_delete, &QPushButton::clicked, this, &CodeListPanel::deleteCurrent);
    connect(m_close, &QPushButton::clicked, this, &CodeListPanel::closeRequested);
    auto *buttons = new QGridLayout;
    buttons->addWidget(m_add, 0, 0);
    buttons->addWidget(m_modify, 0, 1);
    buttons->addWidget(m_clear, 0, 2);
    buttons->addWidget(m_delete, 1, 0);
    buttons->addWidget(m_close, 1, 2);
    // The close button is always created and wired; withClose only hides it, so closeButton never
    // returns null.
    m_close->setVisible(m_def.withClose);

    m_model = new RowsModel(this);
    m_model->setColumns(columns);
    m_grid = new DataGrid;
    m_grid->setObjectName(m_def.gridName);
    m_grid->setModel(m_model);
    // A narrow panel: the name takes what the other columns leave, nothing scrolls sideways.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column first sizes to its contents, then column 0, which follows fields[0] and so is
    // the key, is switched to Stretch.
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_grid, &DataGrid::rowChosen, this, &CodeListPanel::select);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral(" 선택 : 더블클릭, 엔터키")));
    layout->addWidget(m_grid, 1);

    // Enter and the arrows move through the inputs; from the last, Enter goes to the add button.
    m_nav = new KeyNav(this);
    m_nav->setChain(m_inputs);
    m_nav->onEnter(m_inputs.last(), [this] { m_add->setFocus(); return true; });
}

QLineEdit *CodeListPanel::input(int i) const
{
    // value returns null for an index outside m_inputs, and qobject_cast also gives null for a
    // widget that is not a QLineEdit.
    return qobject_cast<QLineEdit *>(m_inputs.value(i));
}

void CodeListPanel::setEditable(bool on)
{
    // Clear and close stay enabled, so a read-only screen can still browse, empty the inputs and
    // close.
    for (QPushButton *b : {m_add, m_modify, m_delete}) b->setEnabled(on);
}

bool CodeListPanel::reload()
{
    try {
        // The table and key column are put into the statement as text; rows come back ordered by
        // the key.
        m_model->setRows(m_ctx.dm.AdoConnR.query(QStringLiteral("Select * From %1 Order By %2").arg(m_def.table, keyColumn())));
        m_open = true;
        return true;
    } catch (const DbError &) {
        m_model->setRows(DbRows());
        m_open = false;
        return false;
    }
}

void CodeListPanel::moveTo(const QString &key)
{
    // A linear search by key text; an unknown key leaves the current row unchanged.
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (m_model->text(r, keyColumn()) == key) {
            m_grid->setCurrentRowIndex(r);
            return;
        }
}

void CodeListPanel::select(int row)
{
    // Calls while the list is closed, or for a row outside the model such as -1 when nothing is
    // chosen, do nothing.
    if (!m_open || row < 0 || row >= m_model->rowCount()) return;
    m_grid->setCurrentRowIndex(row);
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const Field &f = m_def.fields[i];
        if (f.bytes == 0) m_money->setValue(valueMoney(m_model->value(row, f.column)));
        else input(i)->setText(m_model->text(row, f.column));
    }
    // The key and the stamp together define what modify writes: the key names the row in the WHERE
    // clause, and the stamp carries the row's written columns as they were when loaded, for
    // executeOnRow to compare.
    m_loaded = m_model->text(row, keyColumn());
    m_loadedRow.loaded(this, RowStamp(m_def.table, {keyColumn()}, m_model->rows(), row, writtenColumns()));
}

QStringList CodeListPanel::writtenColumns() const
{
    QStringList columns;
    for (const Field &f : m_def.fields) columns << f.column;
    return columns;
}

void CodeListPanel::clearInputs()
{
    for (int i = 0; i < m_def.fields.size(); ++i) {
        if (m_def.fields[i].bytes == 0) m_money->setValue(Money());
        else input(i)->clear();
    }
    // Forgetting the loaded key and stamp makes a following modify refuse until a row is chosen
    // again.
    m_loaded.clear();
    m_loadedRow.clear();
    m_inputs.first()->setFocus();
}

void CodeListPanel::save(bool modify)
{
    // Only the first input, the key, must be non-empty after trimming.
    const QString name = TrimText(input(0)->text());
    if (name.isEmpty()) {
        m_ctx.prompt.message(m_def.nameMissing);
        m_inputs.first()->setFocus();
        return;
    }
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const Field &f = m_def.fields[i];
        // Text fields are checked against their byte size on the trimmed text and money fields
        // must not be negative; the first failed check stops the save.
        if (f.bytes > 0 && !checkBytes(m_ctx.prompt, input(i), TrimText(input(i)->text()), f.label.simplified(), f.bytes)) return;
        if (f.bytes == 0 && !checkNotNegative(m_ctx.prompt, {m_money}, f.label.simplified() + QStringLiteral("은(는) 0보다 작을 수 없습니다.")))
            return;
    }
    // Modify on an empty list adds the row.
    if (modify && m_model->rowCount() == 0) modify = false;
    if (modify) {
        const int current = m_grid->currentRowIndex();
        // Modify needs a loaded row that is still the grid's current row: loading row "A" and then
        // moving the cursor to "B" refuses, so one row's inputs never overwrite another row.
        if (m_loaded.isEmpty() || current < 0 || m_model->text(current, keyColumn()) != m_loaded) {
            m_ctx.prompt.message(QStringLiteral("수정할 자료를 하단의 목록에서 더블클릭하여 선택한후에 수정을 해주세요."));
            return;
        }
    }
    QStringList columns, values, assigned;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        const Field &f = m_def.fields[i];
        columns << f.column;
        // Money goes in as AmountText, text as QuotedText of the untrimmed input; assigned holds
        // the same pairs as "COLUMN=value" for the UPDATE.
        values << (f.bytes == 0 ? AmountText(m_money->value()) : QuotedText(input(i)->text()));
        assigned << f.column + QLatin1Char('=') + values.last();
    }
    DbConnection &db = m_ctx.dm.AdoConnR;
    // A copy of the loaded key, so the WHERE clause and the RowChanged handler keep the key the
    // write aimed at even after select or clearInputs change m_loaded. As the SET includes the key
    // column, renaming works: loaded "A", typed "B" gives SET key='B', ... WHERE key='A'.
    const QString loaded = m_loaded;
    // Modify goes through executeOnRow with the stamp taken in select; add is a plain INSERT with
    // no stamp check.
    const WriteResult written = writeInTransaction(db, [&] {
        if (modify)
            executeOnRow(db, m_loadedRow.stamp(), QStringLiteral("UPDATE %1 SET %2 WHERE %3=%4")
                                 .arg(m_def.table, assigned.join(QStringLiteral(", ")), keyColumn(), QuotedText(loaded)));
        else
            db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(m_def.table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    });
    switch (written) {
    case WriteResult::Written:
        break;
    case WriteResult::Failed:
        m_ctx.prompt.message(m_def.saveFailed);
        return;
    case WriteResult::RowGone:
        m_ctx.prompt.message(rowChangedElsewhereMessage());
        // The row is gone: the list is reloaded and the loaded key and stamp forgotten, so another
        // modify cannot aim at it.
        reload();
        m_loaded.clear();
        m_loadedRow.clear();
        return;
    case WriteResult::RowChanged:
        // showChanged gets a handler that reloads and reselects the row by its old key, or empties
        // the inputs when that key is no longer listed.
        m_loadedRow.showChanged(this, m_ctx.prompt, [&] {
            reload();
            const int r = m_model->find(keyColumn(), loaded);
            if (r >= 0) select(r);
            else clearInputs();
        });
        return;
    case WriteResult::ConnectionLost:
    case WriteResult::Uncertain: // not asked for here: no commit check is given
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 창을 종료했다가 다시 불러오세요."));
        return;
    }
    // After a successful write the list is reloaded, the cursor put on the saved key, and a fresh
    // stamp recorded so an immediate second modify compares against what was just written.
    reload();
    moveTo(name);
    m_loaded = name;
    {
        const int r = m_model->find(keyColumn(), name);
        m_loadedRow.saved(this, RowStamp(m_def.table, {keyColumn()}, m_model->rows(), r, writtenColumns()));
    }
    // With clearAfterSave, clearInputs also drops the key and stamp just set, so the next modify
    // needs a new selection.
    if (m_def.clearAfterSave) clearInputs();
}

void CodeListPanel::deleteCurrent()
{
    if (!confirmDelete(m_ctx.prompt, m_open, m_model->rowCount())) return;
    // With no current row, the first row is the one deleted.
    const int row = std::max(0, m_grid->currentRowIndex());
    const QString key = m_model->text(row, keyColumn());
    // The stamp of the row as listed lets the delete end as RowChanged when the stored row no
    // longer matches the list.
    const RowStamp listed(m_def.table, {keyColumn()}, m_model->rows(), row, writtenColumns());
    DbConnection &db = m_ctx.dm.AdoConnR;
    const WriteResult written = writeInTransaction(db, [&] {
        executeOnRow(db, listed, QStringLiteral("DELETE FROM %1 WHERE %2=%3").arg(m_def.table, keyColumn(), QuotedText(key)));
    });
    if (written == WriteResult::ConnectionLost) {
        m_ctx.prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 창을 종료했다가 다시 불러오세요."));
        return;
    }
    // Except after a lost connection, every outcome reloads the list below, with a message first
    // for anything but Written.
    if (written == WriteResult::RowChanged) m_ctx.prompt.message(rowChangedReloadedMessage());
    else if (written != WriteResult::Written) m_ctx.prompt.message(QStringLiteral("자료를 삭제시 오류가 발생하였습니다."));
    if (key == m_loaded) m_loaded.clear();
    reload();
    // The cursor stays at the same index, clamped to the new last row; an emptied list gives -1.
    m_grid->setCurrentRowIndex(std::min(row, m_model->rowCount() - 1));
}

} // namespace dovra
