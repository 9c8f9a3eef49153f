#pragma once

#include "ui/F12Dialog.h"

class QCheckBox;
class QPlainTextEdit;
class QTimer;

namespace dovra {

class TDM;
class TFmMain;

// Options: automatic backup on the server PC, vehicle-management functions.
// Every click is stored at once; the second box applies to the main window at once.
class TFMOption : public F12Dialog {
    Q_OBJECT
public:
    TFMOption(TDM &dm, TFmMain *main);
    // Writes the clause text now if it changed (also on closing); false when the file refused it.
    bool storeClauses();
    void done(int result) override;

private:
    TDM &m_dm;
    TFmMain *m_main;
    QCheckBox *CbAutoBackup;
    QCheckBox *CbCarManage;
    QCheckBox *CbStartPage;
    QCheckBox *CbVatIncluded;
    QPlainTextEdit *MmClauses;
    QTimer *m_clauseTimer;
    bool m_clausesChanged = false;
};

} // namespace dovra
