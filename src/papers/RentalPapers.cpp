/*
 * Turns a rental screen's state into printed papers: each print function checks the server, reads
 * the parties, seal, date and tax mode, builds the paper and opens the preview, telling the user
 * in a message when something is missing or a read fails. makePapersButton offers the four papers
 * from a menu and asks the screen for its state at each click; the month statement passes through
 * askPaperMonth and the quote through the TFmQuote dialog, whose preview checks its fields before
 * calling printQuotePaper. askPaperMonth and runQuoteDialog are replaceable function objects.
 */
#include "RentalPapers.h"

#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/Prompt.h"
#include "ui/Widgets.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

namespace {

const QString kNetworkMessage = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요.");

bool connected(ScreenContext &ctx)
{
    // Only a probe answering Failed stops the print; any other answer goes on to the reads.
    if (ctx.dm.checkConnection() != TDM::Probe::Failed) return true;
    ctx.prompt.message(kNetworkMessage);
    return false;
}

void fillCommon(ScreenContext &ctx, PaperCommon &paper, const QString &client)
{
    paper.company = readCompanyParty(ctx.dm);
    paper.client = readClientParty(ctx.dm, client);
    paper.seal = readSealPicture(ctx.dm);
    paper.written = QDate::currentDate();
    paper.taxIncluded = paperTaxIncluded(ctx.dm);
}

// Builds and previews, turning a failing read into the print error message.
bool show(ScreenContext &ctx, const std::function<bool(ReportDocument &)> &build)
{
    // The connection is checked before build runs, so no read is tried against a lost server.
    if (!connected(ctx)) return false;
    try {
        ReportDocument doc;
        // build returns false after telling the user itself, so nothing more is shown; a DbError
        // thrown inside build is turned into the message below instead.
        if (!build(doc)) return false;
        ctx.reports.preview(doc);
        return true;
    } catch (const DbError &e) {
        ctx.prompt.message(QStringLiteral("출력하는 중에 오류가 발생하였습니다.\n\n") + e.message());
    }
    return false;
}

bool storedContract(ScreenContext &ctx, const QString &seqNo, PaperContract *contract)
{
    // An empty seqNo means no stored contract is loaded; a number that no longer finds a row gets
    // the second message.
    if (seqNo.trimmed().isEmpty()) {
        ctx.prompt.message(QStringLiteral("저장된 계약을 먼저 불러오세요. (목록에서 더블클릭, 엔터키)"));
        return false;
    }
    if (!readPaperContract(ctx.dm, seqNo, contract)) {
        ctx.prompt.message(QStringLiteral("불러온자료가 다른 사용자에 의해 삭제되었거나 찾을 수 없습니다. 다시 자료를 불러오세요."));
        return false;
    }
    return true;
}

} // namespace

bool printAgreementPaper(ScreenContext &ctx, const QString &seqNo)
{
    return show(ctx, [&](ReportDocument &doc) {
        AgreementPaper paper;
        // The contract is read first, so nothing else is fetched when it is missing; the client
        // party is then looked up by the contract's own client name.
        if (!storedContract(ctx, seqNo, &paper.contract)) return false;
        fillCommon(ctx, paper, paper.contract.client);
        paper.clauses = paperClauses(ctx.dm);
        doc = buildAgreement(paper);
        return true;
    });
}

bool printContractStatement(ScreenContext &ctx, const QString &seqNo)
{
    return show(ctx, [&](ReportDocument &doc) {
        StatementPaper paper;
        PaperContract contract;
        if (!storedContract(ctx, seqNo, &contract)) return false;
        fillCommon(ctx, paper, contract.client);
        // A one-contract statement leaves periodText empty.
        paper.lines = {contract};
        doc = buildStatement(paper);
        return true;
    });
}

bool printClientStatement(ScreenContext &ctx, const QString &clientName, const QDate &month)
{
    const QString client = TrimText(clientName);
    // Checked before the connection probe, so an empty name never reaches the server.
    if (client.isEmpty()) {
        ctx.prompt.message(QStringLiteral("거래명세서를 낼 거래처명을 입력하세요."));
        return false;
    }
    return show(ctx, [&](ReportDocument &doc) {
        StatementPaper paper;
        paper.lines = readClientMonth(ctx.dm, client, month);
        // Contracts are read before the parties, so an empty month stops with its own message and
        // no further reads.
        if (paper.lines.isEmpty()) {
            ctx.prompt.message(QStringLiteral("%1년 %2월에 거래처 \"").arg(month.year()).arg(month.month()) + client +
                               QStringLiteral("\"의 임대 계약이 없습니다."));
            return false;
        }
        fillCommon(ctx, paper, client);
        // Example: any day in February 2025 prints 2025-02-01 ~ 2025-02-28, the same range
        // readClientMonth searched.
        paper.periodText = QDate(month.year(), month.month(), 1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" ~ ") +
                           QDate(month.year(), month.month(), 1).addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
        doc = buildStatement(paper);
        return true;
    });
}

