#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace dovra {

// The cells of a spreadsheet file as texts, row by row (rows and cells
// that are missing in the file are empty; trailing empty cells dropped).
struct SheetCells {
    QList<QStringList> rows;
    QString error; // set when the file could not be read
};

// Reads the first worksheet of an .xlsx file, or a .csv file in UTF-8 or
// CP949 (comma or tab separated, quotes as spreadsheets write them).
SheetCells readSheetFile(const QString &path);

// The parts, for files already in memory.
SheetCells readCsv(const QByteArray &bytes);
SheetCells readXlsx(const QString &path);

} // namespace dovra
