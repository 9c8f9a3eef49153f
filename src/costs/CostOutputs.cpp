/*
 * Builds the print and spreadsheet layouts of the running-cost lists: repairs, fuel and other
 * expenses come as BandReportForm columns through costForm, each in a plain and a "_Tot" section
 * variant, and costSheet builds the matching SheetSection reusing the print's number formats. The
 * per-vehicle cost table and the utilisation table are described once as VehicleCostColumn lists,
 * and describedPrint and describedSheet turn one description into both a print form and a sheet.
 * utilisationTable builds the utilisation rows themselves, sorted, with a fleet row at the end.
 */
#include "CostOutputs.h"

#include "data/ByteText.h"
#include "data/DbRows.h"
#include "data/NumberFormat.h"

namespace dovra {

namespace {

// Title, period, vehicle and grouping as the statistics screen sets them.
BandReportForm costForm(const CostPrintScope &scope, const QString &title, bool section)
{
    BandReportForm f;
    f.title = title;
    f.orientation = QPageLayout::Landscape;
    f.headerLeft = {QStringLiteral("기간 : ") + scope.from + QStringLiteral(" ~ ") + scope.to, scope.vehicleLabel};
    f.groupField = scope.groupField;
    // The section flag sets titleOnce and empties summaryCompany; the plain form carries the
    // scope's company there.
    f.titleOnce = section;
    f.summary = true;
    f.summaryCompany = section ? QString() : scope.company;
    return f;
}

BandReportForm fuelForm(const CostPrintScope &scope, bool section)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    // Column entries read title, field, width, alignment, format and a last flag marking the
    // column as summed; apart from costForm's settings, section only changes the wording.
    BandReportForm f = costForm(scope, section ? QStringLiteral("차량 연료 사용 현황") : QStringLiteral("차량 유류 사용 현황"), section);
    f.columns = {
        {QStringLiteral("일  자"), QStringLiteral("WORKDAY"), 1.0, center},
        {QStringLiteral("차 량 번 호"), QStringLiteral("CARNO"), 1.3},
        {QStringLiteral("차    명"), QStringLiteral("CARNAME"), 1.2},
        {section ? QStringLiteral("연 료 명") : QStringLiteral("유 류 명"), QStringLiteral("CAROIL"), 0.9},
        {section ? QStringLiteral("연료 단가") : QStringLiteral("유류 단가"), QStringLiteral("OILDANGA"), 0.9, right, QStringLiteral("#,0.#")},
        {QStringLiteral("주유 금액"), QStringLiteral("OILMONEY"), 1.1, right, QStringLiteral("#,0"), true},
        {QStringLiteral("주유량(ℓ)"), QStringLiteral("OILLITER"), 0.9, right, QStringLiteral("#,0.#"), true},
        {QStringLiteral("주유소 명"), QStringLiteral("OILCOMPANY"), 1.3},
        {QStringLiteral("마일리지"), QStringLiteral("CARMILE"), 0.9, right, QStringLiteral("#,0")},
        {QStringLiteral("비     고"), QStringLiteral("<none>"), 0.9},
    };
    return f;
}

BandReportForm repairForm(const CostPrintScope &scope, bool section)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    BandReportForm f = costForm(scope, QStringLiteral("차량 정비 현황"), section);
    // Widths in tenths of the landscape page's 273 mm: the contents take a
    // line of 52 bytes and the remark one of 18 at the printed font, whole.
    ReportColumn contents{QStringLiteral("수리 내용"), QStringLiteral("FIX"), 8.4};
    // Contents and remarks are split into print lines by printLines at 52 and 18 bytes.
    contents.lines = [](const QString &t) { return printLines(t, 52); };
    ReportColumn remarks{QStringLiteral("비      고"), QStringLiteral("BIGO"), 4.0};
    remarks.lines = [](const QString &t) { return printLines(t, 18); };
    f.columns = {
        {QStringLiteral("차 량 번 호"), QStringLiteral("CARNO"), 2.6},
        {section ? QStringLiteral("차         명") : QStringLiteral("차         종"), QStringLiteral("CARNAME"), 2.3},
        {QStringLiteral("입고일"), QStringLiteral("IBGODAY"), 2.0, center},
        {QStringLiteral("출고일"), QStringLiteral("CHULGODAY"), 2.0, center},
        {QStringLiteral("마일리지"), QStringLiteral("MILE"), 1.7, right, QStringLiteral("#,0")},
        contents,
        {QStringLiteral("수리 업체"), QStringLiteral("FIXCOMPANY"), 2.2},
        {QStringLiteral("수 리 비"), QStringLiteral("FIXMONEY"), 2.1, right, QStringLiteral("#,0"), true},
        remarks,
    };
    return f;
}

