/*
 * Dialog that lists contracts whose end day falls inside a period, optionally narrowed to one
 * exact client and one exact vehicle number. Rows stream in through ListFiller. Deposit and pay
 * sums are kept as rows arrive and are shown only once the listing has finished without a failed
 * part. Choosing a row opens TFmCarRentEdit; afterwards the row is updated where it stands or the
 * list is searched again, and an open entry screen is refreshed. m_listSql keeps the filtered
 * select without its order, so refreshRow can append a serial condition.
 */
#include "TfmTotalRent.h"
#include "papers/RentalPapers.h"
#include "ui/Widgets.h"

#include "RentalLists.h"
#include "TFmCarRent.h"
#include "TFmCarRentEdit.h"
#include "VehiclePicker.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "ui/DataGrid.h"
#include "ui/ListFiller.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "data/NumberFormat.h"
#include "ui/PickList.h"
#include "ui/Prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace dovra {

TfmTotalRent::TfmTotalRent(ScreenContext context, QWidget *parent)
    : QDialog(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TfmTotalRent"));
    setWindowTitle(QStringLiteral("거래처별/차량별 임대현황"));
    // runCard is a member, so how the card is shown can be replaced; by default it runs as a modal
    // exec.
    runCard = [](TFmCarRentEdit &card) { card.exec(); };

    deStartDay = new DateEdit;
    deStartDay->setObjectName(QStringLiteral("deStartDay"));
    DeEndDay = new DateEdit;
    DeEndDay->setObjectName(QStringLiteral("DeEndDay"));
    const auto period = monthPeriod(QDate::currentDate());
    deStartDay->setDateText(period.first);
    DeEndDay->setDateText(period.second);
    EdEnterName = new QLineEdit;
    EdEnterName->setObjectName(QStringLiteral("EdEnterName"));
    EdCarNo = new QLineEdit;
    EdCarNo->setObjectName(QStringLiteral("EdCarNo"));
    edCarName = new QLineEdit;
    edCarName->setObjectName(QStringLiteral("edCarName"));
    auto *searchButton = makeButton(QStringLiteral("BtnSearch"), QStringLiteral("검 색(F2)"));
    auto *clear = makeButton(QStringLiteral("BtnClear"), QStringLiteral("화면지우기(&E)"));
    auto *printButton = makeButton(QStringLiteral("BtnPrint"), QStringLiteral("인 쇄(&P)"));
    auto *statement = makeButton(QStringLiteral("BtnStatement"), QStringLiteral("거래명세서(&T)"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종료(F12)"));
    connect(statement, &QPushButton::clicked, this, &TfmTotalRent::printStatement);
    connect(searchButton, &QPushButton::clicked, this, &TfmTotalRent::search);
    connect(clear, &QPushButton::clicked, this, &TfmTotalRent::clearFilters);
    connect(printButton, &QPushButton::clicked, this, &TfmTotalRent::print);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *filters = new QVBoxLayout;
    auto *row1 = new QHBoxLayout;
    row1->addWidget(makeLabel(QStringLiteral("임대종료일"), deStartDay));
    row1->addWidget(deStartDay);
    row1->addWidget(new QLabel(QStringLiteral("∼")));
    row1->addWidget(DeEndDay);
    // The two boxes share one label: each gets its own name.
    deStartDay->setAccessibleName(QStringLiteral("시작일"));
    DeEndDay->setAccessibleName(QStringLiteral("종료일"));
    row1->addSpacing(16);
    row1->addWidget(makeLabel(QStringLiteral("거래처명"), EdEnterName));
    row1->addWidget(EdEnterName, 1);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(makeLabel(QStringLiteral("차량번호"), EdCarNo));
    row2->addWidget(EdCarNo, 1);
    row2->addSpacing(16);
    row2->addWidget(makeLabel(QStringLiteral("차     명"), edCarName));
    row2->addWidget(edCarName, 1);
    filters->addLayout(row1);
    filters->addLayout(row2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {searchButton, clear, printButton, statement}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);

    m_model = new RowsModel(this);
    m_model->setColumns(rentalListColumns());
    markCompletedContracts(m_model);
    m_filler = new ListFiller(m_model, m_ctx.prompt, this);
    // No sums of a list that is not whole; the list itself tells of a broken read.
    connect(m_filler, &ListFiller::stateChanged, this, &TfmTotalRent::updateSums);
    // A reset zeroes both sums and adds every row present, while insertions add only the new rows,
    // so each row is counted once.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_depositSum = m_paySum = Money();
        if (m_model->rowCount() > 0) addToSums(0, m_model->rowCount() - 1);
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) { addToSums(first, last); });
    GridJaeKo = new DataGrid;
    GridJaeKo->setObjectName(QStringLiteral("GridJaeKo"));
    GridJaeKo->setModel(m_model);
    GridJaeKo->setArrowsScroll(true);
    connect(GridJaeKo, &DataGrid::rowChosen, this, &TfmTotalRent::editRow);
    m_sumDeposit = new QLabel;
    m_sumDeposit->setObjectName(QStringLiteral("LbSumDeposit"));
    m_sumPay = new QLabel;
    m_sumPay->setObjectName(QStringLiteral("LbSumPay"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(new QLabel(QStringLiteral("합계")));
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("보증금")));
    footer->addWidget(m_sumDeposit);
    footer->addSpacing(24);
    footer->addWidget(new QLabel(QStringLiteral("금액")));
    footer->addWidget(m_sumPay);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("수정: 더블클릭, 엔터키")));
    layout->addWidget(GridJaeKo, 1);
    layout->addLayout(footer);
    resize(1060, 620);
    updateSums();

    // The column keyed CARNO holds the client name, which the query reads from Business.CarNo.
    m_clients = new PickList(this, QStringLiteral("ClientPicker"),
                             {{QStringLiteral("CARNO"), QStringLiteral("거래처명"), 160},
                              {QStringLiteral("TEL"), QStringLiteral("전화번호"), 110},
                              {QStringLiteral("NAME"), QStringLiteral("대표자"), 90}});
    connect(m_clients, &PickList::chosen, this, [this, searchButton](int row) {
        EdEnterName->setText(m_clients->rows().text(row, QStringLiteral("CARNO")));
        searchButton->setFocus();
    });
    m_vehicles = new VehiclePicker(this, m_ctx);
    connect(m_vehicles, &PickList::chosen, this, [this, searchButton](int row) {
        EdCarNo->setText(m_vehicles->rows().text(row, QStringLiteral("CARNO")));
        edCarName->setText(m_vehicles->rows().text(row, QStringLiteral("CARNAME")));
        searchButton->setFocus();
    });
    m_nav = new KeyNav(this);
    m_nav->setChain({deStartDay, DeEndDay, EdEnterName, EdCarNo, edCarName});
    m_nav->onEnter(EdEnterName, [this] {
        try {
            // The text is matched anywhere in the name, so an empty box lists every client in name
            // order.
            m_clients->popup(EdEnterName, m_ctx.dm.AdoConnR.query(
                                              QStringLiteral("Select CarNo, Tel, Name, CustNo from Business  Where CarNo Like ")
                                              + QuotedText(QLatin1Char('%') + TrimText(EdEnterName->text()) + QLatin1Char('%'))
                                              + QStringLiteral(" Order by CarNo")));
        } catch (const DbError &) {
            m_ctx.prompt.message(QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"));
        }
        return true;
    });
    m_nav->onEnter(EdCarNo, [this] { m_vehicles->open(EdCarNo, true); return true; });
    m_nav->onEnter(edCarName, [this] { m_vehicles->open(edCarName, false); return true; });

    // A notice for the first two seconds.
    m_notice = new QLabel(QStringLiteral("검색버튼을 누르면 자료가 불러옵니다."), this);
    m_notice->setObjectName(QStringLiteral("LbNotice"));
    m_notice->setStyleSheet(QStringLiteral("background: #fff8d0; border: 1px solid #c9b458; padding: 12px;"));
    m_notice->adjustSize();
    // The notice is centred using the 1060×620 size set by resize above. It hides after 2000 ms,
    // or earlier when a search succeeds.
    m_notice->move((width() - m_notice->width()) / 2, (height() - m_notice->height()) / 2);
    m_notice->raise();
    QTimer::singleShot(2000, m_notice, &QWidget::hide);
    deStartDay->setFocus();
}

