/*
 * Supplies the constructors for text, box and picture items, queries that count a page's detail
 * items, and ReportDocument's paper size, footers, page access and joining. A document either
 * stores its pages or makes each one through makePage; page() hides that difference. Footers are
 * added to stored pages at once, or remembered in m_footers and added to each made page as page()
 * returns it.
 */
#include "ReportModel.h"

#include <QSet>

namespace dovra {

ReportItem reportText(ReportItem::Role role, const QRectF &rect, const QString &text, qreal pt, bool bold, Qt::Alignment align)
{
    ReportItem i;
    i.kind = ReportItem::Kind::Text;
    i.role = role;
    i.rect = rect;
    i.text = text;
    i.fontPt = pt;
    i.bold = bold;
    i.align = align;
    return i;
}

ReportItem reportBox(ReportItem::Role role, const QRectF &rect, qreal penMm)
{
    ReportItem i;
    i.kind = ReportItem::Kind::Box;
    i.role = role;
    i.rect = rect;
    i.penMm = penMm;
    return i;
}

ReportItem reportPicture(ReportItem::Role role, const QRectF &rect, const QImage &picture)
{
    ReportItem i;
    i.kind = ReportItem::Kind::Picture;
    i.role = role;
    i.rect = rect;
    i.picture = picture;
    return i;
}

// Only text items are returned; boxes and lines with the same role are skipped.
QList<ReportItem> ReportPage::itemsWithRole(ReportItem::Role role) const
{
    QList<ReportItem> out;
    for (const ReportItem &i : items) if (i.role == role && i.kind == ReportItem::Kind::Text) out.append(i);
    return out;
}

// This counts distinct tops of detail text, so each line of a multi-line row counts, and so does
// each empty grid slot. A grid page of 20 slots holding 7 rows gives 20 here and 7 from dataLines.
int ReportPage::detailLines() const
{
    QSet<qreal> tops;
    for (const ReportItem &i : items)
        if (i.role == ReportItem::Role::Detail && i.kind == ReportItem::Kind::Text) tops.insert(i.rect.top());
    return int(tops.size());
}

int ReportPage::dataLines() const
{
    QSet<int> rows;
    for (const ReportItem &i : items)
        if (i.role == ReportItem::Role::Detail && i.kind == ReportItem::Kind::Text && i.dataRow >= 0) rows.insert(i.dataRow);
    return int(rows.size());
}

QSizeF ReportDocument::paperMm() const
{
    // A4 in millimetres, swapped for landscape.
    return orientation == QPageLayout::Portrait ? QSizeF(210, 297) : QSizeF(297, 210);
}

void ReportDocument::appendFooter(ReportPage &page, int i) const
{
    const QSizeF paper = paperMm();
    const qreal margin = 12;
    // The band is 6 mm high just above the bottom margin. For page index 2 the number reads "- 3
    // -" on the left, and the company name is right-aligned in the same band.
    const QRectF band(margin, paper.height() - margin - 6, paper.width() - 2 * margin, 6);
    ReportItem number;
    number.role = ReportItem::Role::PageNumber;
    number.rect = band;
    number.text = QStringLiteral("- %1 -").arg(i + 1);
    number.fontPt = 8;
    number.align = Qt::AlignLeft | Qt::AlignVCenter;
    ReportItem company = number;
    company.role = ReportItem::Role::Company;
    company.text = m_company;
    company.align = Qt::AlignRight | Qt::AlignVCenter;
    page.items.append(number);
    page.items.append(company);
}

void ReportDocument::addPageFooters(const QString &companyName)
{
    m_company = companyName;
    // Made pages do not exist yet, so the flag makes page() add the footer later. Stored pages
    // appended after this call get no footer.
    if (makePage) {
        m_footers = true; // added to each page as it is made
        return;
    }
    for (int i = 0; i < pages.size(); ++i) appendFooter(pages[i], i);
}

ReportPage ReportDocument::page(int i) const
{
    // An index out of range gives an empty page from QList::value.
    if (!makePage) return pages.value(i);
    ReportPage made = makePage(i);
    if (m_footers) appendFooter(made, i);
    return made;
}

// Each section's pages are copied through page(), so made pages are built and their footers kept.
// The result has no makePage and takes its title and orientation from the first section.
ReportDocument ReportDocument::join(const QList<ReportDocument> &sections)
{
    ReportDocument out;
    if (sections.isEmpty()) return out;
    out.title = sections.first().title;
    out.orientation = sections.first().orientation;
    for (const ReportDocument &s : sections)
        for (int i = 0; i < s.pageCount(); ++i) out.pages.append(s.page(i));
    return out;
}

} // namespace dovra
