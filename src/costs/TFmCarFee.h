#pragma once

#include "DayLog.h"

class QComboBox;

namespace dovra {

class MoneyEdit;

// The other-expenses log: one use date at a time, each row under an expense item.
class TFmCarFee : public DayLog {
    Q_OBJECT
public:
    explicit TFmCarFee(ScreenContext context, QWidget *parent = nullptr);

    // Fills the item box from the item list again and selects the item that
    // was selected before, by its text (none when it is gone).
    bool refillItems();
    // The expense item button: after a connection check, the item list.
    void openItemList();
    // Opens the item list itself (tests replace it).
    std::function<void(TFmCarFee &)> runItemList;

protected:
    void fillInputs(const DbRows &rows, int row) override;
    void clearInputs() override;
    bool checkInputs() override;
    QList<DayLogValue> rowValues(const QString &day) const override;
    QWidget *vehiclePicked() override;
    void beforeSearch() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *CbFeeList;
    MoneyEdit *CeFee;
    QLineEdit *EdFeeContent, *EdMemo;
    bool m_itemsFilled = false;
};

} // namespace dovra
