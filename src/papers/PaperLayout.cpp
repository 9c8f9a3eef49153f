#include "PaperLayoutParts.h"

#include "data/NumberFormat.h"

#include <QFont>
#include <QFontMetricsF>

namespace dovra::paperlayout {

QString won(int64_t value)
{
    return formatNumber(qlonglong(value), QStringLiteral("#,0"));
}

QString wonText(int64_t value)
{
    return won(value) + QStringLiteral("원");
}

QString longDate(const QDate &d)
{
    if (!d.isValid()) return QString();
    return QStringLiteral("%1년 %2월 %3일").arg(d.year()).arg(d.month()).arg(d.day());
}

QString joined(const QString &a, const QString &b)
{
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return a + QStringLiteral(" / ") + b;
}

QDate isoDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), Qt::ISODate);
}

QString vehicleText(const PaperContract &c)
{
    if (c.carName.isEmpty()) return c.carNo;
    if (c.carNo.isEmpty()) return c.carName;
    return c.carName + QStringLiteral(" (") + c.carNo + QLatin1Char(')');
}

// Splits text into lines no wider than widthMm at the given size, at blanks
// where it can and inside a word when one word is wider than the line.
QStringList wrapText(const QString &text, qreal widthMm, qreal pt)
{
    constexpr qreal kPxPerMm = 10;
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(std::max(1, qRound(pt * 25.4 / 72.0 * kPxPerMm)));
    const QFontMetricsF metrics(font);
    const qreal width = widthMm * kPxPerMm;
    QStringList out;
    for (QString paragraph : text.split(QLatin1Char('\n'))) {
        paragraph.remove(QLatin1Char('\r'));
        paragraph.replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (paragraph.trimmed().isEmpty()) {
            out.append(QString());
            continue;
        }
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) out.append(line);
            line.clear();
            while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
                int n = word.size() - 1;
                while (n > 1 && metrics.horizontalAdvance(word.left(n)) > width) --n;
                out.append(word.left(n));
                word = word.mid(n);
            }
            line = word;
        }
        if (!line.isEmpty()) out.append(line);
    }
    while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

// The seal drawn into a box, its shape kept and centred.
void placeSeal(ReportPage &page, const QImage &seal, const QRectF &box)
{
    if (seal.isNull() || seal.width() <= 0 || seal.height() <= 0) return;
    const QSizeF fitted = QSizeF(seal.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF rect(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
    // Enough pixels for print (about 12 per mm), never the whole of a huge file.
    const int px = std::max(1, qRound(std::max(fitted.width(), fitted.height()) * 12));
    QImage drawn = seal;
    if (std::max(seal.width(), seal.height()) > px) drawn = seal.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    page.items.append(reportPicture(Role::Company, rect, drawn));
}

// Draws a ruled table cell and its text.
void cell(ReportPage &page, const QRectF &r, const QString &text, qreal pt, bool bold, Qt::Alignment align,
          Role role)
{
    page.items.append(reportBox(Role::Other, r));
    if (!text.isEmpty()) {
        const qreal pad = (align & Qt::AlignHCenter) ? 0.5 : 1.6;
        page.items.append(reportText(role, r.adjusted(pad, 0, -pad, 0), text, pt, bold, align));
    }
}

// A label cell (shaded by its bold text) followed by its value.
void labelled(ReportPage &page, qreal x, qreal y, qreal labelW, qreal valueW, qreal h, const QString &label, const QString &value,
              qreal pt)
{
    cell(page, QRectF(x, y, labelW, h), label, pt, true, kCenter, Role::Caption);
    cell(page, QRectF(x + labelW, y, valueW, h), value, pt);
}


// A two-pair table: rows of label | value | label | value, or label | value across.
qreal pairTable(ReportPage &page, qreal x, qreal y, qreal width, qreal rowH, const QList<FormRow> &rows, qreal labelW)
{
    const qreal half = width / 2;
    for (const FormRow &r : rows) {
        if (r.label2.isEmpty()) {
            labelled(page, x, y, labelW, width - labelW, rowH, r.label1, r.value1);
        } else {
            labelled(page, x, y, labelW, half - labelW, rowH, r.label1, r.value1);
            labelled(page, x + half, y, labelW, half - labelW, rowH, r.label2, r.value2);
        }
        y += rowH;
    }
    return y;
}

void sectionTitle(ReportPage &page, qreal x, qreal y, qreal width, const QString &text)
{
    page.items.append(reportText(Role::Header, QRectF(x, y, width, 7), QStringLiteral("■ ") + text, 10, true));
}

// The supplier's block of the statement and the quote: a caption column and
// four rows (등록번호, 상호 | 성명 with the seal, 주소, 업태 | 종목).
void supplierBlock(ReportPage &page, const PaperCommon &paper, qreal x, qreal y, qreal width, qreal rowH)
{
    const qreal captionW = 8;
    cell(page, QRectF(x, y, captionW, rowH * 4), QString(), 9);
    // The caption stacked one syllable a line.
    const QString caption = QStringLiteral("공급자");
    for (int i = 0; i < caption.size(); ++i)
        page.items.append(reportText(Role::Caption, QRectF(x, y + rowH * 4 / 2 - 7.5 + i * 5, captionW, 5), caption.mid(i, 1), 9, true, kCenter));
    const qreal bx = x + captionW, bw = width - captionW, labelW = 16, half = bw / 2;
    const PaperParty &c = paper.company;
    labelled(page, bx, y, labelW, bw - labelW, rowH, QStringLiteral("등록번호"), c.regNo, 8.5);
    labelled(page, bx, y + rowH, labelW, half - labelW, rowH, QStringLiteral("상 호"), c.name, 8.5);
    labelled(page, bx + half, y + rowH, labelW, half - labelW, rowH, QStringLiteral("성 명"), c.representative, 8.5);
    // "(인)" at the right end of the name cell, the seal over it.
    const QRectF in(bx + bw - 9, y + rowH, 8, rowH);
    page.items.append(reportText(Role::Other, in, QStringLiteral("(인)"), 8, false, kCenter));
    placeSeal(page, paper.seal, QRectF(in.center().x() - 7, in.center().y() - 7, 14, 14));
    labelled(page, bx, y + rowH * 2, labelW, bw - labelW, rowH, QStringLiteral("주 소"), c.address, 8);
    labelled(page, bx, y + rowH * 3, labelW, half - labelW, rowH, QStringLiteral("업 태"), c.businessType, 8);
    labelled(page, bx + half, y + rowH * 3, labelW, half - labelW, rowH, QStringLiteral("종 목"), c.businessItem, 8);
}

} // namespace dovra::paperlayout
