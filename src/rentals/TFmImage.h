#pragma once

#include <QDialog>

namespace dovra {

// One picture at its natural size in a scrolling area, with its size in pixels.
class TFmImage : public QDialog {
    Q_OBJECT
public:
    TFmImage(const QString &file, QWidget *parent = nullptr);
    bool loaded() const { return m_loaded; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_loaded = false;
};

} // namespace dovra
