/*
 * Two insurance screens and their print forms. TFmBoHeomSt reads the contract list, either the
 * latest contract per vehicle or all of them, and previews it as a landscape grid report or
 * exports it to a sheet. TFmBoNapbuDate searches payments in a period through a PeriodFollower,
 * adds each payment's ordinal within its contract, and prints the rows its grid shows. Preview and
 * search probe the connection first; read errors reach the user through the prompt.
 */
#include "InsuranceLists.h"

#include "InsuranceLedger.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "reports/SheetExport.h"
#include "services/LoginState.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/PeriodBar.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace dovra {

namespace {
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignCenter;
const QString kProbeFailed = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 검색하세요.");
const QString kProbeFailedPayments = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요.");

// Both insurance reports share this form: landscape, 24 rows a page, the date line at the top
// right.
GridReportForm insurancePrint(const QString &title, const QString &dateLine, QList<ReportColumn> columns)
{
    GridReportForm f;
    f.title = title;
    f.orientation = QPageLayout::Landscape;
    f.rowsPerPage = 24;
    f.columns = std::move(columns);
    f.headerRight = {dateLine};
    return f;
}
} // namespace

// Takes characters 0 to 3, 5 to 6 and 8 to 9, so the date text must have its separators at
// positions 4 and 7.
QString reportDateLine(const QString &dateText)
{
    return dateText.mid(0, 4) + QStringLiteral("년 ") + dateText.mid(5, 2) + QStringLiteral("월 ") + dateText.mid(8, 2) + QStringLiteral("일");
}

// The numbers are relative column widths; only the total premium is right-aligned with thousands
// separators.
GridReportForm TFmPrBoHem(const QString &dateLine)
{
    return insurancePrint(QStringLiteral("보험 가입 현황"), dateLine,
                          {{QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1.3},
                           {QStringLiteral("계약일자"), QStringLiteral("GYEYAKDATE"), 1, kCentre},
                           {QStringLiteral("보험시작일"), QStringLiteral("GIGANDATE1"), 1, kCentre},
                           {QStringLiteral("보험종료일"), QStringLiteral("GIGANDATE2"), 1, kCentre},
                           {QStringLiteral("보험계약자"), QStringLiteral("GYEYAKJA"), 1.1},
                           {QStringLiteral("총보험료"), QStringLiteral("TOTALCOIN"), 1.1, kRight, QStringLiteral("#,0")},
                           {QStringLiteral("보험분납일"), QStringLiteral("BUNNABDATE"), 1, kCentre},
                           {QStringLiteral("보험회사"), QStringLiteral("INSUCOMPANY"), 1.2},
                           {QStringLiteral("보험사담당자"), QStringLiteral("INSUUSER"), 1},
                           {QStringLiteral("보험사연락처"), QStringLiteral("INSUTEL"), 1.2}});
}

// IMSINAPBUCNT is not a table column; search adds it to the rows before the report reads them.
GridReportForm TFmPrBoNapbuDate(const QString &dateLine)
{
    return insurancePrint(QStringLiteral("보험 납부일자 목록"), dateLine,
                          {{QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1.3},
                           {QStringLiteral("납부일자"), QStringLiteral("YOUNGSUDATE"), 1, kCentre},
                           {QStringLiteral("납부금액"), QStringLiteral("NABBUMONEY"), 1.1, kRight, QStringLiteral("#,0")},
                           {QStringLiteral("납부횟수"), QStringLiteral("IMSINAPBUCNT"), 0.7, kCentre},
                           {QStringLiteral("보험만기일"), QStringLiteral("GIGANDATE2"), 1, kCentre},
                           {QStringLiteral("보험회사"), QStringLiteral("INSUCOMPANY"), 1.3},
                           {QStringLiteral("보험사연락처"), QStringLiteral("INSUTEL"), 1.3}});
}

