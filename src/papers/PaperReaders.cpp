/*
 * Reads what the papers print from the database and the settings: the two parties, one contract or
 * a client's month of contracts, a vehicle's name and load, the seal picture, the clause text and
 * the tax mode. The clause text is kept escaped on one line of a setting beside a YES flag, and
 * the flag, not the text, decides whether the built-in clauses apply. Both contract reads share
 * one column list and one row mapper, so every contract carries its vehicle's load from a subquery
 * on Car.
 */
#include "PaperReaders.h"

#include "data/DbError.h"
#include "data/DbRows.h"
#include "data/IniFile.h"
#include "data/TDM.h"
#include "services/Settings.h"

#include <QImageReader>

namespace dovra {

QString defaultClauses()
{
    // The built-in clauses, one per line; paperClauses returns them until an office has saved its
    // own text.
    return QStringLiteral(
        "1. 임차인은 임대 물건을 선량한 관리자의 주의로 사용하며, 임대인의 동의 없이 제3자에게 전대하지 않는다.\n"
        "2. 임대료는 계약 기간에 따라 계산하며, 기간을 넘겨 사용한 날은 일할로 계산하여 추가로 지급한다.\n"
        "3. 사용 중 임차인의 과실로 생긴 손해와 교통법규 위반에 따른 책임은 임차인이 진다.\n"
        "4. 임대 기간이 끝나면 임차인은 임대 물건을 인수한 상태로 지정한 장소에 반환한다.\n"
        "5. 보증금은 임대 물건이 반환되고 정산이 끝난 뒤 돌려준다.");
}

QString escapeSettingText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        // Backslashes are doubled before line breaks become \n, so a stored backslash is never
        // read back as an escape; carriage returns are dropped, so CR LF line ends come back as a
        // plain \n.
        if (c == QLatin1Char('\\')) out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r')) continue;
        else out += c;
    }
    return out;
}

QString unescapeSettingText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text.at(i + 1);
            if (n == QLatin1Char('n')) { out += QLatin1Char('\n'); ++i; continue; }
            if (n == QLatin1Char('\\')) { out += QLatin1Char('\\'); ++i; continue; }
        }
        out += c;
    }
    return out;
}

namespace {
const QString kClausesKey = QStringLiteral("CONTRACTCLAUSES");
const QString kClausesSetKey = QStringLiteral("CONTRACTCLAUSESSET");
} // namespace

// When the flag is set the stored text is used even when it is empty.
QString paperClauses(const TDM &dm)
{
    // An office that emptied the text on purpose keeps it empty.
    if (Settings::read(dm, kClausesSetKey) != QLatin1String("YES")) return defaultClauses();
    // The flag is only set after the text was written, so a set flag always has its text beside
    // it.
    return unescapeSettingText(Settings::read(dm, kClausesKey));
}

bool writePaperClauses(const TDM &dm, const QString &text)
{
    // The && skips the flag when the text write fails, so a failed save leaves the previous choice
    // in force.
    return Settings::write(dm, kClausesKey, escapeSettingText(text)) && Settings::write(dm, kClausesSetKey, QStringLiteral("YES"));
}

bool paperTaxIncluded(const TDM &dm)
{
    // Only NO, in any case and with spaces around it, means tax is apart; a missing setting reads
    // as YES, and any other value, such as N, counts as included.
    return Settings::read(dm, QStringLiteral("VATINCLUDED"), QStringLiteral("YES")).trimmed().toUpper() != QLatin1String("NO");
}

// ---------------------------------------------------------------- reading

PaperParty readCompanyParty(TDM &dm)
{
    // Only the first CarUser row is used; with no row every field stays empty and the paper prints
    // blank company fields.
    PaperParty p;
    const DbRows r = dm.AdoConnR.query(QStringLiteral("Select * From CarUser"));
    if (r.isEmpty()) return p;
    p.name = r.text(0, QStringLiteral("SANGHO")).trimmed();
    p.regNo = r.text(0, QStringLiteral("SAUPNO")).trimmed();
    p.representative = r.text(0, QStringLiteral("DAEPYO")).trimmed();
    p.address = r.text(0, QStringLiteral("JUSO1")).trimmed();
    // The bank line is taken from the JUSO2 column.
    p.bank = r.text(0, QStringLiteral("JUSO2")).trimmed();
    p.phone = r.text(0, QStringLiteral("TEL")).trimmed();
    p.fax = r.text(0, QStringLiteral("FAX")).trimmed();
    p.businessType = r.text(0, QStringLiteral("UPTAE")).trimmed();
    p.businessItem = r.text(0, QStringLiteral("JONGMOK")).trimmed();
    return p;
}