bool printQuotePaper(ScreenContext &ctx, const PaperContract &offer, const QDate &validUntil)
{
    return show(ctx, [&](ReportDocument &doc) {
        QuotePaper paper;
        fillCommon(ctx, paper, offer.client);
        paper.offer = offer;
        // The register fills the vehicle name only when none was typed, while a registered
        // vehicle's load always replaces the offer's; a blank or unregistered car number leaves
        // the offer as given.
        if (!offer.carNo.trimmed().isEmpty()) {
            QString name, load;
            if (readPaperVehicle(ctx.dm, offer.carNo, &name, &load)) {
                if (paper.offer.carName.trimmed().isEmpty()) paper.offer.carName = name;
                paper.offer.load = load;
            }
        }
        paper.validUntil = validUntil;
        doc = buildQuote(paper);
        return true;
    });
}

std::function<bool(QWidget *, QDate *)> askPaperMonth = [](QWidget *parent, QDate *month) {
    F12Dialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("거래명세서 월 선택"));
    // The edit shows only year and month, so the day of the initial date is kept;
    // printClientStatement uses only the year and month.
    auto *edit = new QDateEdit(*month);
    edit->setObjectName(QStringLiteral("DeMonth"));
    edit->setDisplayFormat(QStringLiteral("yyyy-MM"));
    edit->setCalendarPopup(false);
    auto *box = new QDialogButtonBox;
    auto *ok = box->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    box->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.setMinimumWidth(300);
    auto *form = new QFormLayout(&dialog);
    form->addRow(makeLabel(QStringLiteral("거래 월"), edit), edit);
    form->addRow(box);
    edit->setFocus();
    // F12 closes without a month (F12Dialog accepts on it, so the button is what counts).
    bool chosen = false;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&chosen] { chosen = true; });
    dialog.exec();
    // Cancel, closing the window or F12 leave chosen false and the month untouched; the edit is
    // still alive to read because the dialog, which owns it through its layout, lives until the
    // return.
    if (!chosen) return false;
    *month = edit->date();
    return true;
};

// The default shows the dialog modally and ignores its result.
std::function<void(TFmQuote &)> runQuoteDialog = [](TFmQuote &dialog) { dialog.exec(); };

