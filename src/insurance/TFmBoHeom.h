#pragma once

#include "data/DbRows.h"
#include "services/Refreshable.h"
#include "services/ScreenContext.h"
#include "ui/EditWatch.h"
#include "ui/LoadedRow.h"

#include <memory>

#include <QWidget>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace dovra {

class DataGrid;
class DateEdit;
class KeyNav;
class MoneyEdit;
class PickList;
class RowsModel;
class VehicleLookup;

// Vehicle insurance: one contract per vehicle and contract date with its
// coverages and premiums, and its ledger of premium payments ("납부") and
// contract changes ("변경") with a running balance.
class TFmBoHeom : public QWidget, public Refreshable, public RecordOpener, public LiveList {
    Q_OBJECT
public:
    explicit TFmBoHeom(ScreenContext context, QWidget *parent = nullptr);

    // "검  색(&F2)": the contract of the vehicle and contract date, else the
    // vehicle's latest contract, else an empty form. False when refused or failed.
    bool search();
    void save();
    void deleteContract();
    // The two ledger deletes: each deletes only rows of its own kind.
    void deletePayment();
    void deleteChange();
    // "재계약": opens the renewal panel; renew() is its "갱 신".
    void startRenewal();
    void renew();
    // "이전 자료": the vehicle's earlier contracts (all contracts without a vehicle).
    void showPreviousContracts();
    void clearScreen();
    void refreshSearch() override;
    // A save elsewhere to the contracts or the ledger: the contract in work
    // is read again, unless it is being typed in (then the notice shows).
    void tablesChanged(const QStringList &tables) override;
    bool noticeShown() const;
    // Loads the vehicle's latest contract.
    void openOn(const QString &carNo, const QString &record) override;

    // What the screen holds, for its callers and tests.
    int contractInWork() const { return m_addNo; }
    const RowsModel *ledger() const { return m_ledger; }
    DataGrid *ledgerGrid() const { return GridNabBu; }
    PickList *previousList() const;
    QFrame *renewalPanel() const { return m_renewPanel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Coverage {
        QString column;
        QString label;
        QRadioButton *joined;
        QRadioButton *notJoined;
        MoneyEdit *premium;
    };

    QWidget *buildContractBox();
    QWidget *buildCoverageBox();
    QWidget *buildChangeBox();
    QWidget *buildPaymentBox();
    void buildRenewalPanel();
    // quiet: read again for a save elsewhere, without messages and leaving
    // the focus where the user has it.
    bool runSearch(const QString &car, const QString &date, bool quiet = false);
    void loadContract(const DbRows &rows);
    // The latest ledger row of a kind (on a day, when given); -1 when none.
    int ledgerRow(const QString &kind, const QString &day = QString()) const;
    void fillPanelsFromLedger();
    void takeLedgerRow(int row);
    bool readLedger();
    void clearContractFields(bool keepParties);
    void clearChangePanel();
    void clearPaymentPanel();
    void enterNewContract();
    void contractDateEdited();
    void updateTotal();
    void showCounters(const DbRows &contract);
    bool checkInputs();
    void deleteLedgerRow(const QString &kind);
    QString ageBand() const;
    void setAgeBand(const QString &stored);
    QList<QWidget *> inputChain() const;

    ScreenContext m_ctx;
    int m_addNo = 0;             // the contract in work, 0: new contract
    LoadedRow m_loadedContract;  // that contract as loaded
    bool m_searched = false;     // the work area is set (a search was run)
    QString m_loadedDate;        // the contract date of the contract in work

    QLineEdit *EdCarNo;
    QLineEdit *EdCarName;
    DateEdit *DeGyeYakDate;
    QLineEdit *EdInSuNo;
    QLineEdit *EdInSuCompany;
    QLineEdit *EdInSuUser;
    QLineEdit *EdInSuTel;
    QLineEdit *EdGyeYakJa;
    QLineEdit *EdGyeYakJaNo;
    QLineEdit *EdPiBoHeomJa;
    QLineEdit *EdPiBoHeomJaNo;
    QButtonGroup *m_ages;
    QList<QRadioButton *> m_ageButtons;
    QLineEdit *EdZipCode;
    QLineEdit *EdJuSo;
    DateEdit *DeGiGanDate1;
    QLineEdit *EdGiGanTime1;
    DateEdit *DeGiGanDate2;
    QLineEdit *EdGiGanTime2;
    QLineEdit *EdBiGo2;
    MoneyEdit *EdGaIbPercent;
    MoneyEdit *EdDaeInPercent;
    MoneyEdit *EdImuiPercent;
    MoneyEdit *EdStandPercent;
    QList<Coverage> m_coverages;
    QPlainTextEdit *MemoYakKwan;
    MoneyEdit *EdToTalCoin;

    DateEdit *DeChangeDate;
    MoneyEdit *EdChangeMoney;
    QLineEdit *EdChangeBigo;
    MoneyEdit *EdHwanKeub;
    MoneyEdit *EdRealCoin;

    MoneyEdit *EdSumNabIb;
    MoneyEdit *EdAddNabIb;
    MoneyEdit *EdUseNabIb;
    DateEdit *DeBunNabDate;
    DateEdit *DeNabBuDate;
    MoneyEdit *EdNabBuMoney;
    QRadioButton *RbCash;
    QRadioButton *RbCard;
    QLineEdit *EdNabBuBigo;

    RowsModel *m_ledger;
    DataGrid *GridNabBu;
    VehicleLookup *m_vehicles;
    PickList *m_previous;
    QLabel *m_previousHint;
    QFrame *m_renewPanel = nullptr;
    DateEdit *DeRenewDate = nullptr;
    KeyNav *m_nav;
    QPushButton *m_save;
    EditWatch *m_edits = nullptr;
    std::unique_ptr<ChangedNotice> m_notice;
};

} // namespace dovra
