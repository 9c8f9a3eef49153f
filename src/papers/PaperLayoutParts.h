#pragma once

#include "PaperLayout.h"

#include <QRectF>
#include <QStringList>

// The drawing pieces the three papers share (their builders only).
namespace dovra::paperlayout {

using Role = ReportItem::Role;
inline const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
inline const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
inline const Qt::Alignment kCenter = Qt::AlignCenter;

QString won(int64_t value);
QString wonText(int64_t value);
QString longDate(const QDate &d);
QString joined(const QString &a, const QString &b);
QDate isoDate(const QString &text);
QString vehicleText(const PaperContract &c);
QStringList wrapText(const QString &text, qreal widthMm, qreal pt);
void placeSeal(ReportPage &page, const QImage &seal, const QRectF &box);
// Draws a ruled table cell and its text.
void cell(ReportPage &page, const QRectF &r, const QString &text, qreal pt = 9, bool bold = false, Qt::Alignment align = kLeft,
          Role role = Role::Detail);
// A label cell (shaded by its bold text) followed by its value.
void labelled(ReportPage &page, qreal x, qreal y, qreal labelW, qreal valueW, qreal h, const QString &label, const QString &value,
              qreal pt = 9);
struct FormRow {
    QString label1, value1, label2, value2; // label2 empty: the first value spans the row
};
// A two-pair table: rows of label | value | label | value, or label | value across.
qreal pairTable(ReportPage &page, qreal x, qreal y, qreal width, qreal rowH, const QList<FormRow> &rows, qreal labelW = 26);
void sectionTitle(ReportPage &page, qreal x, qreal y, qreal width, const QString &text);
// The supplier's block of the statement and the quote: a caption column and
// four rows (등록번호, 상호 | 성명 with the seal, 주소, 업태 | 종목).
void supplierBlock(ReportPage &page, const PaperCommon &paper, qreal x, qreal y, qreal width, qreal rowH);

} // namespace dovra::paperlayout
