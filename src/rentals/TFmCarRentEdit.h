#pragma once

#include "services/ScreenContext.h"

#include "ui/F12Dialog.h"

class QLineEdit;

namespace dovra {

class ContractCard;
class KeyNav;

// The contract card of the status list: modifies one contract.
class TFmCarRentEdit : public F12Dialog {
    Q_OBJECT
public:
    TFmCarRentEdit(ScreenContext &context, const QString &seqNo, QWidget *parent = nullptr);
    void load();
    // "수정 저장(&A)"; true when the contract was written.
    bool saveChanges();
    ContractCard *card() const { return m_card; }


private:
    ScreenContext &m_ctx;
    QString m_seqNo;
    QLineEdit *EdCarNo;
    QLineEdit *edCarName;
    ContractCard *m_card;
    KeyNav *m_nav;
};

} // namespace dovra
