/*
 * Edits the free-text memo of one client, the BizMemo row whose CarNo is the client. load reads
 * the row and records its RowStamp in m_loaded, and save writes only when the stored row still
 * matches that stamp, all inside one transaction, then keeps the row as written as the new stamp.
 * A row changed or removed meanwhile shows the changed notice, whose action reads the memo again.
 */
#include "TfmBizMemo.h"

#include "data/DbError.h"
#include "data/RowStamp.h"
#include "data/Schema.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace dovra {

TfmBizMemo::TfmBizMemo(TDM &dm, Prompt &prompt, const QString &client, QWidget *parent)
    : F12Dialog(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_client(client)
{
    setObjectName(QStringLiteral("TfmBizMemo"));
    // Runs before the first load, with its messages going to the prompt.
    Schema::upgradeAtClientMemo(dm.AdoConnR, messagesTo(prompt));
    setWindowTitle(client + QStringLiteral(" 의 기타사항 등록"));
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("MemoInfo"));
    // Loaded before the buttons are made; the memo takes the focus at the end.
    load();
    auto *save = makeButton(QStringLiteral("BtnSave"), QStringLiteral("저 장(&A)"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종 료(F12)"));
    connect(save, &QPushButton::clicked, this, &TfmBizMemo::save);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);
    resize(620, 420);
    m_memo->setFocus();
}

void TfmBizMemo::load()
{
    // Cleared first, so a missing row or a failed query leaves no stamp and save then treats the
    // memo as new.
    m_loaded.clear();
    // A DbError is swallowed: the editor keeps whatever text it had and no stamp is set.
    try {
        const DbRows r = m_dm.AdoConnR.query(QStringLiteral("select * from BizMemo where CarNo=%1").arg(QuotedText(m_client)));
        // With no row the editor is emptied; only a found row sets the stamp.
        m_memo->setPlainText(r.isEmpty() ? QString() : r.text(0, QStringLiteral("INFO")));
        if (!r.isEmpty()) m_loaded.loaded(this, RowStamp(QStringLiteral("BIZMEMO"), {QStringLiteral("CARNO")}, r, 0, {QStringLiteral("INFO")}));
    } catch (const DbError &) {
    }
    // The cursor goes to the end of the text for typing on.
    m_memo->moveCursor(QTextCursor::End);
}

void TfmBizMemo::save()
{
    DbConnection &db = m_dm.AdoConnR;
    RowStamp next;
    const WriteResult written = writeInTransaction(db, [&] {
        // The memo as loaded: another seat's memo written meanwhile stops the save.
        const bool stored = !db.query(QStringLiteral("select CarNo from BizMemo where CarNo=?"), {m_client}).isEmpty();
        // With a stamp, verify stops the save when the stored row differs from it; without one, a
        // row that now exists was written by another seat, which also stops the save.
        if (m_loaded.isSet()) m_loaded.stamp().verify(db);
        else if (stored) throw RowChangedError();
        // The memo goes in as a bound parameter: it may be long and hold any text.
        if (!stored)
            db.execute(QStringLiteral("insert into BizMemo (CarNo, Info) values (?, ?)"), {m_client, m_memo->toPlainText()});
        else
            db.execute(QStringLiteral("update BizMemo set Info=? where CarNo=?"), {m_memo->toPlainText(), m_client});
        // Read back inside the same transaction; it becomes the stamp only when the write
        // succeeds.
        next = RowStamp(QStringLiteral("BIZMEMO"), {QStringLiteral("CARNO")},
                        db.query(QStringLiteral("select * from BizMemo where CarNo=?"), {m_client}), 0, {QStringLiteral("INFO")});
    });
    // Both a changed and a removed row show the notice, with load as the way to read the memo
    // again; nothing else is said.
    if (written == WriteResult::RowChanged || written == WriteResult::RowGone) {
        m_loaded.showChanged(this, m_prompt, [this] { load(); });
        return;
    }
    // Only a completed write replaces the stamp; any other result keeps the old one, so the next
    // save is checked against the memo as first loaded.
    if (written == WriteResult::Written) m_loaded.saved(this, next);
    if (written == WriteResult::Written)
        m_prompt.message(QStringLiteral("저장하였습니다."));
    else if (written == WriteResult::ConnectionLost)
        m_prompt.message(QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 창을 종료했다가 다시 불러오세요."));
    else
        m_prompt.message(QStringLiteral("중복된 자료를 입력하였거나 저장중 오류가 발생하였습니다."));
}

} // namespace dovra