// Without earlier contracts, each vehicle is joined to its latest end date, so only its latest
// contract appears, and two contracts sharing that end date both appear.
QString insuranceStatusSql(bool includeEarlier)
{
    if (includeEarlier)
        return QStringLiteral("Select CarNo,GyeYakDate,GiGanDate1,GiGanDate2,GyeYakJa,ToTalCoin,BunNabDate, InSuCompany,InSuUser,InSuTel "
                              "From BoHeom order by CarNo, GiGanDate2");
    return QStringLiteral("Select CarNo,GyeYakDate,GiGanDate1,GiGanDate2,GyeYakJa,ToTalCoin,BunNabDate, InSuCompany,InSuUser,InSuTel "
                          "From BoHeom A, (Select CarNo as MCarNO, Max(GiGanDate2) as MaxGiGan from BoHeom GROUP BY CarNO) as B "
                          "where A.CarNO=B.MCarNO and A.GiGanDate2=B.MaxGiGan order by CarNo,GiGanDate2");
}

TFmBoHeomSt::TFmBoHeomSt(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmBoHeomSt"));
    setWindowTitle(QStringLiteral("보험가입현황 출력물"));
    setProperty("openCentred", true);
    auto *form = new QGroupBox(QStringLiteral("출력물 형식"));
    auto *formLayout = new QVBoxLayout(form);
    formLayout->addWidget(new QLabel(QStringLiteral("보험 가입 현황(최근보험계약건)")));
    CbPrevious = new QCheckBox(QStringLiteral("이전보험계약포함"));
    CbPrevious->setObjectName(QStringLiteral("CbPrevious"));
    formLayout->addWidget(CbPrevious);
    auto *previewButton = makeButton(QStringLiteral("BtnPreview"), QStringLiteral("미리보기(&P)"));
    auto *excel = makeButton(QStringLiteral("BtnExcel"), QStringLiteral("엑셀변환"));
    auto *close = makeButton(QStringLiteral("BtnClose"), QStringLiteral("종 료(F12)"));
    connect(previewButton, &QPushButton::clicked, this, &TFmBoHeomSt::preview);
    connect(excel, &QPushButton::clicked, this, &TFmBoHeomSt::exportSheet);
    connect(close, &QPushButton::clicked, this, [this] { closeScreen(this); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {previewButton, excel, close}) {
        b->setMinimumHeight(32);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(form);
    layout->addLayout(buttons);
    resize(420, 170);
    previewButton->setFocus();
}

// A DbError is shown and false returned, leaving *rows as it was.
bool TFmBoHeomSt::readList(DbRows *rows)
{
    try {
        *rows = m_ctx.dm.AdoConnR.query(insuranceStatusSql(CbPrevious->isChecked()));
        return true;
    } catch (const DbError &e) {
        m_ctx.prompt.message(e.message());
        return false;
    }
}

bool TFmBoHeomSt::preview()
{
    // A failed probe stops before any query, with the message asking to search again.
    if (m_ctx.dm.checkConnection() == TDM::Probe::Failed) {
        m_ctx.prompt.message(kProbeFailed);
        return false;
    }
    DbRows rows;
    if (!readList(&rows)) return false;
    PrintRequest request;
    request.rowCount = rows.size();
    request.emptyMessage = QStringLiteral("출력할 자료가 없습니다.");
    request.reconnectMessage = kProbeFailed;
    const QString dateLine = reportDateLine(dateToText(QDate::currentDate()));
    // rows is captured by reference, so build is only usable while preview is still running.
    request.build = [&rows, dateLine] {
        ReportDocument doc = buildGridReport(TFmPrBoHem(dateLine), rows);
        doc.title = QStringLiteral("보험가입현황 출력물");
        return doc;
    };
    return runReport(m_ctx.dm, m_ctx.prompt, m_ctx.reports, request);
}

QString TFmBoHeomSt::exportSheet()
{
    DbRows rows;
    if (!readList(&rows)) return QString();
    // Export reports an empty list itself; preview leaves that to runReport through emptyMessage.
    if (rows.isEmpty()) {
        m_ctx.prompt.message(QStringLiteral("등록된 자료가 없습니다."));
        return QString();
    }
    SheetSection s;
    s.title = QStringLiteral("보험가입현황");
    s.titleColumn = 5;
    const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("차량번호"), QStringLiteral("CARNO")},       {QStringLiteral("계약일자"), QStringLiteral("GYEYAKDATE")},
        {QStringLiteral("보험시작일"), QStringLiteral("GIGANDATE1")}, {QStringLiteral("보험종료일"), QStringLiteral("GIGANDATE2")},
        {QStringLiteral("보험계약자"), QStringLiteral("GYEYAKJA")},   {QStringLiteral("총보험료"), QStringLiteral("TOTALCOIN")},
        {QStringLiteral("보험분납일"), QStringLiteral("BUNNABDATE")}, {QStringLiteral("보험회사"), QStringLiteral("INSUCOMPANY")},
        {QStringLiteral("보험사담당자"), QStringLiteral("INSUUSER")}, {QStringLiteral("보험사연락처"), QStringLiteral("INSUTEL")}};
    QStringList fields;
    for (const auto &[title, field] : columns) {
        // Only the total premium becomes a numeric cell with its own format; every other column is
        // exported as text.
        const bool number = field == QLatin1String("TOTALCOIN");
        s.columns.append({title, number, number ? QStringLiteral("#,##0") : QString()});
        fields << field;
    }
    s.rowCount = rows.size();
    // fields is copied into the lambda while rows is only referenced, so the exporter must use
    // cell before this method returns.
    s.cell = [&rows, fields](int r, int c) {
        const QVariant v = rows.value(r, fields[c]);
        return fields[c] == QLatin1String("TOTALCOIN") ? QVariant::fromValue(valueMoney(v)) : QVariant(valueText(v));
    };
    SheetExporter exporter(m_ctx.prompt, this);
    if (m_ctx.openFile) exporter.openFile = m_ctx.openFile;
    // An empty string comes back from each early return above.
    return exporter.run({QStringLiteral("보험가입현황"), {s}}, QStringLiteral("보험가입현황"));
}

