/*
 * Moves the keyboard focus through a screen's inputs and lets buttons be pressed with Enter.
 * KeyNav filters the key presses of the inputs in its chain. Enter first offers the press to the
 * handlers registered for that input, in order of registration. If none takes it, Enter moves to
 * the next visible, enabled input, like Down; Up moves back. The chain holds guarded pointers, so
 * deleted inputs are skipped. pressOnEnter installs one shared filter that clicks a focused,
 * enabled button on a plain Enter.
 */
#include "KeyNav.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>

namespace dovra {

void KeyNav::setChain(const QList<QWidget *> &inputs)
{
    // The filters of the old chain are removed first, so an input left out of the new chain no
    // longer moves the focus.
    for (QWidget *w : std::as_const(m_chain)) if (w) w->removeEventFilter(this);
    m_chain.clear();
    for (QWidget *w : inputs) {
        m_chain.append(w);
        w->installEventFilter(this);
    }
}

void KeyNav::onEnter(QWidget *input, std::function<bool()> handler)
{
    m_enter.append({input, std::move(handler)});
}

void KeyNav::move(QWidget *from, int step)
{
    // Moves along the chain without wrapping: Up from the first input and
    // Enter in the last one stay where they are.
    for (int j = int(m_chain.indexOf(from)) + step; j >= 0 && j < m_chain.size(); j += step) {
        QWidget *w = m_chain[j];
        if (w && w->isVisible() && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool KeyNav::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    // Ctrl and Alt combinations are left to the input and to the screen's shortcuts.
    if (!w || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        for (const auto &[input, handler] : m_enter)
            if (input == w && handler()) return true;
        move(w, 1);
        // Enter is consumed even at the end of the chain, so it never reaches a dialog's default
        // button.
        return true;
    case Qt::Key_Down:
        // While a combo box's popup is open, Down and Up move within its list instead.
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view() && combo->view()->isVisible()) return false;
        move(w, 1);
        return true;
    case Qt::Key_Up:
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->view() && combo->view()->isVisible()) return false;
        move(w, -1);
        return true;
    default:
        return false;
    }
}

namespace {
class EnterPresses : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Enter (the keypad one included) counts, and a held key does not repeat the
        // click.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || (key->modifiers() & ~Qt::KeypadModifier) || key->isAutoRepeat())
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // The button must have the focus itself, so the filter never clicks it on behalf of
        // another widget.
        if (!button || !button->isEnabled() || !button->hasFocus()) return false;
        button->click();
        return true;
    }
};
} // namespace

void pressOnEnter(QAbstractButton *button)
{
    // One filter for every button; it lives as long as the program.
    static auto *filter = new EnterPresses;
    button->installEventFilter(filter);
}

} // namespace dovra