BandReportForm expenseForm(const CostPrintScope &scope, bool section)
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    BandReportForm f = costForm(scope, section ? QStringLiteral("기타 경비 사용 현황") : QStringLiteral("차량 기타경비 현황"), section);
    f.columns = {
        {QStringLiteral("일  자"), QStringLiteral("WORKDAY"), 1.0, Qt::AlignCenter},
        {QStringLiteral("차 량 번 호"), QStringLiteral("CARNO"), 1.3},
        {QStringLiteral("차    명"), QStringLiteral("CARNAME"), 1.2},
        {QStringLiteral("경비 항목"), QStringLiteral("FEELIST"), 1.2},
        {QStringLiteral("경비 금액"), QStringLiteral("FEE"), 1.1, right, QStringLiteral("#,0"), true},
        {section ? QStringLiteral("세부사항") : QStringLiteral("세 부 사 항"), QStringLiteral("FEECONTENT"), 2.0},
        {QStringLiteral("비  고"), QStringLiteral("FEEMEMO"), 2.0},
    };
    return f;
}

} // namespace

BandReportForm TFmPrCarFix(const CostPrintScope &scope)
{
    // The plain forms pass section false, the _Tot forms true.
    return repairForm(scope, false);
}

BandReportForm TFmPrCarFix_Tot(const CostPrintScope &scope)
{
    return repairForm(scope, true);
}

BandReportForm TFmPrCarFee(const CostPrintScope &scope)
{
    return expenseForm(scope, false);
}

BandReportForm TFmPrCarFee_Tot(const CostPrintScope &scope)
{
    return expenseForm(scope, true);
}

BandReportForm TFmPrCarOil(const CostPrintScope &scope)
{
    return fuelForm(scope, false);
}

BandReportForm TFmPrCarOil_Tot(const CostPrintScope &scope)
{
    return fuelForm(scope, true);
}

QString costSheetTitle(CostKind k)
{
    // Any kind other than Repairs and Fuel gets the expense title.
    return k == CostKind::Repairs ? QStringLiteral("차량 정비 현황") : k == CostKind::Fuel ? QStringLiteral("차량 연료 사용 현황") : QStringLiteral("기타 경비 사용 현황");
}

