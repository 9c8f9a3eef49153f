/*
 * Lists the vehicles whose inspection end, insurance end or instalment date falls in a period, and
 * prints that list. The kind combobox index is used directly as ExpiryKind, so its three items are
 * given in the enum's order. search checks the connection and the period, builds the SQL through
 * expirySql and hands the query to PeriodFollower; a successful search enables printing, and print
 * builds a grid report whose columns follow the kind.
 */
#include "TFmExpirCheck.h"
#include "ExpiryQueries.h"

#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/ReportOutput.h"
#include "services/LoginState.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/Inputs.h"
#include "ui/PeriodBar.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "ui/Widgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace dovra {

namespace {
struct KindTexts {
    QString start, end, name, phone, printTitle;
};
// Any index other than insurance end or instalment gets the inspection texts.
KindTexts texts(int kind)
{
    switch (kind) {
    case TFmExpirCheck::InsuranceEnd:
        return {QStringLiteral("보험시작일"), QStringLiteral("보험만기일"), QStringLiteral("보험회사"), QStringLiteral("전화번호"),
                QStringLiteral("보험 만기 차량 목록")};
    case TFmExpirCheck::Instalment:
        return {QStringLiteral("보험분납일"), QStringLiteral("보험만기일"), QStringLiteral("보험회사"), QStringLiteral("전화번호"),
                QStringLiteral("보험 분납 차량 목록")};
    default:
        return {QStringLiteral("검사시작일"), QStringLiteral("검사만기일"), QStringLiteral("검사장소"), QStringLiteral("전화번호"),
                QStringLiteral("검사 만기 차량 목록")};
    }
}
} // namespace

int TFmExpirCheck::kindOf(const QString &expiryMode)
{
    return int(expiryKindOf(expiryMode));
}

QString TFmExpirCheck::listSql(int kind, const QString &from, const QString &to, const QString &owner)
{
    return expirySql(ExpiryKind(kind), from, to, owner);
}

GridReportForm TFmExpirCheck::TFmPrExpirCheck(int kind)
{
    const KindTexts t = texts(kind);
    GridReportForm f;
    f.title = t.printTitle;
    f.orientation = QPageLayout::Portrait;
    // Portrait pages of 38 rows; the numbers in the column list are relative widths.
    f.rowsPerPage = 38;
    const Qt::Alignment centre = Qt::AlignCenter;
    f.columns = {{QStringLiteral("차량번호"), QStringLiteral("CARNO"), 1.3},
                 {t.start, QStringLiteral("STARTDAY"), 1, centre},
                 {t.end, QStringLiteral("ENDDAY"), 1, centre},
                 {t.name, QStringLiteral("NAME"), 1.4},
                 {QStringLiteral("전화번호"), QStringLiteral("TEL"), 1.2}};
    // Inspection rows carry JangSo as TEL, so the printed list shows a blank remarks column
    // instead.
    if (kind == Inspection) {
        // The inspection list has no phone: a remarks column left empty.
        f.columns[4].title = QStringLiteral(" 비   고");
        f.columns[4].text = [](const RowSource &, int) { return QString(); };
    }
    return f;
}

