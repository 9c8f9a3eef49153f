/*
 * Shows the due alarms after login and lets the user tick rows to release, tick them all, or
 * silence the window for today. AlarmRowsModel keeps the rows in memory and only its release
 * column can change; the close button writes every row's flag back to CarAlarm, while F12 leaves
 * without writing. The silence is stored at once through Settings, where runStartupAlarmScan reads
 * it on the next start. Releasing is offered only when the login is neither readOnlyB nor
 * readOnlyC.
 */
#include "TFmAlarmShow.h"

#include "services/Settings.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/Prompt.h"
#include "services/LoginState.h"
#include "ui/Widgets.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace dovra {

// The window's in-memory rows; only the release column can change.
class AlarmRowsModel : public QAbstractTableModel {
public:
    // With editable false the release column is not checkable and setData refuses every change.
    AlarmRowsModel(QList<AlarmRow> rows, bool editable, QObject *parent)
        : QAbstractTableModel(parent), m_rows(std::move(rows)), m_editable(editable) {}

    // Returns a copy, so callers cannot change the model's rows.
    QList<AlarmRow> rows() const { return m_rows; }
    void setAll(bool on)
    {
        for (AlarmRow &r : m_rows) r.AlarmBoolean = on;
        // Only column 6 changes; an empty model emits nothing because no valid range exists.
        if (!m_rows.isEmpty()) emit dataChanged(index(0, 6), index(rowCount() - 1, 6));
    }
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_rows.size()); }
    // The count of eight must match the titles array in headerData.
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 8; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char *titles[] = {"차량번호", "알람 명칭", "방식", "기준값", "발생일자/일수/마일리지", "현재일/현재마일", "알람 발생 해제", "예상일"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 8) return QString::fromUtf8(titles[section]);
        return QAbstractTableModel::headerData(section, o, role);
    }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid()) return {};
        const AlarmRow &r = m_rows[i.row()];
        // The release column shows a check box only, never text.
        if (i.column() == 6) {
            if (role == Qt::CheckStateRole) return r.AlarmBoolean ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role != Qt::DisplayRole) return {};
        switch (i.column()) {
        case 0: return r.CarNo;
        case 1: return r.AlarmName;
        case 2: return r.Way;
        case 3: return r.GiJunValue;
        case 4: return r.RealValue;
        case 5: return r.NowValue;
        case 7: return r.Projected;
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (i.column() == 6 && m_editable) f |= Qt::ItemIsUserCheckable;
        return f;
    }
    bool setData(const QModelIndex &i, const QVariant &value, int role) override
    {
        if (!m_editable || i.column() != 6 || role != Qt::CheckStateRole) return false;
        // Qt::Checked is 2, so any other value, partially checked included, clears the flag.
        m_rows[i.row()].AlarmBoolean = value.toInt() == Qt::Checked;
        emit dataChanged(i, i);
        return true;
    }

private:
    QList<AlarmRow> m_rows;
    bool m_editable;
};