SheetSection costSheet(CostKind kind, const DbRows &list, const QString &groupField)
{
    // The sheet's titles are its own; a number column's format is the print's
    // (one description: the sheet shows what the print shows).
    struct Col { const char *title, *field; };
    static const Col repairs[] = {{"차량번호", "CARNO"},      {"차명", "CARNAME"},     {"입고일", "IBGODAY"},
                                  {"출고일", "CHULGODAY"},   {"마일리지", "MILE"},      {"수리 내용", "FIX"},
                                  {"수리 업체", "FIXCOMPANY"}, {"수리비", "FIXMONEY"}, {"비  고", "BIGO"}};
    static const Col fuel[] = {{"일  자", "WORKDAY"},   {"차량번호", "CARNO"},      {"차명", "CARNAME"},
                               {"연료명", "CAROIL"},    {"연료 단가", "OILDANGA"}, {"주유금액", "OILMONEY"},
                               {"주유량(ℓ)", "OILLITER"}, {"주유소명", "OILCOMPANY"}, {"마일리지", "CARMILE"}};
    static const Col expenses[] = {{"사용일자", "WORKDAY"}, {"차량번호", "CARNO"},   {"차명", "CARNAME"},
                                   {"경비항목", "FEELIST"}, {"경비금액", "FEE"},     {"세부사항", "FEECONTENT"},
                                   {"비  고", "FEEMEMO"}};
    const Col *cols = kind == CostKind::Repairs ? repairs : kind == CostKind::Fuel ? fuel : expenses;
    // The repair and fuel tables hold nine columns and the expense table seven; n must match the
    // array chosen above.
    const int n = kind == CostKind::Expenses ? 7 : 9;
    // The print form is built with an empty scope only to read its formats, so sheet and print
    // format a field alike; the scope and section wording don't touch the formats.
    const BandReportForm printed = kind == CostKind::Repairs ? repairForm(CostPrintScope(), true)
                                   : kind == CostKind::Fuel  ? fuelForm(CostPrintScope(), true)
                                                             : expenseForm(CostPrintScope(), true);
    QHash<QString, QString> printedFormat;
    for (const ReportColumn &c : printed.columns)
        if (!c.format.isEmpty()) printedFormat.insert(c.field, c.format);
    SheetSection s;
    s.title = costSheetTitle(kind);
    s.titleColumn = 3;
    QStringList fields;
    for (int c = 0; c < n; ++c) {
        const QString field = QLatin1String(cols[c].field);
        const QString format = printedFormat.value(field);
        s.columns.append({QString::fromUtf8(cols[c].title), !format.isEmpty(), format});
        fields << field;
    }
    // Sum columns are indexes into the tables above: 7 is FIXMONEY, 5 and 6 are OILMONEY and
    // OILLITER, 4 is FEE, the same fields the print sums.
    s.sumColumns = kind == CostKind::Repairs ? QList<int>{7} : kind == CostKind::Fuel ? QList<int>{5, 6} : QList<int>{4};
    s.subtotalLabel = QStringLiteral("   소     계 ");
    s.totalLabel = QStringLiteral("     계   ");
    // The rows are copied once into shared storage, so the cell and groupKey callbacks, which may
    // run after this returns, share one copy.
    auto rows = std::make_shared<DbRows>(list);
    s.rowCount = rows->size();
    s.cell = [rows, fields](int r, int c) -> QVariant {
        const QVariant v = rows->value(r, fields[c]);
        // Repair contents are flattened to one line: "a\r\nb" becomes "a  b", and outer spaces are
        // trimmed.
        if (fields[c] == QLatin1String("FIX")) return valueText(v).replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
        return v;
    };
    // Rows group by the text of groupField in each row.
    s.groupKey = [rows, groupField](int r) { return rows->text(r, groupField); };
    return s;
}

