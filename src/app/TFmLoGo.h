#pragma once

#include <QWidget>

namespace dovra {

// The splash window shown while a database server is contacted: a picture
// and one line of text, no buttons, deaf to keys and clicks.
class TFmLoGo : public QWidget {
    Q_OBJECT
public:
    explicit TFmLoGo(const QString &picturePath);
    static QString connectingText() { return QStringLiteral("서버와 연결중이니 잠시만 기다려 주세요."); }

protected:
    void keyPressEvent(QKeyEvent *) override {}
    void mousePressEvent(QMouseEvent *) override {}
};

} // namespace dovra
