#pragma once

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QWidget>

#include <functional>

namespace dovra {

// Closes a screen whether it runs as a child window (inside its MDI frame,
// perhaps within a scroll area) or on its own.
inline void closeScreen(QWidget *screen)
{
    QWidget *p = screen->isWindow() ? nullptr : screen->parentWidget();
    while (p && !qobject_cast<QMdiSubWindow *>(p) && !p->isWindow()) p = p->parentWidget();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(p)) frame->close();
    else screen->close();
}

// The keys every screen answers the same way: F12 closes it and, on a screen
// with a search, F2 runs that search. False for any other key.
inline bool screenKey(QWidget *screen, QKeyEvent *event, const std::function<void()> &search = {})
{
    if (event->key() == Qt::Key_F12) {
        closeScreen(screen);
        return true;
    }
    if (event->key() == Qt::Key_F2 && search) {
        search();
        return true;
    }
    return false;
}

} // namespace dovra