namespace {

// A per-vehicle table printed from its description: each column's print
// title, width and format (an amount that could not be computed prints empty);
// the columns marked summed are summed in the total.
BandReportForm describedPrint(const QString &title, QPageLayout::Orientation orientation, const QList<VehicleCostColumn> &columns,
                              const QString &period, const QString &vehicleLabel)
{
    BandReportForm form;
    form.title = title;
    form.orientation = orientation;
    form.headerLeft = {QStringLiteral("기간 : ") + period, vehicleLabel};
    for (const VehicleCostColumn &c : columns) {
        // Columns with a format align right, ones without align left.
        ReportColumn col{c.printTitle, c.field, c.printWidth,
                         c.format.isEmpty() ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter, c.format, c.sum};
        if (!c.format.isEmpty())
            col.text = [field = c.field, format = c.format](const RowSource &rows, int row) {
                const QVariant v = rows.value(row, field);
                return v.isNull() ? QString() : formatValue(v, format);
            };
        form.columns.append(col);
    }
    return form;
}

// The same table as a sheet: text or number columns by the description, the
// summed columns in the total row when there is one.
SheetSection describedSheet(const QString &title, const QList<VehicleCostColumn> &columns, const DbRows &list, const QString &totalLabel)
{
    SheetSection s;
    s.title = title;
    s.titleColumn = 3;
    QStringList fields;
    for (int c = 0; c < columns.size(); ++c) {
        const VehicleCostColumn &col = columns.at(c);
        const bool number = !col.format.isEmpty();
        // Number columns keep their format except "#,0", which the sheet gets as "#,##0"; text
        // columns get none. E.g. DISTANCE maps to "#,##0" while ECONOMY keeps "#,0.#".
        s.columns.append({col.title, number, !number ? QString() : col.format == QLatin1String("#,0") ? QStringLiteral("#,##0") : col.format});
        fields << col.field;
        // The sheet sums exactly the columns whose description has sum set; for the vehicle table
        // these are LITERS, FUEL, REPAIR, OTHER, TOTAL, INCOME and MARGIN.
        if (col.sum) s.sumColumns.append(c);
    }
    s.totalLabel = totalLabel;
    auto rows = std::make_shared<DbRows>(list);
    s.rowCount = rows->size();
    s.cell = [rows, fields](int r, int c) { return rows->value(r, fields[c]); };
    return s;
}

} // namespace

const QList<VehicleCostColumn> &vehicleCostColumns()
{
    // Each entry gives the field, two titles, the format, the print width and the sum flag;
    // distance, economy and cost per km stay out of the total.
    static const QList<VehicleCostColumn> columns = {
        {QStringLiteral("CARNO"), QStringLiteral("차량번호"), QStringLiteral("차량번호"), QString(), 1.3, false},
        {QStringLiteral("CARNAME"), QStringLiteral("차명"), QStringLiteral("차명"), QString(), 1.2, false},
        {QStringLiteral("DISTANCE"), QStringLiteral("주행거리(km)"), QStringLiteral("주행거리"), QStringLiteral("#,0"), 1.0, false},
        {QStringLiteral("LITERS"), QStringLiteral("주유량(ℓ)"), QStringLiteral("주유량(ℓ)"), QStringLiteral("#,0.#"), 0.9, true},
        {QStringLiteral("ECONOMY"), QStringLiteral("연비(km/ℓ)"), QStringLiteral("연비(km/ℓ)"), QStringLiteral("#,0.#"), 0.8, false},
        {QStringLiteral("FUEL"), QStringLiteral("연료비"), QStringLiteral("연료비"), QStringLiteral("#,0"), 1.0, true},
        {QStringLiteral("REPAIR"), QStringLiteral("정비비"), QStringLiteral("정비비"), QStringLiteral("#,0"), 1.0, true},
        {QStringLiteral("OTHER"), QStringLiteral("기타경비"), QStringLiteral("기타경비"), QStringLiteral("#,0"), 1.0, true},
        {QStringLiteral("TOTAL"), QStringLiteral("비용 합계"), QStringLiteral("비용 합계"), QStringLiteral("#,0"), 1.0, true},
        {QStringLiteral("COSTPERKM"), QStringLiteral("km당 비용"), QStringLiteral("km당 비용"), QStringLiteral("#,0"), 1.0, false},
        {QStringLiteral("INCOME"), QStringLiteral("임대 수입"), QStringLiteral("임대 수입"), QStringLiteral("#,0"), 1.0, true},
        {QStringLiteral("MARGIN"), QStringLiteral("손익"), QStringLiteral("손익"), QStringLiteral("#,0"), 1.0, true},
    };
    return columns;
}