void TFmBoHeomSt::keyPressEvent(QKeyEvent *event)
{
    // screenKey gets the key first; only keys it does not take reach the base class.
    if (!screenKey(this, event)) QWidget::keyPressEvent(event);
}

TFmBoNapbuDate::TFmBoNapbuDate(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmBoNapbuDate"));
    setWindowTitle(QStringLiteral("보험 납부일자 조회"));
    const QString today = dateToText(QDate::currentDate());
    const PeriodScreen screen = makePeriodScreen(this, {QStringLiteral("보험납부일자 조회")}, QStringLiteral("GridNapbu"), today, today,
                                                 [this] { search(); }, [this] { print(); });
    cBoxFilter = screen.bar.kind;
    EdDay1 = screen.bar.from;
    EdDay2 = screen.bar.to;
    m_model = screen.model;
    GridNapbu = screen.grid;
    m_follow = std::make_unique<PeriodFollower>(this, m_model, GridNapbu, QStringList{QStringLiteral("BOHEOM"), QStringLiteral("NABBUKEUM")},
                                                QStringList{QStringLiteral("ADDNO"), QStringLiteral("YOUNGSUDATE")});
    m_model->setColumns({{QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}},
                         {QStringLiteral("YOUNGSUDATE"), QStringLiteral("납부일자"), {}, kCentre},
                         {QStringLiteral("NABBUMONEY"), QStringLiteral("납부금액"), [](const QVariant &v) { return formatValue(v, QStringLiteral("#,0")); },
                          kRight},
                         {QStringLiteral("IMSINAPBUCNT"), QStringLiteral("납부횟수"), {}, kCentre},
                         {QStringLiteral("GIGANDATE2"), QStringLiteral("보험만기일"), {}, kCentre},
                         {QStringLiteral("INSUCOMPANY"), QStringLiteral("보험회사"), {}},
                         {QStringLiteral("INSUTEL"), QStringLiteral("보험사연락처"), {}}});
    resize(960, 540);
}

void TFmBoNapbuDate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Opening the window starts on today; coming back to it keeps the period.
    if (event->spontaneous() || m_shown) return;
    // m_shown makes the reset happen once; spontaneous shows, such as restoring a minimised
    // window, never reset the period.
    m_shown = true;
    const QString today = dateToText(QDate::currentDate());
    setPeriod(today, today);
    cBoxFilter->setCurrentIndex(0);
    EdDay1->setFocus();
}

