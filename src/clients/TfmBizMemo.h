#pragma once

#include "ui/F12Dialog.h"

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
    TDM &m_dm;
    Prompt &m_prompt;
    QString m_client;
    QPlainTextEdit *m_memo;
};

} // namespace dovra
