// The two small lists of the running-cost logs: repair texts and expense items.
#include "CodeListPanel.h"
#include "TFmBaseSet.h"
#include "TFmCarFee.h"
#include "TFmCarFeeList.h"
#include "services/LoginState.h"
#include "ui/CloseScreen.h"
#include "ui/Prompt.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dovra {

namespace {
// One-column lists: the text is the key.
CodeListPanel::Definition textListDefinition(const QString &label, const QString &table, const QString &column, int bytes, const QString &missing,
                                 const QString &deleteCaption)
{
    // In Definition's member order: an empty title, the table, the grid name, one key field with
    // the given byte size and no format, the five button names, the missing-name message and the
    // save failure message.
    CodeListPanel::Definition s{QString(),
                          table,
                          QStringLiteral("Grid_BaseDocu"),
                          {{"Ed_Consul", label, column, label, bytes, {}}},
                          {QStringLiteral("Btn_ConSulSave"), QStringLiteral("BtnESave"), QStringLiteral("BtnClear_Fix"),
                           QStringLiteral("Btn_ConSulDel"), QStringLiteral("BtnClose")},
                          missing,
                          QStringLiteral("중복된 자료를 입력하였거나 저장중 오류가 발생하였습니다.")};
    // Every save empties the input, so each text is typed fresh.
    s.clearAfterSave = true;
    s.deleteCaption = deleteCaption;
    return s;
}
} // namespace

TFmBaseSet::TFmBaseSet(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmBaseSet"));
    setWindowTitle(QStringLiteral("수리 내용 등록"));
    m_panel = new CodeListPanel(m_ctx, textListDefinition(QStringLiteral("수리내용"), QStringLiteral("CarRepair"), QStringLiteral("DOCUMENT"), 100,
                                                    QStringLiteral("수리내용을 입력하세요."), QStringLiteral("삭 제")));
    m_panel->setFlat(true);
    // A read-only login keeps the list browsable but disables add, modify and delete.
    if (m_ctx.login.readOnlyB()) m_panel->setEditable(false);
    connect(m_panel, &CodeListPanel::closeRequested, this, [this] { closeScreen(this); });
    auto *tabs = new QTabWidget;
    tabs->addTab(m_panel, QStringLiteral("수리내용"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(460, 520);
    // A failed read leaves the panel closed and only shows a message; the screen still opens.
    if (!m_panel->reload()) m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요."));
    m_panel->input(0)->setFocus();
}

void TFmBaseSet::keyPressEvent(QKeyEvent *event)
{
    // screenKey gets the key first; only keys it does not take reach QWidget.
    if (!screenKey(this, event)) QWidget::keyPressEvent(event);
}

TFmCarFeeList::TFmCarFeeList(ScreenContext context, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmCarFeeList"));
    setWindowTitle(QStringLiteral("경비 항목 등록"));
    setModal(true);
    m_panel = new CodeListPanel(m_ctx, textListDefinition(QStringLiteral("경비항목"), QStringLiteral("CarFeeList"), QStringLiteral("FEELIST"), 20,
                                                    QStringLiteral("경비 항목을 입력하세요."), QStringLiteral("삭 제(&D)")));
    m_panel->setFlat(true);
    if (m_ctx.login.readOnlyB()) m_panel->setEditable(false);
    // The panel's close button accepts the dialog, which runs done below.
    connect(m_panel, &CodeListPanel::closeRequested, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    resize(420, 500);
    if (!m_panel->reload()) m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요."));
    m_panel->input(0)->setFocus();
}

void TFmCarFeeList::done(int result)
{
    // An open expense log gets the items as they are now.
    if (m_ctx.findScreen)
        if (auto *log = qobject_cast<TFmCarFee *>(m_ctx.findScreen(QStringLiteral("TFmCarFee")))) log->refillItems();
    F12Dialog::done(result);
}

} // namespace dovra
