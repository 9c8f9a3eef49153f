/*
 * Builds the photo print documents, with one, three or six photos to a portrait page under a title
 * naming the client. Each photo's file is decoded at no more than 1800 pixels on its longer side.
 * The three named entry points only fix the count and pass through to photoReport, which slices
 * the list into pages and lays out each cell.
 */
#include "PhotoPrints.h"

#include <QImageReader>

namespace dovra {

namespace {
// A picture for the page, read at no more than print size.
QImage printImage(const QString &file)
{
    QImageReader reader(file);
    // Applies the file's orientation tag, so photos print the way up they were taken.
    reader.setAutoTransform(true);
    // The size is read before decoding, so a large photo is scaled while it is decoded rather than
    // loaded whole; 4000×3000 becomes 1800×1350. An invalid size is read at its natural size.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 1800 || size.height() > 1800)) reader.setScaledSize(size.scaled(1800, 1800, Qt::KeepAspectRatio));
    return reader.read();
}

// A photo of the print list: row is its place in the list.
ReportItem photo(const QRectF &rect, const QString &file, int row)
{
    ReportItem p = reportPicture(ReportItem::Role::Detail, rect, printImage(file));
    // dataRow ties the picture to its index in the whole photos list, not to its place on the
    // page.
    p.dataRow = row;
    return p;
}
} // namespace

ReportDocument photoReport(int perPage, const QString &client, const QList<PrintedPhoto> &photos)
{
    ReportDocument doc;
    doc.title = QStringLiteral("이미지 출력");
    doc.orientation = QPageLayout::Portrait;
    const qreal left = 15, width = 180, top = 30, bottom = 282;
    // Any count other than 1 or 3 gives six to a page.
    const int onAPage = perPage == 1 ? 1 : (perPage == 3 ? 3 : 6);
    // An empty list gives a document with no pages.
    for (int first = 0; first < photos.size(); first += onAPage) {
        ReportPage page;
        page.items << reportText(ReportItem::Role::Title, QRectF(left, 10, width, 12), QStringLiteral("사진(") + client + QLatin1Char(')'), 16,
                                 true, Qt::AlignCenter);
        for (int i = first; i < std::min<int>(photos.size(), first + onAPage); ++i) {
            const int k = i - first;
            const PrintedPhoto &p = photos[i];
            if (onAPage == 1) {
                // The single photo fills the whole band between top and bottom.
                page.items << photo(QRectF(left, top, width, bottom - top), p.file, i);
            } else if (onAPage == 3) {
                // The band of 252 between top and bottom splits into three rows of 84. The photo
                // takes the left 116 of each row and the description the remaining width to its
                // right.
                const qreal rowHeight = (bottom - top) / 3, y = top + k * rowHeight;
                page.items << reportBox(ReportItem::Role::Other, QRectF(left, y, width, rowHeight - 2));
                page.items << photo(QRectF(left + 2, y + 2, 116, rowHeight - 6), p.file, i);
                page.items << reportText(ReportItem::Role::Detail, QRectF(left + 122, y, width - 124, rowHeight - 2), p.description, 11, false,
                                         Qt::AlignCenter);
            } else {
                const qreal rowHeight = (bottom - top) / 3, half = width / 2;
                // k fills left, then right, row by row: k = 3 gives x = 105 and y = 114.
                const qreal x = left + (k % 2) * half, y = top + (k / 2) * rowHeight;
                page.items << reportBox(ReportItem::Role::Other, QRectF(x + 1, y, half - 2, rowHeight - 2));
                // The description goes in a strip 10 high at the foot of the cell, under the
                // photo.
                page.items << photo(QRectF(x + 3, y + 2, half - 6, rowHeight - 16), p.file, i);
                page.items << reportText(ReportItem::Role::Detail, QRectF(x + 3, y + rowHeight - 13, half - 6, 10), p.description, 10, false,
                                         Qt::AlignCenter);
            }
        }
        doc.pages << page;
    }
    return doc;
}

ReportDocument TFmPr1SawonSajin(const QString &client, const QList<PrintedPhoto> &photos)
{
    return photoReport(1, client, photos);
}

ReportDocument TFmPr3SawonSajin(const QString &client, const QList<PrintedPhoto> &photos)
{
    return photoReport(3, client, photos);
}

ReportDocument TFmPr6SawonSajin(const QString &client, const QList<PrintedPhoto> &photos)
{
    return photoReport(6, client, photos);
}

} // namespace dovra
