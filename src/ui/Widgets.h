#pragma once

#include "KeyNav.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace dovra {

// A screen button: named for tests and tools, never the dialog's default
// button (Enter belongs to the inputs' own flow).
inline QPushButton *makeButton(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAutoDefault(false);
    pressOnEnter(b);
    return b;
}

// A right-aligned label that names its input (and so gives it its accessible name).
inline QLabel *makeLabel(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Gives a top-level window the wanted size, within its screen (a small
// office screen must show it whole, frame included).
inline void resizeWithinScreen(QWidget *window, QSize wanted)
{
    if (QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        wanted = wanted.boundedTo(s->availableGeometry().size() - QSize(16, 48));
    window->resize(wanted);
}

// Puts a top-level window in the middle of its screen (the main window
// behind a dialog may not be shown yet, or be elsewhere).
inline void centreOnScreen(QWidget *window)
{
    QScreen *s = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    window->move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

} // namespace dovra
