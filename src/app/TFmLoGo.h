#pragma once

#include <QImage>
#include <QWidget>

namespace dovra {

// The splash window shown while a database server is contacted: a picture
// and one line of text, no buttons, deaf to keys and clicks.
class TFmLoGo : public QWidget {
    Q_OBJECT
public:
    explicit TFmLoGo(const QString &picturePath);
    // With the picture already read (loadPicture).
    explicit TFmLoGo(const QImage &picture);
    // The picture as the window shows it: the file, else the built-in one,
    // at most 480 pixels wide. Touches no widget: it may run on another
    // thread while the program attaches its database.
    static QImage loadPicture(const QString &picturePath);
    static QString connectingText() { return QStringLiteral("서버와 연결중이니 잠시만 기다려 주세요."); }

protected:
    void keyPressEvent(QKeyEvent *) override {}
    void mousePressEvent(QMouseEvent *) override {}
    void paintEvent(QPaintEvent *) override;
};

} // namespace dovra
