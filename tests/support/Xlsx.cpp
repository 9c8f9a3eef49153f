/*
 * Reads back an .xlsx with libzip. It takes the workbook, shared strings, styles and first
 * worksheet parts, then maps each cell of that worksheet to its shown text and its number format.
 */
#include "Xlsx.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <zip.h>

namespace dovra::test {

namespace {
// Returns empty when the entry is missing or cannot be opened; the size comes from the zip's own
// entry info.
QByteArray readEntry(zip_t *z, const char *name)
{
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0) return {};
    zip_file_t *f = zip_fopen(z, name, 0);
    if (!f) return {};
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    return data;
}
} // namespace

XlsxContent readXlsx(const QString &path)
{
    XlsxContent out;
    int err = 0;
    zip_t *z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
    // An unreadable file yields a result with ok false and nothing else filled in.
    if (!z) return out;
    const QByteArray workbook = readEntry(z, "xl/workbook.xml");
    const QByteArray shared = readEntry(z, "xl/sharedStrings.xml");
    const QByteArray styles = readEntry(z, "xl/styles.xml");
    const QByteArray sheet = readEntry(z, "xl/worksheets/sheet1.xml");
    zip_close(z);

    QXmlStreamReader wb(workbook);
    while (!wb.atEnd())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet"))
            out.sheetNames << wb.attributes().value(QLatin1String("name")).toString();

    QStringList strings;
    QXmlStreamReader ss(shared);
    QString current;
    bool inSi = false;
    while (!ss.atEnd()) {
        const auto t = ss.readNext();
        // Every text run inside one string item is joined, so rich text reads as one string.
        if (t == QXmlStreamReader::StartElement && ss.name() == QLatin1String("si")) { inSi = true; current.clear(); }
        else if (t == QXmlStreamReader::StartElement && ss.name() == QLatin1String("t") && inSi) current += ss.readElementText();
        else if (t == QXmlStreamReader::EndElement && ss.name() == QLatin1String("si")) { strings << current; inSi = false; }
    }

    // Number formats: custom ones by id, then the cell styles (cellXfs) in order.
    QMap<int, QString> formats;
    QList<int> xfFormat;
    QXmlStreamReader st(styles);
    bool inCellXfs = false;
    while (!st.atEnd()) {
        const auto t = st.readNext();
        if (t == QXmlStreamReader::StartElement && st.name() == QLatin1String("numFmt"))
            formats[st.attributes().value(QLatin1String("numFmtId")).toInt()] = st.attributes().value(QLatin1String("formatCode")).toString();
        else if (t == QXmlStreamReader::StartElement && st.name() == QLatin1String("cellXfs")) inCellXfs = true;
        else if (t == QXmlStreamReader::EndElement && st.name() == QLatin1String("cellXfs")) inCellXfs = false;
        else if (t == QXmlStreamReader::StartElement && inCellXfs && st.name() == QLatin1String("xf"))
            xfFormat << st.attributes().value(QLatin1String("numFmtId")).toInt();
    }
    // Built-in format 49 is the text format "@", which is not listed in the styles part.
    formats[49] = QStringLiteral("@");

    QXmlStreamReader sh(sheet);
    while (!sh.atEnd()) {
        if (sh.readNext() != QXmlStreamReader::StartElement || sh.name() != QLatin1String("c")) continue;
        const QString ref = sh.attributes().value(QLatin1String("r")).toString();
        const QString type = sh.attributes().value(QLatin1String("t")).toString();
        // A cell with no style gets index 0.
        const int style = sh.attributes().value(QLatin1String("s")).toInt();
        QString value;
        // Reads up to the end of this cell and keeps the text of its value element.
        while (!(sh.isEndElement() && sh.name() == QLatin1String("c")) && !sh.atEnd()) {
            sh.readNext();
            if (sh.isStartElement() && sh.name() == QLatin1String("v")) value = sh.readElementText();
        }
        // For shared-string cells the value is an index into the strings read above.
        out.cells[ref] = type == QLatin1String("s") ? strings.value(value.toInt()) : value;
        const int fmt = xfFormat.value(style);
        // Format 0 (General) is not recorded; a built-in id with no known code is stored as its
        // number.
        if (fmt) out.numberFormat[ref] = formats.value(fmt, QString::number(fmt));
    }
    // Whether the read counts as successful depends only on the first worksheet being found.
    out.ok = !sheet.isEmpty();
    return out;
}

} // namespace dovra::test
