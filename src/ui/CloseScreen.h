#pragma once

#include <QMdiSubWindow>
#include <QWidget>

namespace dovra {

// Closes a screen whether it runs as a child window (inside its MDI frame)
// or on its own.
inline void closeScreen(QWidget *screen)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget())) frame->close();
    else screen->close();
}

} // namespace dovra