void TFmBoNapbuDate::keyPressEvent(QKeyEvent *event)
{
    // F12 is dropped here instead of going on to QWidget.
    if (event->key() == Qt::Key_F12) return;
    QWidget::keyPressEvent(event);
}

void TFmBoNapbuDate::setPeriod(const QString &from, const QString &to)
{
    EdDay1->setDateText(from);
    EdDay2->setDateText(to);
}

bool TFmBoNapbuDate::search()
{
    if (m_ctx.dm.checkConnection() == TDM::Probe::Failed) {
        m_ctx.prompt.message(kProbeFailedPayments);
        return false;
    }
    // Both dates are trimmed and must pass checkPeriod before any query is built.
    const QString from = EdDay1->dateText().trimmed(), to = EdDay2->dateText().trimmed();
    if (!checkPeriod(m_ctx.prompt, from, to)) return false;
    // Only payment rows count, and both ends of the period are included.
    const QString sql = QStringLiteral("Select A.AddNo,A.CarNo,YoungSuDate, NabBuMoney, GiganDate2, InSuCompany, InSuTel from BOHEOM A, NabBuKeum B "
                                       "where A.AddNo=B.AddNo and B.Gubun='납부' and YoungSuDate>=%1 and YoungSuDate<=%2 ")
                            .arg(QuotedText(from), QuotedText(to))
                        + m_ctx.login.ownRowsFilter() + QStringLiteral("order by CarNo, YoungSuDate");
    const auto read = [this, sql] {
        DbRows rows = m_ctx.dm.AdoConnR.query(sql);
        // Each payment's ordinal among all the payments of its contract, in
        // or out of the period: the position of the first payment on its date.
        std::map<qlonglong, QStringList> payments;
        // operator[] inserts an empty list for each contract, so the map holds every distinct
        // AddNo once, in ascending order.
        for (int r = 0; r < rows.size(); ++r) payments[rows.integer(r, QStringLiteral("ADDNO"))];
        QStringList numbers;
        for (const auto &[addNo, dates] : payments) numbers << QString::number(addNo);
        // Contract numbers go 500 per IN list. Example: 1,200 contracts need three queries of 500,
        // 500 and 200.
        for (qsizetype i = 0; i < numbers.size(); i += 500) {
            const DbRows all = m_ctx.dm.AdoConnR.query(
                QStringLiteral("Select AddNo, YoungSuDate from NabBuKeum Where Gubun='납부' and AddNo in (%1) Order By AddNo, YoungSuDate")
                    .arg(numbers.mid(i, 500).join(QLatin1Char(','))));
            // The ORDER BY appends each contract's payment dates in ascending order, outside the
            // period as well.
            for (int r = 0; r < all.size(); ++r) payments[all.integer(r, QStringLiteral("ADDNO"))] << all.text(r, QStringLiteral("YOUNGSUDATE"));
        }
        rows.appendColumn(QStringLiteral("IMSINAPBUCNT"));
        const int count = rows.columnIndex(QStringLiteral("IMSINAPBUCNT"));
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList &dates = payments[rows.integer(r, QStringLiteral("ADDNO"))];
            // indexOf finds the first equal date, so two payments on one date share an ordinal.
            // Example: dates d1, d2, d2, d3 give both d2 rows the number 2.
            rows.setValue(r, count, QString::number(dates.indexOf(rows.text(r, QStringLiteral("YOUNGSUDATE"))) + 1));
        }
        return rows;
    };
    // m_searched is set only after a shown search, so print can tell when nothing was searched
    // yet.
    if (!m_follow->show(m_ctx.prompt, read)) return false;
    m_searched = true;
    return true;
}

void TFmBoNapbuDate::print()
{
    // Printing uses the rows already in the model; nothing is read again.
    PrintRequest request = searchedListRequest(m_searched, m_model->rowCount(), GridNapbu);
    const QString dateLine = reportDateLine(dateToText(QDate::currentDate()));
    request.build = [this, dateLine] {
        ReportDocument doc = buildGridReport(TFmPrBoNapbuDate(dateLine), m_model->rows());
        doc.title = QStringLiteral("보험 납부일자 출력");
        return doc;
    };
    runReport(m_ctx.dm, m_ctx.prompt, m_ctx.reports, request);
}

} // namespace dovra
