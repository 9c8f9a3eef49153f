/*
 * A panel shown over work that runs on the GUI thread. The constructor builds the label, the bar
 * and an optional cancel button. Without a parent the panel is a frameless tool window; with one
 * it is a child centred over that parent. It paints once before returning. The job then calls
 * setProgress or keepAlive to let events run. A cancellable panel lets all events run, filters
 * input application-wide so that only the panel receives it, and the job polls cancelRequested().
 * The destructor removes the filter the constructor installed.
 */
#include "ProgressPanel.h"

#include "Widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dovra {

ProgressPanel::ProgressPanel(QWidget *over, const QString &text, bool cancellable)
    : QFrame(over, over ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint)
    , m_cancellable(cancellable)
{
    setObjectName(QStringLiteral("ProgressPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar;
    // A range of 0 to 0 shows a busy bar until the first setProgress.
    m_bar->setRange(0, 0);
    m_bar->setAccessibleName(text);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    if (cancellable) {
        auto *cancel = makeButton(QStringLiteral("BtnCancelJob"), QStringLiteral("취소"));
        connect(cancel, &QPushButton::clicked, this, [this] { m_cancel = true; });
        layout->addWidget(cancel, 0, Qt::AlignCenter);
        qApp->installEventFilter(this);
    }
    resize(360, cancellable ? 130 : 90);
    if (over) move((over->width() - width()) / 2, (over->height() - height()) / 2);
    show();
    raise();
    if (cancellable) {
        if (QWidget *button = findChild<QPushButton *>()) button->setFocus();
    }
    // User input is excluded here, so no click can land before the job starts.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ProgressPanel::~ProgressPanel()
{
    if (m_cancellable) qApp->removeEventFilter(this);
}

void ProgressPanel::setProgress(int done, int total)
{
    // A total of 0 becomes the range 0 to 1, so the bar never falls back to its busy state.
    m_bar->setRange(0, std::max(1, total));
    m_bar->setValue(done);
    keepAlive();
}

void ProgressPanel::keepAlive()
{
    // Only a cancellable panel lets user input through, and its event filter then decides which
    // input is delivered.
    QApplication::processEvents(m_cancellable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

bool ProgressPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden, the job is over: what follows (its message above all) takes input as usual.
    if (!isVisible()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut: {
        auto *w = qobject_cast<QWidget *>(watched);
        // Input aimed at the panel or its children, such as the cancel button, is delivered
        // normally.
        if (w && (w == this || isAncestorOf(w))) return false;
        // Escape on the panel's button is the same as 취소.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) m_cancel = true;
        // Input aimed at any other widget is swallowed. For targets that are not widgets, only
        // Shortcut events are swallowed.
        return w != nullptr || event->type() == QEvent::Shortcut;
    }
    default:
        return false;
    }
}

} // namespace dovra