TFmAlarmShow::TFmAlarmShow(TDM &dm, Prompt &prompt, const LoginState &login, QList<AlarmRow> rows, const QDate &today,
                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_today(today)
{
    setObjectName(QStringLiteral("TFmAlarmShow"));
    setWindowTitle(QStringLiteral("알람 경보"));
    const bool mayRelease = !login.readOnlyB() && !login.readOnlyC();

    auto *hint = new QLabel(QStringLiteral("※.알람 발생을 해제할려면 체크 옵션을 선택하세요."));
    m_model = new AlarmRowsModel(std::move(rows), mayRelease, this);
    m_grid = new DataGrid;
    m_grid->setObjectName(QStringLiteral("GridAlarm"));
    m_grid->setModel(m_model);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setStretchLastSection(false);
    // Every column at least as wide as its title, the name column takes the rest.
    const QFontMetrics titleMetrics(header->font());
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Example: a title 100 px wide needs 128; content measured at 60 px gives 76, so the
        // column gets 128.
        const int titleWidth = titleMetrics.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 28;
        m_grid->resizeColumnToContents(c);
        m_grid->setColumnWidth(c, std::max(m_grid->columnWidth(c) + 16, titleWidth));
    }
    // Set after the widths above so the name column alone takes the spare width.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->setCurrentRowIndex(0);
    // A click on the release cell toggles it. A click on the box itself is
    // already toggled by the grid's own check handling: the state at the
    // press tells whether the click still has to do it.
    connect(m_grid, &QAbstractItemView::pressed, this, [this](const QModelIndex &i) {
        m_pressedState = i.column() == 6 ? m_model->data(i, Qt::CheckStateRole).toInt() : -1;
    });
    connect(m_grid, &QAbstractItemView::clicked, this, [this, mayRelease](const QModelIndex &i) {
        if (!mayRelease || i.column() != 6) return;
        const int now = m_model->data(i, Qt::CheckStateRole).toInt();
        // Example: a press on the cell's text records 0 (unchecked); nothing toggles it, the click
        // sees 0 again and sets Checked. A press on the box records 0, the grid toggles it to 2
        // before the click, and the click leaves it.
        if (now != m_pressedState) return; // the box was toggled already
        m_model->setData(i, now == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    });

    CbAllFree = new QCheckBox(QStringLiteral("전체 알람 경보 발생 해제"));
    CbAllFree->setObjectName(QStringLiteral("CbAllFree"));
    CbTodayStop = new QCheckBox(QStringLiteral("금일 알람 경보 그만 발생하기"));
    CbTodayStop->setObjectName(QStringLiteral("CbTodayStop"));
    // Disabled for read-only logins, in step with the model's editable flag.
    CbAllFree->setEnabled(mayRelease);
    CbTodayStop->setEnabled(mayRelease);
    // Any change of state counts, however it came (pointer, keyboard, a screen reader's toggle).
    connect(CbAllFree, &QCheckBox::toggled, this, &TFmAlarmShow::setReleaseAll);
    connect(CbTodayStop, &QCheckBox::toggled, this, &TFmAlarmShow::setSilenceToday);
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(close, &QPushButton::clicked, this, &TFmAlarmShow::closeWithWriteBack);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CbAllFree);
    bottom->addSpacing(16);
    bottom->addWidget(CbTodayStop);
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    // At least 900 px wide, wider when the columns need it, so every column shows without
    // scrolling.
    resize(std::max(900, m_grid->horizontalHeader()->length() + 60), 420);
}

void TFmAlarmShow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show centres; reopening keeps wherever the user moved the dialog.
    if (m_centred) return;
    m_centred = true;
    // Centred on the screen: the main window behind it is not shown yet.
    centreOnScreen(this);
}

QList<AlarmRow> TFmAlarmShow::rows() const
{
    return m_model->rows();
}

void TFmAlarmShow::setReleaseAll(bool on)
{
    // Keeps the box in step when called directly; called from its own toggled signal the state is
    // unchanged and no second signal follows.
    CbAllFree->setChecked(on);
    m_model->setAll(on);
    m_grid->setCurrentRowIndex(0);
}

void TFmAlarmShow::setSilenceToday(bool on)
{
    CbTodayStop->setChecked(on);
    // DATE goes first, then TodayUse; the start-up check honours the silence only when DATE equals
    // that day.
    if (!Settings::write(m_dm, m_prompt, QStringLiteral("DATE"), dateToText(m_today))
        || !Settings::write(m_dm, m_prompt, QStringLiteral("TodayUse"), on ? QStringLiteral("NOTUSE") : QStringLiteral("USE")))
        CbTodayStop->setChecked(!on); // not kept: the box shows what is stored
}

void TFmAlarmShow::closeWithWriteBack()
{
    for (const AlarmRow &r : m_model->rows()) {
        try {
            // Every row is written, unticked ones set back to 0, matched by CarNo and AlarmName.
            m_dm.AdoConnR.execute(QStringLiteral("UPDATE CarAlarm  SET AlarmFree=%1 Where CarNo=%2 and AlarmName=%3")
                                      .arg(r.AlarmBoolean ? 1 : 0)
                                      .arg(QuotedText(r.CarNo), QuotedText(r.AlarmName)));
        } catch (const DbError &e) {
            m_prompt.message(QStringLiteral("알람 해제 내용을 저장하지 못했습니다.\n\n") + e.message());
            // The first failure stops the remaining rows; those written before it stay, and the
            // dialog still closes accepted.
            break;
        }
    }
    accept();
}

void TFmAlarmShow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        reject(); // closes without writing anything back
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dovra