// toLongLong gives 0 for an empty or non-numeric seqNo, so a quote started from an unsaved card
// hands 0 to bookedWarning as its except value.
TFmQuote::TFmQuote(ScreenContext &ctx, const PaperContract &start, QWidget *parent)
    : F12Dialog(parent)
    , m_ctx(ctx)
    , m_contract(start.seqNo.toLongLong())
{
    setObjectName(QStringLiteral("TFmQuote"));
    setWindowTitle(QStringLiteral("견적서"));
    auto named = [](auto *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    EdClient = named(new QLineEdit(start.client), "EdClient");
    EdClient->setMaxLength(40);
    EdCarNo = named(new QLineEdit(start.carNo), "EdCarNo");
    EdCarNo->setMaxLength(30);
    EdCarName = named(new QLineEdit(start.carName), "EdCarName");
    EdCarName->setMaxLength(30);
    DeStart = named(new DateEdit, "DeStart");
    DeEnd = named(new DateEdit, "DeEnd");
    DeStart->setDateText(start.startDay.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : start.startDay);
    // Blank days default to today through the day before the same date next month, e.g. 2025-01-15
    // to 2025-02-14; the validity defaults to today plus 30 days.
    DeEnd->setDateText(start.endDay.isEmpty() ? QDate::currentDate().addMonths(1).addDays(-1).toString(Qt::ISODate) : start.endDay);
    CeAmount = named(new MoneyEdit, "CeAmount");
    CeAmount->setValue(start.amount);
    CeDeposit = named(new MoneyEdit, "CeDeposit");
    CeDeposit->setValue(start.deposit);
    DeValid = named(new DateEdit, "DeValid");
    DeValid->setDateText(QDate::currentDate().addDays(30).toString(Qt::ISODate));
    EdRemark = named(new QLineEdit(start.remark), "EdRemark");
    EdRemark->setMaxLength(60);

    auto *form = new QFormLayout;
    form->addRow(makeLabel(QStringLiteral("거 래 처"), EdClient), EdClient);
    form->addRow(makeLabel(QStringLiteral("차량번호"), EdCarNo), EdCarNo);
    form->addRow(makeLabel(QStringLiteral("차     명"), EdCarName), EdCarName);
    form->addRow(makeLabel(QStringLiteral("임대시작일"), DeStart), DeStart);
    form->addRow(makeLabel(QStringLiteral("임대종료일"), DeEnd), DeEnd);
    form->addRow(makeLabel(QStringLiteral("금     액"), CeAmount), CeAmount);
    form->addRow(makeLabel(QStringLiteral("보 증 금"), CeDeposit), CeDeposit);
    form->addRow(makeLabel(QStringLiteral("유효기간"), DeValid), DeValid);
    form->addRow(makeLabel(QStringLiteral("비    고"), EdRemark), EdRemark);
    auto *previewButton = makeButton(QStringLiteral("BtnPreview"), QStringLiteral("미리보기(&P)"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종  료(F12)"));
    connect(previewButton, &QPushButton::clicked, this, &TFmQuote::preview);
    // Closing accepts the dialog; nothing entered on it is saved.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previewButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    resize(440, 380);
    auto *nav = new KeyNav(this);
    // Enter moves through the boxes in this order.
    nav->setChain({EdClient, EdCarNo, EdCarName, DeStart, DeEnd, CeAmount, CeDeposit, DeValid, EdRemark});
    // Enter in the last box shows the quote.
    nav->onEnter(EdRemark, [this] { preview(); return true; });
    EdClient->setFocus();
}

bool TFmQuote::preview()
{
    // Each refusal shows its message, focuses the box at fault and returns false, so the checks
    // run in order and only the first failure is reported.
    auto refuse = [this](QWidget *input, const QString &text) {
        m_ctx.prompt.message(text);
        input->setFocus();
        return false;
    };
    // Either a car number or a car name is enough.
    if (TrimText(EdCarNo->text()).isEmpty() && TrimText(EdCarName->text()).isEmpty())
        return refuse(EdCarNo, QStringLiteral("차량번호나 차명을 입력하세요."));
    if (!DeStart->hasValidDate()) return refuse(DeStart, QStringLiteral("임대시작일을 바르게 입력하세요"));
    if (!DeEnd->hasValidDate()) return refuse(DeEnd, QStringLiteral("임대종료일을 바르게 입력하세요"));
    if (DeEnd->date() < DeStart->date()) return refuse(DeEnd, QStringLiteral("임대종료일이 임대시작일보다 앞설 수 없습니다."));
    const QString valid = DeValid->dateText().trimmed();
    // A blank date box, or its bare mask text "-  -", means no validity date; QDate() is then
    // passed and the quote prints no validity line.
    if (!valid.isEmpty() && valid != QLatin1String("-  -") && !DeValid->hasValidDate())
        return refuse(DeValid, QStringLiteral("유효기간을 바르게 입력하세요"));
    // Both amounts share one check, which focuses the amount box even when only the deposit is
    // negative.
    if (CeAmount->value().isNegative() || CeDeposit->value().isNegative())
        return refuse(CeAmount, QStringLiteral("금액은 0 이상으로 입력하세요."));
    PaperContract offer;
    offer.client = TrimText(EdClient->text());
    offer.carNo = TrimText(EdCarNo->text());
    offer.carName = TrimText(EdCarName->text());
    offer.startDay = DeStart->date().toString(Qt::ISODate);
    offer.endDay = DeEnd->date().toString(Qt::ISODate);
    offer.amount = CeAmount->value();
    offer.deposit = CeDeposit->value();
    offer.remark = EdRemark->text().trimmed();
    // A quote for days the vehicle is already rented on is made, but not without a word.
    if (!offer.carNo.isEmpty() && bookedWarning) {
        // Called with the stored contract the dialog started from, or 0; an empty answer shows
        // nothing, and the quote prints either way.
        const QString warning = bookedWarning(offer, m_contract);
        if (!warning.isEmpty()) m_ctx.prompt.warning(warning);
    }
    return printQuotePaper(m_ctx, offer, DeValid->hasValidDate() ? DeValid->date() : QDate());
}

QPushButton *makePapersButton(ScreenContext &ctx, QWidget *parent, std::function<PaperSource()> source)
{
    auto *button = makeButton(QStringLiteral("BtnPapers"), QStringLiteral("서식 인쇄(&R)"));
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("PapersMenu"));
    // The context is captured by pointer so each action lambda can copy it; the menu is parented
    // to the button and lives as long as it does.
    ScreenContext *c = &ctx;
    // source() is called at each click, so each paper uses what the screen holds at that moment.
    menu->addAction(QStringLiteral("임대차 계약서(&1)"), button, [c, source] { printAgreementPaper(*c, source().seqNo); });
    menu->addAction(QStringLiteral("거래명세서 - 이 계약(&2)"), button, [c, source] { printContractStatement(*c, source().seqNo); });
    menu->addAction(QStringLiteral("거래명세서 - 거래처 월별(&3)"), button, [c, source, parent] {
        const PaperSource s = source();
        if (s.shown.client.trimmed().isEmpty()) {
            c->prompt.message(QStringLiteral("거래명세서를 낼 거래처명을 입력하세요."));
            return;
        }
        // The month starts from the card's start day, or today when that is not an ISO date.
        QDate month = QDate::fromString(s.shown.startDay, Qt::ISODate);
        if (!month.isValid()) month = QDate::currentDate();
        if (!askPaperMonth(parent, &month)) return;
        printClientStatement(*c, s.shown.client, month);
    });
    menu->addAction(QStringLiteral("견적서(&4)"), button, [c, source, parent] {
        const PaperSource s = source();
        // The dialog lives on the stack for one run; the screen's booking check is handed on so
        // its preview can warn.
        TFmQuote dialog(*c, s.shown, parent);
        dialog.bookedWarning = s.bookedWarning;
        runQuoteDialog(dialog);
    });
    QObject::connect(button, &QPushButton::clicked, button, [button, menu] {
        // The menu opens just below the button's left edge.
        menu->exec(button->mapToGlobal(QPoint(0, button->height())));
    });
    return button;
}

} // namespace dovra
