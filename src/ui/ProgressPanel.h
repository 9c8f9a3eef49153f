#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace dovra {

// A panel centred over a window: a short text and a bar, shown while a
// long job runs on the GUI thread (the screen is repainted as it advances).
class ProgressPanel : public QFrame {
public:
    ProgressPanel(QWidget *over, const QString &text);
    void setProgress(int done, int total);

private:
    QProgressBar *m_bar;
};

} // namespace dovra
