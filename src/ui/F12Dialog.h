#pragma once

#include <QDialog>
#include <QKeyEvent>

namespace dovra {

// A dialog that F12 closes, as every screen of the program closes on F12.
class F12Dialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F12) {
            accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

} // namespace dovra
