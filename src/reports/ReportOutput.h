#pragma once

#include "ReportModel.h"
#include "data/DbRows.h"

#include <QString>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace dovra {

class DataGrid;
class Prompt;
class TDM;

// Draws a page of the model on a painter whose unit is pxPerMm device pixels.
void paintReportPage(QPainter &painter, const ReportPage &page, qreal pxPerMm);
// Draws the whole document on a printer (real printer or PDF file).
void paintReport(const ReportDocument &doc, QPrinter &printer);
// Writes the document as a PDF file; false when the file cannot be written.
bool saveReportPdf(const ReportDocument &doc, const QString &path);

// Where a finished report goes: the preview window or the default printer.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual void preview(const ReportDocument &doc) = 0;
    virtual void print(const ReportDocument &doc) = 0;
};

// The real thing: a modal preview (zoom, pages, printer choice, save as PDF)
// and direct printing on the default printer.
class QtReportOutput : public ReportOutput {
public:
    QtReportOutput(Prompt &prompt, QWidget *parent = nullptr) : m_prompt(prompt), m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void preview(const ReportDocument &doc) override;
    void print(const ReportDocument &doc) override;

private:
    Prompt &m_prompt;
    QWidget *m_parent;
};

// The rows of a query as a report source: a copy that shares the rows'
// storage (nothing is copied), so that it may outlive the list it came from.
class DbRowsSource : public RowSource {
public:
    explicit DbRowsSource(DbRows rows) : m_rows(std::move(rows)) {}
    int count() const override;
    QVariant value(int row, const QString &field) const override;

private:
    DbRows m_rows;
};

// The company name for report footers: CARUSER.SangHo through the data
// module's company query, opened and closed again. Empty when there is none.
QString reportCompanyName(TDM &dm);

// What a list screen hands over when it prints.
struct PrintRequest {
    bool listOpen = true;
    int rowCount = 0;
    QString notOpenMessage = QStringLiteral("자료를 먼저 검색하세요.");
    QString emptyMessage = QStringLiteral("등록된 자료가 없습니다.");
    QString reconnectMessage = QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 불러오세요.");
    DataGrid *grid = nullptr;                 // remembered row, frozen while printing
    std::function<ReportDocument()> build;    // the report without its page footers
    bool preview = true;                      // false: straight to the printer
};

// The request of a list filled by "검색하기": printing before a search asks
// for one, an empty result has nothing to print.
PrintRequest searchedListRequest(bool searched, int rowCount, DataGrid *grid);

// The opener protocol of every list screen: connection check, the refusal
// messages, remember the row and freeze the list, build and show or print
// the report, and restore row and list afterwards (also after an error).
// Returns true when the report was shown or printed.
bool runReport(TDM &dm, Prompt &prompt, ReportOutput &output, const PrintRequest &request);

} // namespace dovra
