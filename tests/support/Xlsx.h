#pragma once

#include <QMap>
#include <QString>

namespace dovra::test {

// Reads back what a written .xlsx holds (it is a zip of XML parts).
struct XlsxContent {
    QStringList sheetNames;
    QMap<QString, QString> cells;        // "D1" -> shown text (shared strings resolved) or the number
    QMap<QString, QString> numberFormat; // "E4" -> the cell's number format code, when it has one
    bool ok = false;
};
XlsxContent readXlsx(const QString &path);

} // namespace dovra::test