TFmExpirCheck::TFmExpirCheck(ScreenContext context, QWidget *parent)
    : QWidget(parent)
    , m_ctx(std::move(context))
{
    setObjectName(QStringLiteral("TFmExpirCheck"));
    setWindowTitle(QStringLiteral("검사 및 보험 만기 현황"));
    const auto period = monthPeriod(QDate::currentDate());
    const PeriodScreen screen =
        makePeriodScreen(this, {QStringLiteral("검사만기일"), QStringLiteral("보험만기일"), QStringLiteral("보험분납일")}, QStringLiteral("DgSafe"),
                         period.first, period.second, [this] { search(); }, [this] { print(); });
    cBoxFilter = screen.bar.kind;
    EdDay1 = screen.bar.from;
    EdDay2 = screen.bar.to;
    m_print = screen.bar.print;
    // Printing stays off until a search succeeds.
    m_print->setEnabled(false);
    m_model = screen.model;
    DgSafe = screen.grid;
    m_follow = std::make_unique<PeriodFollower>(this, m_model, DgSafe,
                                                QStringList{QStringLiteral("CAR"), QStringLiteral("CARCHECK"), QStringLiteral("BOHEOM")},
                                                QStringList{QStringLiteral("CARNO"), QStringLiteral("ENDDAY")});
    // Changing the kind clears the searched mark, so print treats the shown rows as not searched
    // for this kind.
    connect(cBoxFilter, &QComboBox::currentIndexChanged, this, [this] {
        // A search belongs to its kind.
        m_searched = false;
        setTitles();
    });
    resize(900, 560);
    // The start kind follows dm.ExpiryMode; setTitles is also called directly because
    // setCurrentIndex emits nothing when the index is already 0.
    cBoxFilter->setCurrentIndex(kindOf(m_ctx.dm.ExpiryMode));
    setTitles();
    EdDay1->setFocus();
}

void TFmExpirCheck::setTitles()
{
    const KindTexts t = texts(kind());
    m_model->setColumns({{QStringLiteral("CARNO"), QStringLiteral("차량번호"), {}},
                         {QStringLiteral("STARTDAY"), t.start, {}, Qt::AlignCenter},
                         {QStringLiteral("ENDDAY"), t.end, {}, Qt::AlignCenter},
                         {QStringLiteral("NAME"), t.name, {}},
                         {QStringLiteral("TEL"), t.phone, {}}});
    // Hidden for inspection, where TEL only repeats the place.
    DgSafe->setColumnHidden(4, kind() == Inspection);
}

int TFmExpirCheck::kind() const
{
    return cBoxFilter->currentIndex();
}

void TFmExpirCheck::setKind(int k)
{
    cBoxFilter->setCurrentIndex(k);
}

void TFmExpirCheck::reopened()
{
    const int asked = kindOf(m_ctx.dm.ExpiryMode);
    // Switching kind clears the rows and, through the combobox handler, the searched mark; the
    // same kind keeps the last result.
    if (asked != kind()) {
        setKind(asked);
        m_model->setRows(DbRows());
    }
}

void TFmExpirCheck::setPeriod(const QString &from, const QString &to)
{
    EdDay1->setDateText(from);
    EdDay2->setDateText(to);
}

bool TFmExpirCheck::search()
{
    if (m_ctx.dm.checkConnection() == TDM::Probe::Failed) {
        m_ctx.prompt.message(QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 시도하세요."));
        return false;
    }
    const QString from = EdDay1->dateText().trimmed(), to = EdDay2->dateText().trimmed();
    // Both dates are trimmed before checking, so stray spaces do not fail the period.
    if (!checkPeriod(m_ctx.prompt, from, to)) return false;
    setTitles();
    const QString sql = listSql(kind(), from, to, m_ctx.login.ownRowsFilter());
    // The searched mark and print button change only when the follower showed the rows.
    if (!m_follow->show(m_ctx.prompt, [this, sql] { return m_ctx.dm.AdoConnR.query(sql); })) return false;
    m_searched = true;
    m_print->setEnabled(true);
    return true;
}

void TFmExpirCheck::print()
{
    PrintRequest request = searchedListRequest(m_searched, m_model->rowCount(), DgSafe);
    const int k = kind();
    // The kind is taken at the press, so the form matches the kind that was asked for.
    request.build = [this, k] {
        ReportDocument doc = buildGridReport(TFmPrExpirCheck(k), m_model->rows());
        // One title for every kind replaces the form's per-kind title on the document.
        doc.title = QStringLiteral("검사 및 보험 만료 목록");
        return doc;
    };
    runReport(m_ctx.dm, m_ctx.prompt, m_ctx.reports, request);
}

void TFmExpirCheck::keyPressEvent(QKeyEvent *event)
{
    // Keys the shared screen handling does not take go to the base widget.
    if (!screenKey(this, event)) QWidget::keyPressEvent(event);
}

} // namespace dovra
