/*
 * Turns a spreadsheet's cells into an import plan for the vehicle or client register, then writes
 * that plan. planImport finds the title row by the key field's title and maps each register field
 * to a sheet column. It then judges every row below against the keys already stored, the keys seen
 * earlier in the sheet and each field's value rules, and records why a row is refused. runImport
 * inserts only rows with no refusal, in one transaction, re-checks each key against the database
 * and adds the columns the screens set themselves. It relies on plan.fields from planImport, whose
 * first field is always the key.
 */
#include "RegisterImport.h"

#include "data/ByteText.h"
#include "data/Cp949.h"
#include "data/DbError.h"
#include "data/Money.h"
#include "data/Serials.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "reports/SheetExport.h"
#include "clients/ClientRegister.h"
#include "services/LoginState.h"
#include "ui/Inputs.h"
#include "vehicles/VehicleRegister.h"

#include <QSet>

namespace dovra {

namespace {

// A title as the export writes it, blanks left out ("주  소" and "주소" match).
QString titleKey(const QString &title)
{
    // Every sheet cell and every register title goes through this before comparison, so padding
    // spaces inside a title never stop a match.
    QString t = sheetColumnTitle(title);
    t.remove(QLatin1Char(' '));
    return t.trimmed();
}

// Both registers are looked up by a CarNo column, so only the table name depends on the kind.
QString table(ImportKind kind)
{
    return kind == ImportKind::Vehicles ? QStringLiteral("CAR") : QStringLiteral("BUSINESS");
}

} // namespace

// A bool adds as 0 or 1, so this counts the rows whose refusal is empty.
int ImportPlan::accepted() const
{
    int n = 0;
    for (const ImportRow &r : rows) n += r.refusal.isEmpty();
    return n;
}

// Every row is either accepted or refused, so the two counts always add up to rows.size().
int ImportPlan::refused() const
{
    return int(rows.size()) - accepted();
}

QString importKindName(ImportKind kind)
{
    return kind == ImportKind::Vehicles ? QStringLiteral("차량") : QStringLiteral("거래처");
}

QList<RegisterField> importFields(ImportKind kind)
{
    return kind == ImportKind::Vehicles ? vehicleRegister() : clientRegister();
}

ImportPlan planImport(DbConnection &db, ImportKind kind, const SheetCells &cells)
{
    ImportPlan plan;
    plan.kind = kind;
    // A read error from the sheet ends the plan at once, with no fields, rows or title row.
    if (!cells.error.isEmpty()) {
        plan.error = cells.error;
        return plan;
    }
    const QList<RegisterField> all = importFields(kind);
    // importFields must return at least one field; the first is the key that locates the title row
    // and drives the duplicate checks.
    const RegisterField key = all.first();

    // The title row: the first of the first twenty rows holding the key's title.
    QList<int> sheetColumn;
    // Only the first 20 rows are searched, and the loop stops at the first row holding the key's
    // title because titleRow becomes non-zero. Example: the key title at index 2 gives titleRow 3,
    // and data is read from index 3, sheet row 4.
    for (int r = 0; r < std::min<qsizetype>(cells.rows.size(), 20) && plan.titleRow == 0; ++r) {
        const QStringList &row = cells.rows[r];
        int keyAt = -1;
        for (int c = 0; c < row.size(); ++c)
            if (titleKey(row[c]) == titleKey(key.title)) keyAt = c;
        if (keyAt < 0) continue;
        plan.titleRow = r + 1;
        // Fields go in register order, each to the first column whose title matches. fields and
        // sheetColumn stay parallel, the key is always first, and a field with no column is left
        // out of the plan and never written.
        for (const RegisterField &f : all)
            for (int c = 0; c < row.size(); ++c)
                if (titleKey(row[c]) == titleKey(f.title)) {
                    plan.fields.append(f);
                    sheetColumn.append(c);
                    break;
                }
        // Any non-blank title not taken by a field is reported, including a second column that
        // repeats a taken title.
        for (int c = 0; c < row.size(); ++c)
            if (!titleKey(row[c]).isEmpty() && !sheetColumn.contains(c)) plan.unusedTitles << row[c].trimmed();
    }
    if (plan.titleRow == 0) {
        plan.error = QStringLiteral("'%1' 제목이 있는 줄을 찾지 못했습니다. %2 목록을 엑셀로 내보낸 파일의 제목줄을 그대로 두세요.")
                         .arg(titleKey(key.title), importKindName(kind));
        return plan;
    }

    QSet<QString> registered;
    // All stored keys are read once into a set so the row checks need no query each; trimming
    // keeps padded stored keys matching the trimmed sheet values.
    const DbRows keys = db.query(QStringLiteral("Select CarNo From %1").arg(table(kind)));
    for (int i = 0; i < keys.size(); ++i) registered.insert(keys.text(i, QStringLiteral("CARNO")).trimmed());

    QSet<QString> inSheet;
    // titleRow is 1-based, so as a 0-based index it already points at the row after the titles.
    for (int r = plan.titleRow; r < cells.rows.size(); ++r) {
        const QStringList &row = cells.rows[r];
        ImportRow out;
        out.sheetRow = r + 1;
        bool blank = true;
        for (int i = 0; i < plan.fields.size(); ++i) {
            // row.value gives an empty string past the row's end, so short rows yield empty values
            // instead of failing.
            out.values << TrimText(row.value(sheetColumn[i]));
            blank = blank && out.values.last().isEmpty();
        }
        if (blank) continue; // an empty line (or the gap before a total) is no row
        QStringList why;
        const QString k = out.values.first();
        // At most one key reason is given per row, but every field problem is added, so a row can
        // carry several reasons joined by commas.
        if (k.isEmpty()) why << QStringLiteral("%1 없음").arg(titleKey(key.title));
        else if (registered.contains(k)) why << QStringLiteral("이미 등록된 %1").arg(titleKey(key.title));
        else if (inSheet.contains(k)) why << QStringLiteral("파일 안에서 %1 중복").arg(titleKey(key.title));
        for (int i = 0; i < plan.fields.size(); ++i) {
            const RegisterField &f = plan.fields[i];
            const QString &v = out.values[i];
            switch (registerValueProblem(f, v)) {
            case FieldProblem::None:
                break;
            case FieldProblem::NotAmount:
                why << QStringLiteral("%1: 금액이 아님").arg(titleKey(f.title));
                break;
            case FieldProblem::NotStorable:
                why << QStringLiteral("%1: 저장할 수 없는 문자").arg(titleKey(f.title));
                break;
            case FieldProblem::TooLong:
                why << QStringLiteral("%1: %2바이트 초과(%3바이트)").arg(titleKey(f.title)).arg(f.bytes).arg(textBytes(v));
                break;
            }
        }
        out.refusal = why.join(QStringLiteral(", "));
        // The key is remembered even when the row is refused for another reason. Example: sheet
        // row 5 refused for a long text, row 9 with the same key is refused as a duplicate in the
        // file.
        if (!k.isEmpty()) inSheet.insert(k);
        plan.rows.append(out);
    }
    // Refused rows still count here, so a sheet whose every row is refused is shown as a plan, not
    // as an error.
    if (plan.rows.isEmpty()) plan.error = QStringLiteral("가져올 자료가 없습니다.");
    return plan;
}

int runImport(DbConnection &db, const ImportPlan &plan, const LoginState &login, const QDate &today, QString *error)
{
    int written = 0;
    QString duplicate;
    const QString day = dateToText(today);
    QString lastSerial;
    const WriteResult result = writeInTransaction(
        db,
        [&] {
            // Reset at the top of the body so every run of it starts from zero counts.
            written = 0;
            duplicate.clear();
            if (plan.kind == ImportKind::Clients) {
                takeSaveTurn(db); // the duplicate check and the day's serials, one seat at a time
                // The day's largest serial is read once; each client insert then advances it with
                // nextDailySerial, so one import's serials follow each other.
                lastSerial = db.query(largestSerialSql(QStringLiteral("Business"), QStringLiteral("CustNo"), QStringLiteral("CustID"), day))
                                 .text(0, QStringLiteral("CUSTID"));
            }
            for (const ImportRow &row : plan.rows) {
                if (!row.refusal.isEmpty()) continue;
                const QString key = row.values.first();
                // Another seat may have registered the key since planning. Throwing ends the
                // transaction without Written, so by the header's contract nothing is written, and
                // duplicate keeps the key for the message.
                if (!db.query(QStringLiteral("Select CarNo From %1 Where CarNo=?").arg(table(plan.kind)), {key}).isEmpty()) {
                    duplicate = key;
                    throw DbError(QStringLiteral("duplicate"));
                }
                QStringList columns, marks;
                QVariantList values;
                for (int i = 0; i < plan.fields.size(); ++i) {
                    const RegisterField &f = plan.fields[i];
                    columns << ColumnSql(f.column);
                    marks << QStringLiteral("?");
                    // An empty amount is stored as 0; a value that fails to parse falls back to
                    // Money(), though planning already refuses values that are not amounts.
                    if (f.money) values << QVariant::fromValue(Money::parse(row.values[i].isEmpty() ? QStringLiteral("0") : row.values[i]).value_or(Money()));
                    else values << row.values[i];
                }
                if (plan.kind == ImportKind::Vehicles) {
                    columns << QStringLiteral("USERNO");
                    values << login.UserNo;
                    marks << QStringLiteral("?");
                    // The default is added only when the sheet has no such column, so the INSERT
                    // never names a column twice.
                    if (!columns.contains(QLatin1String("CARSAYONG"))) {
                        columns << QStringLiteral("CARSAYONG");
                        values << QStringLiteral("사용");
                        marks << QStringLiteral("?");
                    }
                } else {
                    lastSerial = nextDailySerial(day, lastSerial);
                    columns << QStringLiteral("CUSTNO");
                    values << lastSerial;
                    marks << QStringLiteral("?");
                }
                db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table(plan.kind), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                           values);
                ++written;
            }
        },
        error);
    // Any result other than Written returns -1; a found duplicate takes precedence over the
    // connection or general message.
    if (result == WriteResult::Written) return written;
    if (error) {
        if (!duplicate.isEmpty())
            *error = QStringLiteral("다른 사용자가 방금 '%1'을(를) 등록하여 아무것도 가져오지 않았습니다. 다시 시도하세요.").arg(duplicate);
        else if (result == WriteResult::ConnectionLost)
            *error = QStringLiteral("네트웍이 순간적으로 끊겼던것 같습니다. 아무것도 가져오지 않았습니다. 다시 시도하세요.");
        else
            *error = QStringLiteral("저장중 오류가 발생하여 아무것도 가져오지 않았습니다.\n\n") + *error;
    }
    return -1;
}

} // namespace dovra
