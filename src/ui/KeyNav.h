#pragma once

#include <QObject>
#include <QList>
#include <QPointer>
#include <functional>

class QWidget;

class QAbstractButton;

namespace dovra {

// The keyboard flow of the data-entry screens: Enter and Down move to the
// next input, Up to the previous; Enter never beeps. An input may take Enter
// for itself (the password box that runs the login, a search box).
class KeyNav : public QObject {
public:
    explicit KeyNav(QObject *parent = nullptr) : QObject(parent) {}

    // Inputs in tab order.
    void setChain(const QList<QWidget *> &inputs);
    // Enter in this input calls handler instead of moving on when it returns true.
    void onEnter(QWidget *input, std::function<bool()> handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void move(QWidget *from, int step);
    QList<QPointer<QWidget>> m_chain;
    QList<QPair<QPointer<QWidget>, std::function<bool()>>> m_enter;
};

// Enter (or Return) on a focused button presses it, as on any desktop; the
// buttons stay out of a dialog's default-button handling (no autoDefault),
// so Enter in an input never presses a button it did not reach.
void pressOnEnter(QAbstractButton *button);

} // namespace dovra
