/*
 * Turns a spreadsheet file into rows of cell texts. readSheetFile picks the reader by extension:
 * .csv bytes are decoded and split by readCsv, and anything else goes to readXlsx. readXlsx opens
 * the file as a zip archive, finds the first worksheet through the workbook and its relationships,
 * loads the shared strings, then walks the sheet's XML and places each cell's text with setCell.
 * Both readers finish with trimRows, and a failure shows only in SheetCells::error, always with
 * the one fixed message.
 */
#include "SheetReader.h"

#include "data/Cp949.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <zip.h>

#include <cmath>

namespace dovra {

namespace {

const QString kUnreadable = QStringLiteral("파일을 읽을 수 없습니다.");

// Pads the rows, and then the row's cells, with empty texts up to the position, so gaps in the
// file read as empty cells.
void setCell(QList<QStringList> &rows, int row, int column, const QString &text)
{
    // A negative position, or one past 1,000,000 rows or 16384 columns, is dropped silently, so a
    // damaged reference cannot make the list grow without bound.
    if (row < 0 || column < 0 || row > 1000000 || column > 16384) return;
    while (rows.size() <= row) rows.append(QStringList());
    QStringList &r = rows[row];
    while (r.size() <= column) r.append(QString());
    r[column] = text;
}

// Drops only trailing empty cells; empty rows stay, so row indexes still match the file's rows or
// lines.
void trimRows(QList<QStringList> &rows)
{
    for (QStringList &r : rows)
        while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
}

// Reads a whole entry. It returns empty for a missing entry, one with no known size, one over 512
// MiB, or a short read; found is set only on full success, which tells an empty entry apart from a
// failure.
QByteArray zipEntry(zip_t *z, const QString &name, bool *found = nullptr)
{
    zip_stat_t st;
    const QByteArray n = name.toUtf8();
    if (found) *found = false;
    if (zip_stat(z, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > 512u * 1024 * 1024) return {};
    zip_file_t *f = zip_fopen(z, n.constData(), 0);
    if (!f) return {};
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (read != zip_int64_t(st.size)) return {};
    if (found) *found = true;
    return data;
}

// "BC12" -> column 54 (0-based), row 11 (0-based).
bool cellPosition(QStringView ref, int *row, int *column)
{
    // Letters read as base 26 with A=1, and lower case counts as upper: "BC" gives 2*26+3 = 55,
    // which is column 54 once made 0-based.
    int c = 0, i = 0;
    while (i < ref.size() && ref[i].isLetter()) c = c * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // With no letters, no number after them, or a row below 1, row and column are left untouched.
    if (c == 0 || !ok || r < 1) return false;
    *row = r - 1;
    *column = c - 1;
    return true;
}

// A number as a spreadsheet shows it without a format: no exponent, no ".0".
QString numberText(const QString &v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that is not a number comes back unchanged.
    if (!ok) return v;
    // Whole values under 10^15 print as integers ("12.0" gives "12", "1E3" gives "1000"). Others
    // print with ten decimals and lose trailing zeros and the point ("1.5E-3" gives "0.0015").
    if (std::fabs(d) < 1e15 && d == std::floor(d)) return QString::number(qint64(d));
    return QString::number(d, 'f', 10).remove(QRegularExpression(QStringLiteral("0+$"))).remove(QRegularExpression(QStringLiteral("\\.$")));
}

// The text of an <si> or <is> element: its <t> parts (plain or in runs), without phonetic hints.
QString richText(QXmlStreamReader &x, QStringView end)
{
    QString text;
    // skip counts the open rPh elements, so a <t> inside a phonetic run is left out even when
    // nested.
    int skip = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh")) ++skip;
            else if (x.name() == QLatin1String("t") && skip == 0) text += x.readElementText();
        } else if (x.isEndElement()) {
            // Stops at the closing element named end, so the caller's reader continues after it.
            if (x.name() == QLatin1String("rPh")) --skip;
            else if (x.name() == end) break;
        }
    }
    return text;
}

// Follows the first <sheet> that has an attribute named id to the Relationship with that Id. A
// Target with a leading "/" is taken from the archive root and any other from "xl/". Without a
// match, the usual first-sheet path is used.
QString firstSheetPath(zip_t *z)
{
    const QByteArray workbook = zipEntry(z, QStringLiteral("xl/workbook.xml"));
    QString id;
    QXmlStreamReader wb(workbook);
    while (!wb.atEnd() && id.isEmpty())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : wb.attributes())
                if (a.name() == QLatin1String("id")) id = a.value().toString();
    if (!id.isEmpty()) {
        QXmlStreamReader rels(zipEntry(z, QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!rels.atEnd())
            if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship")
                && rels.attributes().value(QLatin1String("Id")) == id) {
                QString target = rels.attributes().value(QLatin1String("Target")).toString();
                if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
                return QStringLiteral("xl/") + target;
            }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

} // namespace

SheetCells readXlsx(const QString &path)
{
    SheetCells out;
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) {
        out.error = kUnreadable;
        return out;
    }
    bool found = false;
    const QByteArray sheet = zipEntry(z, firstSheetPath(z), &found);
    const QByteArray shared = zipEntry(z, QStringLiteral("xl/sharedStrings.xml"));
    zip_close(z);
    // Only a missing worksheet is an error. A missing shared-strings entry leaves strings empty,
    // and "s" cells then read as empty.
    if (!found) {
        out.error = kUnreadable;
        return out;
    }

