/*
 * Builds the options dialog, where four check boxes and a clause text box take their starting
 * state from the settings and paper stores. A click on a box writes "YES" or "NO" under its key at
 * once; the car and start-page boxes then also update the main window. Typed clause text is marked
 * changed and written by storeClauses 600 ms after the typing pauses, and done() calls
 * storeClauses once more so that the last typing is not lost on closing.
 */
#include "TFMOption.h"

#include "services/Settings.h"
#include "TFmMain.h"
#include "data/TDM.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include "papers/RentalDocuments.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

TFMOption::TFMOption(TDM &dm, TFmMain *main)
    : F12Dialog(main)
    , m_dm(dm)
    , m_main(main)
{
    setObjectName(QStringLiteral("TFMOption"));
    setWindowTitle(QStringLiteral("옵션 설정"));
    CbAutoBackup = new QCheckBox(QStringLiteral("서버 PC 프로그램 종료시 자동 백업하기"));
    CbAutoBackup->setObjectName(QStringLiteral("CbAutoBackup"));
    CbCarManage = new QCheckBox(QStringLiteral("차량관리(정비/주유/경비/보험) 기능 사용"));
    CbCarManage->setObjectName(QStringLiteral("CbCarManage"));
    CbStartPage = new QCheckBox(QStringLiteral("시작 화면에 오늘 할 일 보기"));
    CbStartPage->setObjectName(QStringLiteral("CbStartPage"));
    CbStartPage->setChecked(Settings::startPage(dm));
    CbVatIncluded = new QCheckBox(QStringLiteral("임대 금액에 부가세 포함"));
    CbVatIncluded->setObjectName(QStringLiteral("CbVatIncluded"));
    CbVatIncluded->setChecked(paperTaxIncluded(dm));
    MmClauses = new QPlainTextEdit;
    MmClauses->setObjectName(QStringLiteral("MmClauses"));
    MmClauses->setPlainText(paperClauses(dm));
    // Tab moves on to the next input rather than putting a tab character into the clauses, which
    // are kept one to a line.
    MmClauses->setTabChangesFocus(true);
    // Typing is stored a moment after it pauses, and on closing.
    m_clauseTimer = new QTimer(this);
    m_clauseTimer->setSingleShot(true);
    m_clauseTimer->setInterval(600);
    connect(m_clauseTimer, &QTimer::timeout, this, &TFMOption::storeClauses);
    // Each change restarts the single-shot timer, so three seconds of steady typing makes one
    // write, 600 ms after the last key, rather than one write per key.
    connect(MmClauses, &QPlainTextEdit::textChanged, this, [this] {
        m_clausesChanged = true;
        m_clauseTimer->start();
    });
    CbAutoBackup->setChecked(Settings::autoBackup(dm));
    CbCarManage->setChecked(Settings::carManage(dm));
    // A tick that cannot be written is taken back, and the user told.
    auto store = [this](QCheckBox *box, const QString &key, bool on) {
        if (Settings::write(m_dm, key, on ? QStringLiteral("YES") : QStringLiteral("NO"))) return true;
        box->setChecked(!on);
        // Without a main window a failed write is shown only by the box going back.
        if (m_main) m_main->context().prompt.message(Settings::writeFailedMessage());
        return false;
    };
    connect(CbAutoBackup, &QCheckBox::clicked, this, [this, store](bool on) { store(CbAutoBackup, QStringLiteral("AUTOBACKUP"), on); });
    connect(CbCarManage, &QCheckBox::clicked, this, [this, store](bool on) {
        // The main window changes only after the write succeeds, so what it shows and what is
        // stored agree.
        if (store(CbCarManage, QStringLiteral("CARMANAGE"), on) && m_main) m_main->applyCarManage(on);
    });
    connect(CbStartPage, &QCheckBox::clicked, this, [this, store](bool on) {
        if (store(CbStartPage, QStringLiteral("STARTPAGE"), on) && m_main) m_main->applyStartPage(on);
    });
    connect(CbVatIncluded, &QCheckBox::clicked, this, [store, this](bool on) { store(CbVatIncluded, QStringLiteral("VATINCLUDED"), on); });
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종   료(F12)"));
    // Accepting goes through done(), which stores the clauses before closing.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    // Each box as wide as its text: a click beside the text is no click on the box.
    layout->addWidget(CbAutoBackup, 0, Qt::AlignLeft);
    layout->addWidget(CbCarManage, 0, Qt::AlignLeft);
    layout->addWidget(CbStartPage, 0, Qt::AlignLeft);
    auto *papers = new QGroupBox(QStringLiteral("계약서 · 거래명세서 · 견적서"));
    auto *paperLayout = new QVBoxLayout(papers);
    paperLayout->addWidget(CbVatIncluded, 0, Qt::AlignLeft);
    auto *clauseLabel = new QLabel(QStringLiteral("계약서 조항 (한 줄에 한 조항)"));
    clauseLabel->setBuddy(MmClauses);
    paperLayout->addWidget(clauseLabel);
    paperLayout->addWidget(MmClauses, 1);
    layout->addWidget(papers, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(620, 480);
}

bool TFMOption::storeClauses()
{
    // Stopping the timer first keeps a pending timeout from writing the same text a second time
    // after a call from done().
    m_clauseTimer->stop();
    // Nothing typed since the last successful write: returns true without touching the file.
    if (!m_clausesChanged) return true;
    if (!writePaperClauses(m_dm, MmClauses->toPlainText())) {
        if (m_main) m_main->context().prompt.message(Settings::writeFailedMessage());
        return false;
    }
    // The flag stays set after a failed write, so the next pause or the closing tries again.
    m_clausesChanged = false;
    return true;
}

void TFMOption::done(int result)
{
    // The result is not checked: the dialog closes even when the write fails, after the user has
    // been told.
    storeClauses();
    F12Dialog::done(result);
}

} // namespace dovra
