#pragma once

#include "DayLog.h"

class QFrame;

namespace dovra {

class ContentsBox;
class DataGrid;
class MoneyEdit;
class NamePicker;
class RowsModel;

// The repair log: one entry date at a time.
class TFmCarFix : public DayLog {
    Q_OBJECT
public:
    explicit TFmCarFix(ScreenContext context, QWidget *parent = nullptr);

    // The repair-text picker ("수리내용찾기"): false when it could not be shown.
    bool openRepairTexts();
    // Enter in the picker's search box.
    void searchRepairTexts(const QString &text);
    // Picks the picker's current text into the contents box.
    void pickRepairText();
    bool repairTextsShown() const;
    // Parts issued for the current repair (read on every search, never shown).
    int partsRead() const { return m_parts; }

protected:
    void fillInputs(const DbRows &rows, int row) override;
    void clearInputs() override;
    bool checkInputs() override;
    QList<DayLogValue> rowValues(const QString &day) const override;
    QWidget *vehiclePicked() override;
    bool loadSetsDay() const override { return true; }
    void afterRead(DbRows &rows) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hideRepairTexts();

    MoneyEdit *CeMile, *CeSuRiBi;
    DateEdit *DeChulGoDay;
    QLineEdit *EdSuRi, *EdBiGo;
    ContentsBox *MmSuRi;
    NamePicker *m_shops;
    QFrame *m_textPanel;
    QLineEdit *m_textSearch;
    RowsModel *m_texts;
    DataGrid *m_textGrid;
    int m_parts = 0;
    bool m_probing = false;
};

} // namespace dovra