    QStringList strings;
    QXmlStreamReader ss(shared);
    while (!ss.atEnd())
        if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("si")) strings << richText(ss, u"si");

    QXmlStreamReader x(sheet);
    int row = -1, column = -1;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        if (x.name() == QLatin1String("row")) {
            const int r = x.attributes().value(QLatin1String("r")).toInt();
            // A row without r follows the previous row, and its cells restart from column -1.
            row = r > 0 ? r - 1 : row + 1;
            column = -1;
        } else if (x.name() == QLatin1String("c")) {
            const QXmlStreamAttributes a = x.attributes();
            int r = row, c = column + 1;
            // A cell without r takes the next column of the current row. A bad r keeps that
            // default, because cellPosition leaves r and c alone when it fails.
            if (a.hasAttribute(QLatin1String("r"))) cellPosition(a.value(QLatin1String("r")), &r, &c);
            column = c;
            const QString type = a.value(QLatin1String("t")).toString();
            QString value;
            bool inlineText = false;
            // Reads the cell's children up to its own end tag: <v> holds the raw value, <is> holds
            // inline rich text.
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == QLatin1String("v")) value = x.readElementText();
                else if (x.isStartElement() && x.name() == QLatin1String("is")) {
                    value = richText(x, u"is");
                    inlineText = true;
                } else if (x.isEndElement() && x.name() == QLatin1String("c")) break;
            }
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.toInt(&ok);
                // Shared-string cells index the <si> list in file order. An index that is not a
                // number, or is out of range, gives an empty text.
                text = ok ? strings.value(i) : QString();
            } else if (inlineText || type == QLatin1String("str") || type == QLatin1String("inlineStr")) {
                text = value;
            } else if (type == QLatin1String("b")) {
                // Only the value "1" reads as TRUE.
                text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("e")) {
                text = value;
            } else {
                // Any other type, including cells without a t attribute, goes through numberText.
                text = numberText(value);
            }
            setCell(out.rows, r, c, text);
        }
    }
    // A truncated document keeps the cells read so far; any other XML error discards them.
    if (x.hasError() && x.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        out.rows.clear();
        out.error = kUnreadable;
        return out;
    }
    trimRows(out.rows);
    return out;
}

SheetCells readCsv(const QByteArray &bytes)
{
    // UTF-8 when the bytes are valid UTF-8 (with or without its mark), else CP949.
    QString text;
    {
        QByteArray b = bytes;
        // The mark is stripped only for the UTF-8 attempt; the CP949 fallback decodes the original
        // bytes.
        if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
        QStringDecoder strict(QStringDecoder::Utf8);
        text = strict.decode(b);
        if (strict.hasError()) text = fromCp949(bytes);
    }
    const int firstBreak = text.indexOf(QLatin1Char('\n'));
    const QStringView firstLine = QStringView(text).left(firstBreak < 0 ? text.size() : firstBreak);
    // The first line decides the separator: tab only when it has more tabs than commas, so
    // "a\tb,c" is split on commas.
    const QChar separator = firstLine.count(QLatin1Char('\t')) > firstLine.count(QLatin1Char(',')) ? QLatin1Char('\t') : QLatin1Char(',');

    SheetCells out;
    QStringList row;
    QString cell;
    bool quoted = false, any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes, a doubled quote is one literal quote, and line breaks stay in the
                // cell.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    cell += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += ch;
            }
            continue;
        }
        // A quote opens quoting only at the start of a cell and is an ordinary character
        // elsewhere. After the closing quote, further characters join the same cell.
        if (ch == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
            any = true;
        } else if (ch == separator) {
            row << cell;
            cell.clear();
            any = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            // CRLF counts as one break; a lone CR or LF also ends the row.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            row << cell;
            out.rows << row;
            row.clear();
            cell.clear();
            // any records whether the current line has started. Text ending in a newline therefore
            // adds no empty last row, while a last line without one, or a lone "" on it, is still
            // kept.
            any = false;
        } else {
            cell += ch;
            any = true;
        }
    }
    if (any || !cell.isEmpty() || !row.isEmpty()) {
        row << cell;
        out.rows << row;
    }
    trimRows(out.rows);
    return out;
}

SheetCells readSheetFile(const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) {
        QFile f(path);
        // Only a file that cannot be opened fails here; readCsv itself never sets an error.
        if (!f.open(QIODevice::ReadOnly)) return {{}, kUnreadable};
        return readCsv(f.readAll());
    }
    return readXlsx(path);
}

} // namespace dovra
