#include "TFmLoGo.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace dovra {


TFmLoGo::TFmLoGo(const QString &picturePath)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TFmLoGo"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *picture = new QLabel;
    QPixmap pixmap(picturePath);
    if (pixmap.isNull()) pixmap.load(QStringLiteral(":/VEKTATITLE.gif"));
    picture->setPixmap(pixmap.scaledToWidth(qMin(480, qMax(1, pixmap.width())), Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(connectingText());
    text->setObjectName(QStringLiteral("LbText"));
    text->setAlignment(Qt::AlignCenter);
    QFont f = text->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    text->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 20);
    layout->addWidget(picture);
    layout->addWidget(text);
    setStyleSheet(QStringLiteral("TFmLoGo { background: white; border: 1px solid #8fa3bf; }"));
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace dovra