BandReportForm vehicleCostPrint(const QString &period, const QString &vehicleLabel, const QString &company)
{
    BandReportForm form = describedPrint(QStringLiteral("차량별 비용 및 손익 현황"), QPageLayout::Landscape, vehicleCostColumns(), period, vehicleLabel);
    // Only the vehicle cost print names the company in its summary; describedPrint sets none.
    form.summaryCompany = company;
    return form;
}

SheetSection vehicleCostSheet(const DbRows &list)
{
    return describedSheet(QStringLiteral("차량별 비용 및 손익 현황"), vehicleCostColumns(), list, QStringLiteral("     계   "));
}

const QList<VehicleCostColumn> &utilisationColumns()
{
    // No column here is summed; the totals come as the fleet row that utilisationTable appends.
    static const QList<VehicleCostColumn> columns = {
        {QStringLiteral("CARNO"), QStringLiteral("차량번호"), QStringLiteral("차량번호"), QString(), 1.3, false},
        {QStringLiteral("CARNAME"), QStringLiteral("차명"), QStringLiteral("차명"), QString(), 1.3, false},
        {QStringLiteral("RENTED"), QStringLiteral("임대일수"), QStringLiteral("임대일수"), QStringLiteral("#,0"), 0.8, false},
        {QStringLiteral("DAYS"), QStringLiteral("기간 일수"), QStringLiteral("기간 일수"), QStringLiteral("#,0"), 0.8, false},
        {QStringLiteral("RATE"), QStringLiteral("가동률(%)"), QStringLiteral("가동률(%)"), QStringLiteral("#,0.0"), 0.8, false},
        {QStringLiteral("INCOME"), QStringLiteral("임대 수입"), QStringLiteral("임대 수입"), QStringLiteral("#,0"), 1.1, false},
        {QStringLiteral("PERDAY"), QStringLiteral("일평균 수입"), QStringLiteral("일평균 수입"), QStringLiteral("#,0"), 1.0, false},
    };
    return columns;
}

DbRows utilisationTable(const QList<UtilisationRow> &rows, const QHash<QString, QString> &names)
{
    QList<UtilisationRow> sorted = rows;
    // Highest rate first; stable_sort keeps vehicles with equal rates in their input order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const UtilisationRow &a, const UtilisationRow &b) { return a.rate > b.rate; });
    DbRows table;
    for (const VehicleCostColumn &c : utilisationColumns()) table.columns << c.field;
    // The rate with one decimal, as shown and printed.
    const auto rate = [](double r) { return QVariant::fromValue(roundedTo(Money::fromDouble(r), 1)); };
    for (const UtilisationRow &r : sorted)
        table.appendRow({r.carNo, names.value(r.carNo), r.rentedDays, r.periodDays, rate(r.rate), QVariant::fromValue(r.income),
                         QVariant::fromValue(r.incomePerDay)});
    // An empty list gets no fleet row.
    if (!rows.isEmpty()) {
        const UtilisationRow fleet = fleetUtilisation(rows);
        // The fleet row's period is the vehicle-days available, widened to qint64: three vehicles
        // over a 30-day period give 90. Its rented days, rate and incomes come from
        // fleetUtilisation.
        table.appendRow({QStringLiteral("전체"), QStringLiteral("%1대").arg(rows.size()), fleet.rentedDays, fleet.periodDays * qint64(rows.size()),
                         rate(fleet.rate), QVariant::fromValue(fleet.income), QVariant::fromValue(fleet.incomePerDay)});
    }
    return table;
}

BandReportForm utilisationPrint(const QString &period, const QString &vehicleLabel)
{
    BandReportForm form = describedPrint(QStringLiteral("차량별 가동률"), QPageLayout::Portrait, utilisationColumns(), period, vehicleLabel);
    form.summary = false; // the fleet's line is the list's last row
    return form;
}

SheetSection utilisationSheet(const DbRows &list)
{
    // The total label is empty and no utilisation column is summed; the fleet row already closes
    // the list.
    return describedSheet(QStringLiteral("차량별 가동률"), utilisationColumns(), list, QString());
}

} // namespace dovra
