#pragma once

#include "ui/F12Dialog.h"

class QCheckBox;

namespace dovra {

class TDM;
class TFmMain;

// Options: automatic backup on the server PC, vehicle-management functions.
// Every click is stored at once; the second box applies to the main window at once.
class TFMOption : public F12Dialog {
    Q_OBJECT
public:
    TFMOption(TDM &dm, TFmMain *main);


private:
    TDM &m_dm;
    TFmMain *m_main;
    QCheckBox *CbAutoBackup;
    QCheckBox *CbCarManage;
    QCheckBox *CbStartPage;
};

} // namespace dovra
