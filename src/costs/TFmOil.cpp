/*
 * Builds the modal dialog that edits three code lists side by side: repair shops and filling
 * stations, both made from one vendor definition with name, telephone and address fields, and fuel
 * kinds with their unit price. Each panel's closeRequested accepts the whole dialog, and a
 * read-only login makes all three panels uneditable. The lists are reloaded only after every panel
 * is laid out, and the dialog centres itself on screen the first time it is shown.
 */
#include "TFmOil.h"

#include "CodeListPanel.h"
#include "data/Schema.h"
#include "services/LoginState.h"
#include "ui/Inputs.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace dovra {

namespace {
// The two vendor panels differ only in title, table, grid, input object names and the suffix on
// their button names, which keeps their buttons apart from each other and from the fuel panel's
// unsuffixed ones. Both messages are built from what: one for a missing name, one for a duplicate
// name or a failed save.
CodeListPanel::Definition vendorDefinition(const QString &title, const QString &table, const QString &grid, const QString &what,
                               const char *nameInput, const char *telInput, const char *addrInput, const QString &suffix)
{
    return {title,
            table,
            grid,
            {{nameInput, what, QStringLiteral("DOCUMENT"), what, 30, {}},
             {telInput, QStringLiteral("전화번호"), QStringLiteral("TEL"), QStringLiteral("전화번호"), 30, {}},
             {addrInput, QStringLiteral("주     소"), QStringLiteral("ADDR"), QStringLiteral("주 소"), 100, {}}},
            {QStringLiteral("btnASave") + suffix, QStringLiteral("BtnESave") + suffix, QStringLiteral("BtnClear") + suffix,
             QStringLiteral("BtnDel") + suffix, QStringLiteral("BtnClose") + suffix},
            what + QStringLiteral("을 입력하세요."),
            QStringLiteral("중복된 ") + what + QStringLiteral("을 입력하였거나 저장중 오류가 발생하였습니다.")};
}
} // namespace

TFmOil::TFmOil(ScreenContext context, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmOil"));
    setWindowTitle(QStringLiteral("수리업체/주유소/연료단가 등록"));
    setModal(true);
    // Called on AdoConnR before any panel exists, so every reload below reads the vendor tables
    // after it.
    Schema::upgradeAtVendorLists(m_ctx.dm.AdoConnR);

    m_shops = new CodeListPanel(m_ctx, vendorDefinition(QStringLiteral("수리업체등록"), QStringLiteral("CarFixCom"), QStringLiteral("GridFixCom"),
                                                  QStringLiteral("수리업체명"), "EdFixCom", "EdFixTel", "EdFixAddr", QStringLiteral("_Fix")));
    m_stations = new CodeListPanel(m_ctx, vendorDefinition(QStringLiteral("주유소등록"), QStringLiteral("CarOilCom"), QStringLiteral("GridOilCom"),
                                                     QStringLiteral("주유소명"), "EdOilCom", "EdOilTel", "EdOilAddr", QStringLiteral("_Oil")));
    // The fuel panel has its own definition: a fuel name and a unit price shown with the format
    // #,0.#.
    m_fuels = new CodeListPanel(m_ctx, {QStringLiteral("연료단가등록"),
                                        QStringLiteral("Oil"),
                                        QStringLiteral("GridOil"),
                                        {{"EdOil", QStringLiteral("연료명"), QStringLiteral("OIL"), QStringLiteral("연료명"), 20, {}},
                                         {"CeDanGa", QStringLiteral("금  액"), QStringLiteral("DANGA"), QStringLiteral("금 액"), 0,
                                          QStringLiteral("#,0.#")}},
                                        {QStringLiteral("btnASave"), QStringLiteral("BtnESave"), QStringLiteral("BtnClear"),
                                         QStringLiteral("BtnDel"), QStringLiteral("BtnClose")},
                                        QStringLiteral("연료명을 입력하세요."),
                                        QStringLiteral("중복된 연료명을 입력하였거나 저장중 오류가 발생하였습니다.")});
    // Each panel gets stretch factor 1, so the three share the dialog's width equally.
    auto *layout = new QHBoxLayout(this);
    for (CodeListPanel *p : {m_shops, m_stations, m_fuels}) {
        layout->addWidget(p, 1);
        connect(p, &CodeListPanel::closeRequested, this, &QDialog::accept);
        if (m_ctx.login.readOnlyB()) p->setEditable(false);
    }
    // Opened in this order; a list that cannot be read stops the rest and says so.
    for (CodeListPanel *p : {m_fuels, m_stations, m_shops}) {
        // reload returns false when a list cannot be read; the message is shown once and the
        // panels after it stay unloaded.
        if (!p->reload()) {
            m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요."));
            break;
        }
    }
    setFixedSize(1080, 560);
    // Focus starts in the repair-shop panel even though its list is reloaded last.
    m_shops->input(0)->setFocus();
}

void TFmOil::showEvent(QShowEvent *event)
{
    F12Dialog::showEvent(event);
    // showEvent runs on every show; centring only the first time leaves a re-shown dialog where it
    // was moved.
    if (m_centred) return;
    m_centred = true;
    centreOnScreen(this);
}

} // namespace dovra