int TfmTotalRent::rowCount() const
{
    return m_model->rowCount();
}

QString TfmTotalRent::sumDeposit() const
{
    return m_sumDeposit->text();
}

QString TfmTotalRent::sumPay() const
{
    return m_sumPay->text();
}

// If the rows lack either amount column, as in the empty DbRows set by clearFilters, nothing is
// added.
void TfmTotalRent::addToSums(int first, int last)
{
    // By column number, found once: the sums follow the rows as they arrive.
    const DbRows &rows = m_model->rows();
    const int deposit = rows.columnIndex(QStringLiteral("DEPOSIKEUM")), pay = rows.columnIndex(QStringLiteral("PAYKEUM"));
    if (deposit < 0 || pay < 0) return;
    for (int r = first; r <= last; ++r) {
        m_depositSum += valueMoney(rows.value(r, deposit));
        m_paySum += valueMoney(rows.value(r, pay));
    }
}

void TfmTotalRent::updateSums()
{
    // While rows are still arriving, both sums read "읽는 중…". After a failed part they stay blank,
    // so a partial total is never shown.
    if (m_filler->listing() || m_filler->failedPart()) {
        m_sumDeposit->setText(m_filler->failedPart() ? QString() : QStringLiteral("읽는 중…"));
        m_sumPay->setText(m_filler->failedPart() ? QString() : QStringLiteral("읽는 중…"));
        return;
    }
    m_sumDeposit->setText(formatNumber(m_depositSum, QStringLiteral("#,0")));
    m_sumPay->setText(formatNumber(m_paySum, QStringLiteral("#,0")));
}

