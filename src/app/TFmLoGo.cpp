/*
 * Builds the frameless, always-on-top splash window: loadPicture gets the picture, the constructor
 * puts it above the connecting text and centres the window on the primary screen, and paintEvent
 * draws a white ground with a thin frame under both. The window deletes itself when closed.
 */
#include "TFmLoGo.h"

#include "ui/TitlePicture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace dovra {


QImage TFmLoGo::loadPicture(const QString &picturePath)
{
    QImage image = sharedPicture(picturePath);
    if (image.isNull()) image.load(QStringLiteral(":/VEKTATITLE.gif"));
    // A picture 960 pixels wide becomes 480 wide with its height halved; narrower pictures stay as
    // read.
    return image.width() > 480 ? image.scaledToWidth(480, Qt::SmoothTransformation) : image;
}

TFmLoGo::TFmLoGo(const QString &picturePath) : TFmLoGo(loadPicture(picturePath))
{
}

TFmLoGo::TFmLoGo(const QImage &image)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TFmLoGo"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setAlignment(Qt::AlignCenter);
    auto *text = new QLabel(connectingText());
    text->setObjectName(QStringLiteral("LbText"));
    text->setAlignment(Qt::AlignCenter);
    QFont f = text->font();
    // The text is made 1.2 times its default size, so 10 points becomes 12.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    text->setFont(f);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 20);
    layout->addWidget(picture);
    layout->addWidget(text);
    // The size is settled before centring, so rect() gives the final size.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TFmLoGo::paintEvent(QPaintEvent *)
{
    // White with a thin blue-grey frame; the picture and the text lie on it.
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(0x8f, 0xa3, 0xbf));
    // Drawing one pixel in from the right and bottom keeps those edges of the frame inside the
    // window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace dovra
