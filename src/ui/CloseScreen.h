#pragma once

#include <QMdiSubWindow>
#include <QWidget>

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

} // namespace dovra
