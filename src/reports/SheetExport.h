#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace dovra {

class Prompt;

// One column of an exported sheet. Text columns are formatted as text;
// number columns carry their number format ("#,0.##", "#,##0", ...).
struct SheetColumn {
    QString title;
    bool number = false;
    QString format;
};

// A block of the sheet: its title, the column titles two rows below it and
// the data rows after them, with optional subtotal rows per group and a
// total row. Values come from cell() one at a time: QString for text, Money
// or a number for number columns.
struct SheetSection {
    QString title;
    int titleColumn = 1;                 // 1-based, as the spreadsheet counts
    QList<SheetColumn> columns;
    int rowCount = 0;
    std::function<QVariant(int row, int column)> cell;
    std::function<QString(int row)> groupKey; // rows with the same key form a group
    QList<int> sumColumns;               // 0-based columns summed in subtotal and total rows
    int labelColumn = 0;                 // where the subtotal / total label goes
    QString subtotalLabel;
    QString totalLabel;                  // empty: no total row
    bool cutTitles = false;              // titles cut before their first "(" (the register exports)
};

struct SheetLayout {
    QString sheetName;
    QList<SheetSection> sections; // stacked one below the other
};

// A column title as the sheet shows it: cut before its first "(".
QString sheetColumnTitle(const QString &title);

// Writes the workbook; false (with the reason) when it cannot be written.
// The spreadsheet number format a cell of value is written with, for a
// column of the print format `format` ("#,0", "#,0.#", "#,0.###"): optional
// decimals become the decimals the value shows in print ("#,##0" for a whole
// value, "#,##0.0" for 1,650.5 under "#,0.#"), so no spreadsheet program
// shows a dangling point ("200,000.") and the sheet shows what the print shows.
QString sheetCellFormat(const QString &format, Money value);

bool writeWorkbook(const QString &path, const SheetLayout &sheet, const std::function<void(int, int)> &progress,
                   QString *error);

// The export as the user sees it: choose where the file goes, a progress
// panel while it is written, then open it with the desktop's handler.
class SheetExporter {
public:
    SheetExporter(Prompt &prompt, QWidget *parent);

    // Opens a finished file; replaced in tests. Returns false when nothing can open it.
    std::function<bool(const QString &)> openFile;

    // Returns the written file's path, or an empty text when the user
    // cancelled or the export failed (the user has been told).
    QString run(const SheetLayout &sheet, const QString &suggestedName);

    static QString failedMessage() { return QStringLiteral("자료를 엑셀로 변환 중 오류가 발생하였습니다."); }

private:
    Prompt &m_prompt;
    QWidget *m_parent;
};

} // namespace dovra
