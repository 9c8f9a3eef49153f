#include "ProgressPanel.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace dovra {

ProgressPanel::ProgressPanel(QWidget *over, const QString &text)
    : QFrame(over, over ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ProgressPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar;
    m_bar->setRange(0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    resize(360, 90);
    if (over) move((over->width() - width()) / 2, (over->height() - height()) / 2);
    show();
    raise();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressPanel::setProgress(int done, int total)
{
    m_bar->setRange(0, std::max(1, total));
    m_bar->setValue(done);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace dovra
