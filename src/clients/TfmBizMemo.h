#pragma once

#include "ui/F12Dialog.h"
#include "ui/LoadedRow.h"

class QPlainTextEdit;

namespace dovra {

class Prompt;
class TDM;

// The free-text memo of one client.
class TfmBizMemo : public F12Dialog {
    Q_OBJECT
public:
    TfmBizMemo(TDM &dm, Prompt &prompt, const QString &client, QWidget *parent = nullptr);
    void save();
    QPlainTextEdit *memo() const { return m_memo; }

private:
    // Reads the stored memo into the box (and what a save checks).
    void load();

    TDM &m_dm;
    Prompt &m_prompt;
    QString m_client;
    QPlainTextEdit *m_memo;
    LoadedRow m_loaded; // the stored memo as loaded (unset: none was stored)
};

} // namespace dovra