PaperParty readClientParty(TDM &dm, const QString &clientName)
{
    PaperParty p;
    p.name = clientName.trimmed();
    // A blank name skips the query, so the party carries only the empty name.
    if (p.name.isEmpty()) return p;
    const DbRows r = dm.AdoConnR.query(QStringLiteral("Select * From Business Where CarNo=?"), {p.name});
    if (r.isEmpty()) return p;
    p.regNo = r.text(0, QStringLiteral("SAUPJANO")).trimmed();
    p.representative = r.text(0, QStringLiteral("NAME")).trimmed();
    p.address = r.text(0, QStringLiteral("ADDR")).trimmed();
    p.phone = r.text(0, QStringLiteral("TEL")).trimmed();
    p.fax = r.text(0, QStringLiteral("FAX")).trimmed();
    p.businessType = r.text(0, QStringLiteral("UPTE")).trimmed();
    p.businessItem = r.text(0, QStringLiteral("JONGMOK")).trimmed();
    return p;
}

namespace {
// Shared by both contract reads, which append their own Where; the subquery takes the load of the
// first Car row with the contract's CarNo.
const QString kContractColumns = QStringLiteral(
    "Select R.SEQNO, R.StartDay, R.EndDay, R.CarNo, R.CarName, R.DeposiKeum, R.PayKeum, R.EnterName, R.Bigo, "
    "(Select First 1 C.Load From Car C Where C.CarNo=R.CarNo) As CARLOAD From CarRent R ");

PaperContract contractFrom(const DbRows &r, int row)
{
    PaperContract c;
    c.seqNo = r.text(row, QStringLiteral("SEQNO"));
    c.startDay = r.text(row, QStringLiteral("STARTDAY")).trimmed();
    c.endDay = r.text(row, QStringLiteral("ENDDAY")).trimmed();
    c.carNo = r.text(row, QStringLiteral("CARNO")).trimmed();
    c.carName = r.text(row, QStringLiteral("CARNAME")).trimmed();
    c.load = r.text(row, QStringLiteral("CARLOAD")).trimmed();
    c.client = r.text(row, QStringLiteral("ENTERNAME")).trimmed();
    c.remark = r.text(row, QStringLiteral("BIGO")).trimmed();
    c.deposit = r.money(row, QStringLiteral("DEPOSIKEUM"));
    c.amount = r.money(row, QStringLiteral("PAYKEUM"));
    return c;
}
} // namespace

bool readPaperContract(TDM &dm, const QString &seqNo, PaperContract *out)
{
    bool ok = false;
    // A seqNo that is not a whole number, such as an empty one, returns false without a query; out
    // is written only on success.
    const qlonglong seq = seqNo.trimmed().toLongLong(&ok);
    if (!ok) return false;
    const DbRows r = dm.AdoConnR.query(kContractColumns + QStringLiteral("Where R.SEQNO=?"), {seq});
    if (r.isEmpty()) return false;
    *out = contractFrom(r, 0);
    return true;
}

QList<PaperContract> readClientMonth(TDM &dm, const QString &clientName, const QDate &month)
{
    // The day of the given date is ignored. For any day in February 2025 the range is 2025-02-01
    // to 2025-02-28, and a contract from 2025-01-20 to 2025-02-03 is found because it starts
    // before the last day and ends after the first.
    const QDate first(month.year(), month.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    const DbRows r = dm.AdoConnR.query(kContractColumns + QStringLiteral("Where R.EnterName=? and R.StartDay<=? and R.EndDay>=? "
                                                                         "Order By R.StartDay, R.EndDay, R.SEQNO"),
                                       {clientName.trimmed(), last.toString(Qt::ISODate), first.toString(Qt::ISODate)});
    QList<PaperContract> out;
    for (int i = 0; i < r.size(); ++i) out.append(contractFrom(r, i));
    return out;
}

bool readPaperVehicle(TDM &dm, const QString &carNo, QString *name, QString *load)
{
    const DbRows r = dm.AdoConnR.query(QStringLiteral("Select CarName, Load From Car Where CarNo=?"), {carNo.trimmed()});
    if (r.isEmpty()) return false;
    // Either pointer may be null when the caller needs only one of the values.
    if (name) *name = r.text(0, QStringLiteral("CARNAME")).trimmed();
    if (load) *load = r.text(0, QStringLiteral("LOAD")).trimmed();
    return true;
}

QImage readSealPicture(const TDM &dm)
{
    const QString file = IniFile(dm.PalvoIniPath()).readString(QStringLiteral("Picture"), QStringLiteral("FileName"));
    if (file.trimmed().isEmpty()) return {};
    QImageReader reader(file);
    // A huge picture is read at a size fit for a seal box, never whole.
    const QSize size = reader.size();
    // Example: a 1200 x 800 picture is read as 600 x 400. When the size cannot be told it is read
    // whole, and a failed read gives a null image, which prints without a seal.
    if (size.isValid() && std::max(size.width(), size.height()) > 600)
        reader.setScaledSize(size.scaled(600, 600, Qt::KeepAspectRatio));
    QImage image = reader.read();
    return image;
}

} // namespace dovra
