#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace dovra {

// A panel centred over a window: a short text and a bar, shown while a
// long job runs on the GUI thread (the screen is repainted as it advances).
//
// A panel with a 취소 button keeps the program painted and answering
// (screen readers included) while the job runs, and lets the user reach
// only that button: other mouse and key input is held back meanwhile.
class ProgressPanel : public QFrame {
public:
    ProgressPanel(QWidget *over, const QString &text, bool cancellable = false);
    ~ProgressPanel() override;
    void setProgress(int done, int total);
    bool cancelRequested() const { return m_cancel; }
    // Lets the program run a moment: everything but input outside the panel.
    void keepAlive();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QProgressBar *m_bar;
    bool m_cancellable = false;
    bool m_cancel = false;
};

} // namespace dovra
