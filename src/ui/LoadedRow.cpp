/*
 * Keeps what a row's card showed when it was loaded or saved. After another PC changes that row,
 * it reads the row again and puts back what the user had typed. InputSnapshot records one QVariant
 * per input: text for line and text edits, text or index for combo boxes, and the checked state
 * for checkable buttons. LoadedRow holds the RowStamp and the snapshot taken at load or save.
 * showChanged snapshots the typing and runs the reload, and keepTyped compares the three states
 * input by input.
 */
#include "LoadedRow.h"

#include "Messages.h"
#include "Prompt.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace dovra {

InputSnapshot InputSnapshot::of(QWidget *screen)
{
    InputSnapshot s;
    if (!screen) return s;
    const QList<QWidget *> all = screen->findChildren<QWidget *>();
    for (QWidget *w : all) {
        // A choice's own line edit is read through the choice.
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget())) continue;
        const QVariant v = read(w);
        // Widgets that are no input give an invalid value and are left out; guarded pointers let
        // later comparisons skip inputs deleted since.
        if (v.isValid()) s.m_values.append({QPointer<QWidget>(w), v});
    }
    return s;
}

QVariant InputSnapshot::read(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w)) return e->text();
    // A fixed-choice combo box is recorded by index, an editable one by its text.
    if (auto *c = qobject_cast<const QComboBox *>(w)) return c->isEditable() ? QVariant(c->currentText()) : QVariant(c->currentIndex());
    if (auto *p = qobject_cast<const QPlainTextEdit *>(w)) return p->toPlainText();
    if (auto *t = qobject_cast<const QTextEdit *>(w)) return t->toPlainText();
    // Plain push buttons hold no value and are left out.
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) return b->isCheckable() ? QVariant(b->isChecked()) : QVariant();
    return QVariant();
}

void InputSnapshot::write(QWidget *w, const QVariant &v)
{
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(v.toString());
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        if (c->isEditable())
            c->setCurrentText(v.toString());
        else
            c->setCurrentIndex(v.toInt());
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        p->setPlainText(v.toString());
    } else if (auto *t = qobject_cast<QTextEdit *>(w)) {
        t->setPlainText(v.toString());
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->setChecked(v.toBool());
    }
}

QVariant InputSnapshot::valueOf(const QWidget *input) const
{
    for (const auto &entry : m_values)
        if (entry.first == input) return entry.second;
    return QVariant();
}

bool InputSnapshot::keepTyped(const InputSnapshot &loaded, const InputSnapshot &typed)
{
    bool kept = false;
    for (const auto &entry : typed.m_values) {
        QWidget *w = entry.first;
        if (!w) continue;
        // An input with no loaded value, because it was absent at load time, is left as the reload
        // set it.
        const QVariant before = loaded.valueOf(w);
        if (!before.isValid() || before == entry.second) continue; // not typed in
        if (read(w) != before) continue;                            // changed elsewhere: the stored value shows
        // Example: loaded "A", user typed "B", reload still shows "A", so "B" goes back in; had
        // the reload shown "C", "C" would stay.
        write(w, entry.second);
        kept = true;
    }
    // A radio button put back unticks its neighbours; one that was ticked by
    // the user but unticked by a neighbour's write is ticked again.
    for (const auto &entry : typed.m_values) {
        auto *b = qobject_cast<QAbstractButton *>(entry.first.data());
        // Only buttons the user ticked are ticked again; a button that was already ticked at load
        // is left as the reload and the writes left it.
        if (b && b->autoExclusive() && entry.second.toBool() && !b->isChecked() && loaded.valueOf(b) != entry.second) b->setChecked(true);
    }
    return kept;
}

void LoadedRow::loaded(QWidget *card, RowStamp stamp)
{
    // This is called after the card is filled, so the snapshot holds what the row itself shows.
    m_stamp = std::move(stamp);
    m_shown = InputSnapshot::of(card);
}

void LoadedRow::clear()
{
    m_stamp.clear();
    m_shown = InputSnapshot();
}

// A save counts as a fresh load: the saved values become the base that the next reload compares
// typing against.
void LoadedRow::saved(QWidget *card, RowStamp stamp)
{
    loaded(card, std::move(stamp));
}

bool LoadedRow::showChanged(QWidget *card, Prompt &prompt, const std::function<void()> &reload)
{
    const InputSnapshot typed = InputSnapshot::of(card);
    // The snapshot is copied before the reload, because the reload may call loaded and replace
    // m_shown.
    const InputSnapshot shownThen = m_shown;
    // The stored row shows before the message says so.
    if (reload) reload();
    const bool kept = m_stamp.isSet() && InputSnapshot::keepTyped(shownThen, typed); // gone: nothing to put typing back into
    prompt.message(rowChangedReloadedMessage());
    // True when typing was put back, so the caller can mark the screen as edited again.
    return kept;
}

} // namespace dovra
