#pragma once

#include "papers/RentalDocuments.h"
#include "ui/EditWatch.h"
#include "ui/LoadedRow.h"
#include "services/ScreenContext.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;

namespace dovra {

class DateEdit;
class DbRows;
class KeyNav;
class MoneyEdit;
class PickList;

// The contract card shared by the rental entry screen and the status list's
// edit window: dates, amounts, client (with its pick list), remarks and the
// completed tick, and the checks and statements that save it.
class ContractCard : public QWidget {
    Q_OBJECT
public:
    ContractCard(ScreenContext &context, QWidget *pickHost, QWidget *parent = nullptr);

    DateEdit *DeStartDay;
    DateEdit *DeEndDay;
    MoneyEdit *ceDeposikeum;
    MoneyEdit *cePayKeum;
    QLineEdit *EdEnterName;
    QLineEdit *edBiGo;
    QCheckBox *cbInsuChk;
    QString seqNo; // the contract in the card, empty when none
    // True once the user typed or ticked in the card since it was loaded or emptied.
    bool edited() const { return m_edits->edited(); }

    void clear();
    void load(const DbRows &rows, int row);
    QList<QWidget *> chain() const;
    void openClientPicker();
    PickList *clientPicker() const { return m_clients; }

    // RowChanged: another seat changed the contract since it was loaded; the
    // card now shows the stored contract (with the user's typing kept where
    // that seat changed nothing), nothing was written.
    enum class Result { Saved, Refused, Failed, NetworkLost, RowGone, RowChanged };
    // Checks (vehicle registered, dates, end not before start, client
    // registered, no other contract of the vehicle ending that day) and writes
    // the contract in one transaction. For a modify, rowSeqNo/rowCarNo/rowEnd
    // name the contract being changed. *saved receives the contract number.
    Result save(const QString &carNo, const QString &carName, bool modify, qlonglong rowSeqNo, const QString &rowCarNo,
                const QString &rowEnd, qlonglong *saved);

    static QString saveFailedMessage();
    // What the card shows, as a paper takes it (a quote may print it unsaved).
    PaperContract shown(const QString &carNo, const QString &carName) const;
    // The contract as the card loaded it (checked by a modify or delete).
    const RowStamp &loadedStamp() const { return m_loaded.stamp(); }

private:
    // Fills the card with the stored contract seqNo (empty when it is gone).
    void loadStored(const QString &seq);
    LoadedRow m_loaded;
    ScreenContext &m_ctx;
    PickList *m_clients;
    EditWatch *m_edits = nullptr;
};

} // namespace dovra
