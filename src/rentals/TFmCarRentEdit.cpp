/*
 * Dialog that modifies one stored contract, identified by its serial, in a ContractCard. The
 * constructor builds vehicle boxes the user cannot edit and calls load, which reads the row into
 * the boxes and the card. saveChanges reads the stored row again and passes its serial, vehicle
 * and end day to the card's save as the contract being replaced. m_ctx is a reference, so the
 * context must outlive the dialog.
 */
#include "TFmCarRentEdit.h"

#include "ContractCard.h"
#include "RentalQueries.h"
#include "papers/RentalPapers.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "services/LoginState.h"
#include "ui/Widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

TFmCarRentEdit::TFmCarRentEdit(ScreenContext &context, const QString &seqNo, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(context)
    , m_seqNo(seqNo)
{
    setObjectName(QStringLiteral("TFmCarRentEdit"));
    setWindowTitle(QStringLiteral("임대 현황"));
    EdCarNo = new QLineEdit;
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    // Both vehicle boxes are disabled; only load fills them, from the stored contract.
    EdCarNo->setEnabled(false);
    edCarName = new QLineEdit;
    edCarName->setObjectName(QStringLiteral("edCarName"));
    edCarName->setEnabled(false);
    auto *upper = new QFormLayout;
    upper->addRow(QStringLiteral("차량번호"), EdCarNo);
    upper->addRow(QStringLiteral("차     명"), edCarName);
    m_card = new ContractCard(m_ctx, this);
    auto *save = makeButton(QStringLiteral("BtnESave"), QStringLiteral("수정 저장(&A)"));
    // A read-only login sees the card but cannot save it. The papers button stays usable.
    save->setEnabled(!m_ctx.login.readOnlyB());
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    connect(save, &QPushButton::clicked, this, &TFmCarRentEdit::saveChanges);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *papers = makePapersButton(m_ctx, this, [this] {
        ScreenContext *ctx = &m_ctx;
        return PaperSource{m_card->seqNo, m_card->shown(EdCarNo->text(), edCarName->text()),
                           [ctx](const PaperContract &offer, qlonglong except) {
                               return bookedDaysWarning(ctx->dm.AdoConnR, offer.carNo, offer.startDay, offer.endDay, except);
                           }};
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(papers);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(m_card);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(560, 360);
    m_nav = new KeyNav(this);
    m_nav->setChain(m_card->chain());
    m_nav->onEnter(m_card->EdEnterName, [this] { m_card->openClientPicker(); return true; });
    // load runs before focus is set. If the contract is missing or the read fails, the boxes and
    // the card stay empty and no message appears.
    load();
    m_card->DeStartDay->setFocus();
}

void TFmCarRentEdit::load()
{
    try {
        const DbRows r = m_ctx.dm.AdoConnR.query(
            QStringLiteral("Select SEQNO,StartDay,EndDay,CarNo,CarName,DeposiKeum,PayKeum,EnterName,Bigo,ExpChk From CarRent Where SEQNO=")
            + QuotedText(m_seqNo));
        // A missing row leaves every widget as it was, so a reload after a save keeps the values
        // already shown.
        if (r.isEmpty()) return;
        EdCarNo->setText(r.text(0, QStringLiteral("CARNO")));
        edCarName->setText(r.text(0, QStringLiteral("CARNAME")));
        m_card->load(r, 0);
    } catch (const DbError &) {
    }
}

bool TFmCarRentEdit::saveChanges()
{
    DbRows current;
    try {
        // The row is read fresh rather than taken from load's result, so the card compares against
        // what is stored now. A read error is treated the same as a deleted contract.
        current = m_ctx.dm.AdoConnR.query(QStringLiteral("Select * From CarRent Where SEQNO=") + QuotedText(m_seqNo));
    } catch (const DbError &) {
    }
    if (current.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("불러온자료가 다른 사용자에 의해 삭제되었거나 찾을 수 없습니다. 다시 자료를 불러오세요."));
        return false;
    }
    // The number is taken from the disabled box that load filled. It is empty only when load found
    // no row.
    const QString car = requiredVehicleNumber(m_ctx.prompt, EdCarNo);
    if (car.isEmpty()) return false;
    qlonglong saved = -1;
    const auto result = m_card->save(car, TrimText(edCarName->text()), true, current.integer(0, QStringLiteral("SEQNO")),
                                     current.text(0, QStringLiteral("CARNO")), current.text(0, QStringLiteral("ENDDAY")), &saved);
    // Every other result returns false without a message here, and the card keeps what was typed.
    if (result != ContractCard::Result::Saved) return false;
    load();
    m_ctx.prompt.message(QStringLiteral("수정하였습니다."));
    return true;
}

} // namespace dovra
