#pragma once

#include <QDialog>

class QCheckBox;

namespace dovra {

class TDM;
class TFmMain;

// Options: automatic backup on the server PC, vehicle-management functions.
// Every click is stored at once; the second box applies to the main window at once.
class TFMOption : public QDialog {
    Q_OBJECT
public:
    TFMOption(TDM &dm, TFmMain *main);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDM &m_dm;
    TFmMain *m_main;
    QCheckBox *CbAutoBackup;
    QCheckBox *CbCarManage;
};

} // namespace dovra
