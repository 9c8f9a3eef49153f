#pragma once

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>

namespace dovra {

// A report as pages of positioned items, measured in millimetres from the
// paper's top-left corner. Builders make it, a painter draws it on any device.
struct ReportItem {
    enum class Kind { Text, Line, Box, Picture };
    enum class Role { Title, Header, Caption, Detail, Subtotal, Total, PageNumber, Company, Other };

    Kind kind = Kind::Text;
    Role role = Role::Other;
    QRectF rect;      // for a line: from topLeft to bottomRight
    QString text;
    qreal fontPt = 9;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    qreal penMm = 0.2;
    QImage picture;
    int dataRow = -1; // the source row of a detail text, -1 for an empty ruled row
    int column = -1;
};

// The items builders place: a text, a ruled box, a picture stretched into its rect.
ReportItem reportText(ReportItem::Role role, const QRectF &rect, const QString &text, qreal pt = 9, bool bold = false,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
ReportItem reportBox(ReportItem::Role role, const QRectF &rect, qreal penMm = 0.2);
ReportItem reportPicture(ReportItem::Role role, const QRectF &rect, const QImage &picture);

struct ReportPage {
    QList<ReportItem> items;
    QList<ReportItem> itemsWithRole(ReportItem::Role role) const;
    // Distinct printed detail lines on the page, and how many of them carry data.
    int detailLines() const;
    int dataLines() const;
};

struct ReportDocument {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QList<ReportPage> pages;
    // A long report is not kept page by page: makePage makes page i when it
    // is painted (pages then stays empty and madePages says how many).
    int madePages = 0;
    std::function<ReportPage(int)> makePage;

    int pageCount() const { return makePage ? madePages : int(pages.size()); }
    // Page i as it prints, its footer included.
    ReportPage page(int i) const;

    QSizeF paperMm() const;
    // Page number (left) and company name (right) at the foot of every page.
    void addPageFooters(const QString &companyName);
    // Joins section reports into one document (the first one's orientation wins).
    static ReportDocument join(const QList<ReportDocument> &sections);

private:
    void appendFooter(ReportPage &page, int i) const;
    bool m_footers = false;
    QString m_company;
};

// The opener's rows, read in place: a report never copies the list.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int count() const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;
};

// One printed column: where its text comes from and how it is shown.
struct ReportColumn {
    QString title;
    QString field;
    qreal width = 1;          // relative to the other columns
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QString format;           // number format ("#,0"), empty for text as stored
    bool sum = false;         // summed in group footers and the summary (kind A)
    bool runningNumber = false; // "순번": counts printed data rows from 1
    std::function<QString(const RowSource &, int row)> text; // custom text, overrides field
    // Splits a cell's text into the lines it prints on (kind A): the row is
    // as tall as its longest cell. Empty: one line.
    std::function<QStringList(const QString &)> lines;
};

} // namespace dovra
