#pragma once

#include "AlarmScan.h"

#include <QDialog>

class QCheckBox;

namespace dovra {

class AlarmRowsModel;
class DataGrid;
class Prompt;
class TDM;
struct LoginState;

// The due alarms after login: release some or all, or silence the window for today.
class TFmAlarmShow : public QDialog {
    Q_OBJECT
public:
    TFmAlarmShow(TDM &dm, Prompt &prompt, const LoginState &login, QList<AlarmRow> rows, const QDate &today,
                 QWidget *parent = nullptr);

    QList<AlarmRow> rows() const;
    void setReleaseAll(bool on);
    void setSilenceToday(bool on);
    // "종료(F12)": writes every row's release flag back, then closes.
    void closeWithWriteBack();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TDM &m_dm;
    Prompt &m_prompt;
    QDate m_today;
    AlarmRowsModel *m_model;
    DataGrid *m_grid;
    QCheckBox *CbAllFree;
    QCheckBox *CbTodayStop;
    int m_pressedState = -1;
    bool m_centred = false;
};

} // namespace dovra