// Returning false tells the caller to search again. That happens while the list is still filling,
// on a read error, when the contract no longer matches the period or filters, and when its end day
// has moved.
bool TfmTotalRent::refreshRow(int row, const QString &seq)
{
    if (m_filler->listing()) return false;
    DbRows fresh;
    try {
        // m_listSql already holds the Where clause, so the serial condition can be appended with
        // "and".
        fresh = m_ctx.dm.AdoConnR.query(m_listSql + QStringLiteral(" and SEQNO=?"), {seq});
    } catch (const DbError &) {
        return false;
    }
    if (fresh.isEmpty()) return false; // deleted, or no longer in the period or filters
    // Its place in the order (end day, descending) is unchanged only when its end day is.
    if (fresh.text(0, QStringLiteral("ENDDAY")) != m_model->text(row, QStringLiteral("ENDDAY"))) return false;
    // The old amounts come out and the fresh ones go in. Example: a deposit changed from 500,000
    // to 700,000 changes the deposit sum by +200,000.
    m_depositSum -= valueMoney(m_model->value(row, QStringLiteral("DEPOSIKEUM")));
    m_paySum -= valueMoney(m_model->value(row, QStringLiteral("PAYKEUM")));
    m_model->updateRow(row, fresh);
    addToSums(row, row);
    GridJaeKo->setCurrentRowIndex(row);
    updateSums();
    return true;
}

bool TfmTotalRent::search()
{
    for (DateEdit *d : {deStartDay, DeEndDay}) {
        QString t = d->dateText().trimmed();
        t.remove(QLatin1Char(' '));
        // Each day must be a valid date and exactly the 10 characters of YYYY-MM-DD once spaces
        // are removed.
        if (!d->hasValidDate() || t.size() != 10) {
            m_ctx.prompt.message(QStringLiteral("임대종료일을 바르게 입력하세요"));
            d->setFocus();
            return false;
        }
    }
    const QString from = deStartDay->dateText().trimmed(), to = DeEndDay->dateText().trimmed();
    // The dates are compared as text, which orders correctly in the YYYY-MM-DD form.
    if (to < from) {
        m_ctx.prompt.message(QStringLiteral("앞의 날짜가 뒤의 날짜보다 큽니다."));
        return false;
    }
    if (m_ctx.dm.checkConnection() == TDM::Probe::Failed) {
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 검색하세요."));
        return false;
    }
    QString sql = QStringLiteral("Select SEQNO,StartDay,EndDay,CarNo,CarName,DeposiKeum,PayKeum,EnterName,Bigo,ExpChk From CarRent "
                                 "Where EndDay>=") + QuotedText(from) + QStringLiteral(" and EndDay<=") + QuotedText(to);
    const QString client = TrimText(EdEnterName->text()), car = TrimText(EdCarNo->text());
    // The client and vehicle filters match exactly, unlike the client picker's partial match.
    if (!client.isEmpty()) sql += QStringLiteral(" and EnterName=") + QuotedText(client);
    if (!car.isEmpty()) sql += QStringLiteral(" and CarNo=") + QuotedText(car);
    m_listSql = sql;
    sql += QStringLiteral(" order by EndDay DESC");
    // The first rows show at once, the rest arrive while the window goes on;
    // the sums are shown when every row is in.
    try {
        m_filler->start(m_ctx.dm.AdoConnR, sql);
    } catch (const DbError &e) {
        m_ctx.prompt.message(e.message());
        return false;
    }
    m_searched = true;
    m_notice->hide();
    // Focus and the current row are reset here, which is why reloadInPlace saves and restores them
    // around the call.
    GridJaeKo->setCurrentRowIndex(0);
    updateSums();
    deStartDay->setFocus();
    return true;
}

void TfmTotalRent::printStatement()
{
    // The client of the filter, or else the one of the current row.
    QString client = TrimText(EdEnterName->text());
    const int row = GridJaeKo->currentRowIndex();
    // The current row counts only when it is inside the list.
    if (client.isEmpty() && row >= 0 && row < m_model->rowCount()) client = TrimText(m_model->text(row, QStringLiteral("ENTERNAME")));
    if (client.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("거래명세서를 낼 거래처명을 입력하세요."));
        EdEnterName->setFocus();
        return;
    }
    // The suggested month is the start date's, or today's when the start date is invalid;
    // askPaperMonth lets the user change it or cancel.
    QDate month = deStartDay->hasValidDate() ? deStartDay->date() : QDate::currentDate();
    if (!askPaperMonth(this, &month)) return;
    printClientStatement(m_ctx, client, month);
}

void TfmTotalRent::tablesChanged(const QStringList &tables)
{
    if (!m_searched || !tables.contains(QStringLiteral("CARRENT"))) return;
    // A window open over the list (the contract card, a message) is not disturbed.
    if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this) return;
    reloadInPlace();
}

bool TfmTotalRent::reloadInPlace()
{
    // The serial, the scroll position and the focus widget are saved before search, because search
    // selects row 0 and moves focus to the start date.
    const int row = GridJaeKo->currentRowIndex();
    const QString seq = row >= 0 && row < m_model->rowCount() ? m_model->text(row, QStringLiteral("SEQNO")) : QString();
    const int scroll = GridJaeKo->verticalScrollBar()->value();
    QWidget *focus = QApplication::focusWidget();
    if (!search()) return false;
    if (!seq.isEmpty()) {
        int again = m_model->find(QStringLiteral("SEQNO"), seq);
        // A row further down than the first screenful is waited for.
        if (again < 0 && m_filler->listing() && m_filler->whole()) again = m_model->find(QStringLiteral("SEQNO"), seq);
        if (again >= 0) GridJaeKo->setCurrentRowIndex(again);
    }
    GridJaeKo->verticalScrollBar()->setValue(scroll);
    // Focus goes back only to a widget that still belongs to this dialog.
    if (focus && isAncestorOf(focus)) focus->setFocus();
    return true;
}

void TfmTotalRent::clearFilters()
{
    EdEnterName->clear();
    EdCarNo->clear();
    edCarName->clear();
    // The filler stops before the model is emptied, so no rows arrive afterwards. Clearing
    // m_searched turns off F5 and tablesChanged; the dates are kept.
    m_filler->stop();
    m_model->setRows(DbRows());
    m_searched = false;
    updateSums();
}

void TfmTotalRent::print()
{
    if (!m_filler->whole()) return; // the list is printed whole or not at all
    printRentalList(m_ctx, m_searched, m_model, GridJaeKo, TFmPrRent(), QStringLiteral("임대 현황"));
}

void TfmTotalRent::editRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) return;
    const QString seq = m_model->text(row, QStringLiteral("SEQNO"));
    {
        // The card lives in this block, so it is destroyed before the list is updated.
        TFmCarRentEdit card(m_ctx, seq, this);
        runCard(card);
    }
    // Back on the same contract, and the entry screen shows the change too.
    // A contract that still belongs in the list at the same place is changed
    // where it stands; otherwise the list is read again.
    if (m_searched && !refreshRow(row, seq)) {
        search();
        const int r = m_model->find(QStringLiteral("SEQNO"), seq);
        if (r >= 0) GridJaeKo->setCurrentRowIndex(r);
    }
    // The entry screen, if open, reads its list again and clears its card.
    if (m_ctx.findScreen)
        if (auto *entry = qobject_cast<TFmCarRent *>(m_ctx.findScreen(QStringLiteral("TFmCarRent")))) entry->refreshFromOutside();
}

void TfmTotalRent::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        accept();
        return;
    }
    if (event->key() == Qt::Key_F2) {
        search();
        return;
    }
    // F5 does nothing until a search has run.
    if (event->key() == Qt::Key_F5) { // read again in place
        if (m_searched) reloadInPlace();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dovra
