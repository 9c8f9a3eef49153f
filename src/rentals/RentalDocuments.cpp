/*
 * Gathers what the rental papers need and lays them out. The arithmetic splits a won amount into
 * supply value, tax and total, spells amounts in Korean number words, and counts rental days
 * inclusively. The settings functions store the contract clauses as one escaped line plus a flag,
 * and read the VAT mode. The readers turn CarUser, Business, CarRent and Car rows into PaperParty
 * and PaperContract values. buildAgreement, buildStatement and buildQuote take those values and
 * return ReportDocuments of text, line, box and picture items placed in millimetres, drawn through
 * the cell, labelled, pairTable, supplierBlock and placeSeal helpers.
 */
#include "RentalDocuments.h"

#include "data/DbError.h"
#include "data/DbRows.h"
#include "data/IniFile.h"
#include "data/NumberFormat.h"
#include "data/TDM.h"
#include "services/Settings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>

#include <cstdlib>

namespace dovra {

// ---------------------------------------------------------------- arithmetic

VatAmounts vatAmounts(int64_t amountWon, bool taxIncluded)
{
    // The split works on the magnitude and restores the sign at the end, so a negative amount
    // mirrors its positive one: -1000 including tax gives supply -909 and tax -91.
    const bool negative = amountWon < 0;
    const int64_t a = negative ? -amountWon : amountWon;
    VatAmounts v;
    if (taxIncluded) {
        // a × 10 ÷ 11 without overflowing for the largest amounts the columns hold.
        v.supply = (a / 11) * 10 + ((a % 11) * 10) / 11;
        // Example: 1000 won including tax gives supply 90 × 10 + (10 × 10) / 11 = 909 and tax 91;
        // the tax is the remainder, so supply + tax always equals the amount.
        v.tax = a - v.supply;
        v.total = a;
    } else {
        v.supply = a;
        // When tax is excluded, the tax is a tenth cut down to whole won: 1005 gives tax 100 and
        // total 1105.
        v.tax = a / 10;
        v.total = a + v.tax;
    }
    if (negative) {
        v.supply = -v.supply;
        v.tax = -v.tax;
        v.total = -v.total;
    }
    return v;
}

int64_t paperWon(Money amount)
{
    // Every amount on the papers passes through this before any VAT split or printing.
    return amount.roundedWon();
}

QString koreanNumberWords(int64_t value)
{
    // Zero has its own word; the group loop below would otherwise return empty text.
    if (value == 0) return QStringLiteral("영");
    if (value < 0) {
        // INT64_MIN has no positive counterpart, so it is printed as digits rather than negated.
        if (value == INT64_MIN) return QString::number(value);
        return QStringLiteral("마이너스") + koreanNumberWords(-value);
    }
    constexpr int64_t kLimit = 10000000000000000LL; // 10^16: past 9999조
    // Below 10^16 the highest group, value / 10^12, has at most four digits, so the % 10000 below
    // drops nothing; larger values print as digits.
    if (value >= kLimit) return QString::number(value);
    static const QString digits[] = {QString(), QStringLiteral("일"), QStringLiteral("이"), QStringLiteral("삼"), QStringLiteral("사"),
                                     QStringLiteral("오"), QStringLiteral("육"), QStringLiteral("칠"), QStringLiteral("팔"), QStringLiteral("구")};
    static const QString places[] = {QStringLiteral("천"), QStringLiteral("백"), QStringLiteral("십"), QString()};
    static const QString groups[] = {QStringLiteral("조"), QStringLiteral("억"), QStringLiteral("만"), QString()};
    QString out;
    int64_t groupSize = 1000000000000LL; // 10^12: the 조 group
    // Groups of four digits are read from the highest down, with groupSize 10^12, 10^8, 10^4 and
    // 1. Example: 12345 has group 1 at 10^4, giving 일 then 만, and group 2345 at 1, giving 이천삼백사십오.
    for (int g = 0; g < 4; ++g, groupSize /= 10000) {
        const int group = int((value / groupSize) % 10000);
        // A zero group adds neither digits nor its group word, so 10^8 reads 일억 with no 만 after
        // it.
        if (group == 0) continue;
        int divisor = 1000;
        for (int p = 0; p < 4; ++p, divisor /= 10) {
            const int d = (group / divisor) % 10;
            // Zero digits are skipped together with their place word; a digit of one keeps its
            // word, so 10 reads 일십 and 1000 reads 일천.
            if (d) out += digits[d] + places[p];
        }
        out += groups[g];
    }
    return out;
}

QString amountInWords(int64_t won)
{
    // Wraps the words for the amount lines; for example, 1500 gives 금 일천오백원정.
    return QStringLiteral("금 ") + koreanNumberWords(won) + QStringLiteral("원정");
}

int rentalDays(const QDate &start, const QDate &end)
{
    // Days are counted inclusively: equal dates give 1 and dates three days apart give 4. An
    // invalid or reversed pair gives 0, which every layout prints as a blank.
    if (!start.isValid() || !end.isValid() || end < start) return 0;
    return int(start.daysTo(end)) + 1;
}

// ---------------------------------------------------------------- settings

QString defaultClauses()
{
    // Returned by paperClauses until the office has saved its own text.
    return QStringLiteral(
        "1. 임차인은 임대 물건을 선량한 관리자의 주의로 사용하며, 임대인의 동의 없이 제3자에게 전대하지 않는다.\n"
        "2. 임대료는 계약 기간에 따라 계산하며, 기간을 넘겨 사용한 날은 일할로 계산하여 추가로 지급한다.\n"
        "3. 사용 중 임차인의 과실로 생긴 손해와 교통법규 위반에 따른 책임은 임차인이 진다.\n"
        "4. 임대 기간이 끝나면 임차인은 임대 물건을 인수한 상태로 지정한 장소에 반환한다.\n"
        "5. 보증금은 임대 물건이 반환되고 정산이 끝난 뒤 돌려준다.");
}

QString escapeSettingText(const QString &text)
{
    // Stored as one line. Backslashes are doubled first, so a typed backslash followed by n is not
    // later read as a break; newlines become \n, and carriage returns are dropped so CRLF text
    // stores like LF text.
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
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
// The flag tells a stored empty text apart from a setting that was never written.
const QString kClausesSetKey = QStringLiteral("CONTRACTCLAUSESSET");
} // namespace

QString paperClauses(const TDM &dm)
{
    // An office that emptied the text on purpose keeps it empty.
    if (Settings::read(dm, kClausesSetKey) != QLatin1String("YES")) return defaultClauses();
    return unescapeSettingText(Settings::read(dm, kClausesKey));
}

bool writePaperClauses(const TDM &dm, const QString &text)
{
    // The text is written before the flag, and && stops on the first failure, so the flag is never
    // set for text that failed to store.
    return Settings::write(dm, kClausesKey, escapeSettingText(text)) && Settings::write(dm, kClausesSetKey, QStringLiteral("YES"));
}

bool paperTaxIncluded(const TDM &dm)
{
    // The default is YES; only NO, in any case and with blanks trimmed, makes amounts exclude tax.
    return Settings::read(dm, QStringLiteral("VATINCLUDED"), QStringLiteral("YES")).trimmed().toUpper() != QLatin1String("NO");
}

// ---------------------------------------------------------------- reading

PaperParty readCompanyParty(TDM &dm)
{
    PaperParty p;
    // Only the first CarUser row is used; an empty table gives a party with every field empty.
    const DbRows r = dm.AdoConnR.query(QStringLiteral("Select * From CarUser"));
    if (r.isEmpty()) return p;
    p.name = r.text(0, QStringLiteral("SANGHO")).trimmed();
    p.regNo = r.text(0, QStringLiteral("SAUPNO")).trimmed();
    p.representative = r.text(0, QStringLiteral("DAEPYO")).trimmed();
    p.address = r.text(0, QStringLiteral("JUSO1")).trimmed();
    // The bank line printed on statements and quotes is read from JUSO2.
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
    // A blank name returns at once; a name with no Business row still prints, with its other
    // fields empty.
    if (p.name.isEmpty()) return p;
    // Clients are keyed by Business.CarNo, the same column the contract card checks a client
    // against.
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
// Each paper query starts from this text and appends its own Where. CARLOAD is the Load of one Car
// row with the contract's CarNo, or null when there is none.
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
    // A seqNo that is not a number returns false without querying and leaves *out unchanged.
    const qlonglong seq = seqNo.trimmed().toLongLong(&ok);
    if (!ok) return false;
    const DbRows r = dm.AdoConnR.query(kContractColumns + QStringLiteral("Where R.SEQNO=?"), {seq});
    if (r.isEmpty()) return false;
    *out = contractFrom(r, 0);
    return true;
}

QList<PaperContract> readClientMonth(TDM &dm, const QString &clientName, const QDate &month)
{
    // Any day of month works: first and last become that month's first and last days. A contract
    // overlaps the month when it starts by the last day and ends on or after the first, compared
    // as ISO text, so one running from the previous month into this one is included.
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
    if (name) *name = r.text(0, QStringLiteral("CARNAME")).trimmed();
    if (load) *load = r.text(0, QStringLiteral("LOAD")).trimmed();
    return true;
}

QImage readSealPicture(const TDM &dm)
{
    // The seal file path comes from the Picture/FileName entry of the ini file; an empty path
    // gives a null image, which placeSeal skips.
    const QString file = IniFile(dm.PalvoIniPath()).readString(QStringLiteral("Picture"), QStringLiteral("FileName"));
    if (file.trimmed().isEmpty()) return {};
    QImageReader reader(file);
    // A huge picture is read at a size fit for a seal box, never whole.
    const QSize size = reader.size();
    // Example: a 1200 × 800 picture is read as 600 × 400. A picture whose size the reader cannot
    // tell is read whole.
    if (size.isValid() && std::max(size.width(), size.height()) > 600)
        reader.setScaledSize(size.scaled(600, 600, Qt::KeepAspectRatio));
    QImage image = reader.read();
    return image;
}

// ---------------------------------------------------------------- layout

namespace {

using Role = ReportItem::Role;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCenter = Qt::AlignCenter;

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
    // An invalid date prints as empty text.
    if (!d.isValid()) return QString();
    return QStringLiteral("%1년 %2월 %3일").arg(d.year()).arg(d.month()).arg(d.day());
}

QString joined(const QString &a, const QString &b)
{
    // Either part alone is printed without the separator.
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
    // Text is measured in a space of 10 px per mm. Since pt × 25.4 / 72 gives mm, 9 pt is about
    // 3.18 mm, a 32 px font, and the agreement's 170 mm clause width is 1700 px.
    constexpr qreal kPxPerMm = 10;
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(std::max(1, qRound(pt * 25.4 / 72.0 * kPxPerMm)));
    const QFontMetricsF metrics(font);
    const qreal width = widthMm * kPxPerMm;
    QStringList out;
    for (QString paragraph : text.split(QLatin1Char('\n'))) {
        paragraph.remove(QLatin1Char('\r'));
        paragraph.replace(QLatin1Char('\t'), QLatin1Char(' '));
        // A blank paragraph stays as an empty line so the gaps between clauses print; trailing
        // empty lines are removed at the end.
        if (paragraph.trimmed().isEmpty()) {
            out.append(QString());
            continue;
        }
        QString line;
        // Runs of blanks collapse to one, because words are split with empty parts skipped and
        // then rejoined with single spaces.
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (metrics.horizontalAdvance(candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) out.append(line);
            line.clear();
            // A word too wide for a line is cut at the longest prefix that fits, never shorter
            // than one character, and the rest is tried again; the last piece starts the next
            // line.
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
    // A null or empty seal draws nothing.
    if (seal.isNull() || seal.width() <= 0 || seal.height() <= 0) return;
    const QSizeF fitted = QSizeF(seal.size()).scaled(box.size(), Qt::KeepAspectRatio);
    // The fitted size keeps the picture's shape inside box, and rect centres it there.
    const QRectF rect(box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
    // Enough pixels for print (about 12 per mm), never the whole of a huge file.
    const int px = std::max(1, qRound(std::max(fitted.width(), fitted.height()) * 12));
    QImage drawn = seal;
    // Example: a 14 mm box gives px = 168, so a 600 px seal is scaled down to 168 px, while a
    // smaller one is drawn as it is.
    if (std::max(seal.width(), seal.height()) > px) drawn = seal.scaled(px, px, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    page.items.append(reportPicture(Role::Company, rect, drawn));
}

// Draws a ruled table cell and its text.
void cell(ReportPage &page, const QRectF &r, const QString &text, qreal pt = 9, bool bold = false, Qt::Alignment align = kLeft,
          Role role = Role::Detail)
{
    // The box is drawn even for empty text, so blank cells keep the table ruled.
    page.items.append(reportBox(Role::Other, r));
    if (!text.isEmpty()) {
        // Centred text gets 0.5 mm of padding on each side; left or right aligned text gets 1.6
        // mm.
        const qreal pad = (align & Qt::AlignHCenter) ? 0.5 : 1.6;
        page.items.append(reportText(role, r.adjusted(pad, 0, -pad, 0), text, pt, bold, align));
    }
}

// A label cell (shaded by its bold text) followed by its value.
void labelled(ReportPage &page, qreal x, qreal y, qreal labelW, qreal valueW, qreal h, const QString &label, const QString &value,
              qreal pt = 9)
{
    // Labels are bold, centred and in the Caption role; values use cell's plain defaults.
    cell(page, QRectF(x, y, labelW, h), label, pt, true, kCenter, Role::Caption);
    cell(page, QRectF(x + labelW, y, valueW, h), value, pt);
}

struct FormRow {
    QString label1, value1, label2, value2; // label2 empty: the first value spans the row
};

// A two-pair table: rows of label | value | label | value, or label | value across.
qreal pairTable(ReportPage &page, qreal x, qreal y, qreal width, qreal rowH, const QList<FormRow> &rows, qreal labelW = 26)
{
    // A row uses the full width for one pair or splits it in half for two, each half being labelW
    // plus its value; the returned y lies just below the last row.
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
    // One empty box covers the caption column across all four rows.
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
    // The 14 mm seal box is centred on the mark, so the seal covers it and reaches past the row's
    // edges.
    placeSeal(page, paper.seal, QRectF(in.center().x() - 7, in.center().y() - 7, 14, 14));
    labelled(page, bx, y + rowH * 2, labelW, bw - labelW, rowH, QStringLiteral("주 소"), c.address, 8);
    labelled(page, bx, y + rowH * 3, labelW, half - labelW, rowH, QStringLiteral("업 태"), c.businessType, 8);
    labelled(page, bx + half, y + rowH * 3, labelW, half - labelW, rowH, QStringLiteral("종 목"), c.businessItem, 8);
}

} // namespace

// Lays out the lease agreement from the top down with a running y in mm: heading, both parties,
// the vehicle and terms, the wrapped clauses, then the closing lines and signatures. Clause lines
// past 236 mm continue on new pages.
ReportDocument buildAgreement(const AgreementPaper &paper)
{
    ReportDocument doc;
    doc.title = QStringLiteral("임대차 계약서");
    doc.orientation = QPageLayout::Portrait;
    ReportPage page;
    const qreal x = 18, w = 174, rowH = 7.5;
    page.items.append(reportText(Role::Title, QRectF(x, 14, w, 12), QStringLiteral("임 대 차 계 약 서"), 20, true, kCenter));
    const PaperContract &c = paper.contract;
    // The contract number line appears only when seqNo is set, so a contract not yet saved prints
    // without it.
    if (!c.seqNo.isEmpty())
        page.items.append(reportText(Role::Header, QRectF(x, 29, w / 2, 6), QStringLiteral("계약번호 : ") + c.seqNo, 9));
    page.items.append(reportText(Role::Header, QRectF(x + w / 2, 29, w / 2, 6), QStringLiteral("작성일 : ") + longDate(paper.written), 9,
                                 false, kRight));
    qreal y = 37;
    const PaperParty &lessor = paper.company, &lessee = paper.client;
    sectionTitle(page, x, y, w, QStringLiteral("임대인 (갑)"));
    y = pairTable(page, x, y + 7, w, rowH,
                  {{QStringLiteral("상 호"), lessor.name, QStringLiteral("사업자번호"), lessor.regNo},
                   {QStringLiteral("대 표 자"), lessor.representative, QStringLiteral("전화/팩스"), joined(lessor.phone, lessor.fax)},
                   {QStringLiteral("주 소"), lessor.address, {}, {}},
                   {QStringLiteral("업태/종목"), joined(lessor.businessType, lessor.businessItem), {}, {}}});
    y += 3;
    sectionTitle(page, x, y, w, QStringLiteral("임차인 (을)"));
    y = pairTable(page, x, y + 7, w, rowH,
                  {{QStringLiteral("상 호"), lessee.name, QStringLiteral("사업자번호"), lessee.regNo},
                   {QStringLiteral("대 표 자"), lessee.representative, QStringLiteral("전 화"), joined(lessee.phone, lessee.fax)},
                   {QStringLiteral("주 소"), lessee.address, {}, {}}});
    y += 3;
    const VatAmounts vat = vatAmounts(paperWon(c.amount), paper.taxIncluded);
    sectionTitle(page, x, y, w, QStringLiteral("임대 물건과 조건"));
    // A days value of 0 leaves its cell blank, and the period is blank only when both dates are
    // empty; labels in this table are 30 mm wide.
    y = pairTable(page, x, y + 7, w, rowH,
                  {{QStringLiteral("차량번호"), c.carNo, QStringLiteral("차 명"), c.carName},
                   {QStringLiteral("적 재"), c.load, QStringLiteral("임대일수"),
                    rentalDays(isoDate(c.startDay), isoDate(c.endDay)) > 0
                        ? QStringLiteral("%1일").arg(rentalDays(isoDate(c.startDay), isoDate(c.endDay)))
                        : QString()},
                   {QStringLiteral("임대기간"), c.startDay.isEmpty() && c.endDay.isEmpty() ? QString() : c.startDay + QStringLiteral(" ~ ") + c.endDay,
                    {}, {}},
                   {QStringLiteral("보 증 금"), wonText(paperWon(c.deposit)), QStringLiteral("임 대 료"), wonText(paperWon(c.amount))},
                   {QStringLiteral("공급가액"), wonText(vat.supply), QStringLiteral("세 액"), wonText(vat.tax)},
                   {paper.taxIncluded ? QStringLiteral("합계(부가세포함)") : QStringLiteral("합 계"),
                    amountInWords(vat.total) + QStringLiteral(" (₩") + won(vat.total) + QLatin1Char(')'), {}, {}},
                   {QStringLiteral("비 고"), c.remark, {}, {}}},
                  30);
    y += 3;
    // The clauses are wrapped at the same 170 mm width and 9 pt size at which the lines are drawn;
    // empty clause text leaves out the whole section.
    const QStringList clauseLines = wrapText(paper.clauses, w - 4, 9);
    if (!clauseLines.isEmpty()) {
        sectionTitle(page, x, y, w, QStringLiteral("계약 조항"));
        y += 8;
        for (const QString &line : clauseLines) {
            if (y > 236) { // the rest on a following page, the signatures after it
                doc.pages.append(page);
                page = ReportPage();
                y = 18;
            }
            page.items.append(reportText(Role::Detail, QRectF(x + 2, y, w - 4, 5.5), line, 9));
            y += 5.5;
        }
        y += 3;
    }
    // The closing text and the two signature rows take 43 mm below y (17 + 13 + 13), so once y
    // passes 240 they move to a new page together.
    if (y > 240) {
        doc.pages.append(page);
        page = ReportPage();
        y = 18;
    }
    page.items.append(reportText(Role::Other, QRectF(x, y, w, 6),
                                 QStringLiteral("위와 같이 임대차 계약을 맺고 계약서 2부를 작성하여 각각 1부씩 보관한다."), 9.5, false, kCenter));
    page.items.append(reportText(Role::Other, QRectF(x, y + 7, w, 6), longDate(paper.written), 10, true, kCenter));
    y += 17;
    // Each signature row is 8 mm of text over a rule, and advances y by 13 mm.
    auto signature = [&](const QString &who, const PaperParty &p, bool seal) {
        page.items.append(reportText(Role::Caption, QRectF(x, y, 26, 8), who, 10, true));
        page.items.append(reportText(Role::Other, QRectF(x + 26, y, 72, 8), QStringLiteral("상호 : ") + p.name, 9.5));
        page.items.append(reportText(Role::Other, QRectF(x + 100, y, 56, 8), QStringLiteral("대표자 : ") + p.representative, 9.5));
        const QRectF in(x + w - 16, y, 14, 8);
        page.items.append(reportText(Role::Other, in, QStringLiteral("(인)"), 9.5, false, kCenter));
        // Only the lessor's row gets the seal, on an 18 mm box centred on its mark.
        if (seal) placeSeal(page, paper.seal, QRectF(in.center().x() - 9, in.center().y() - 9, 18, 18));
        page.items.append(ReportItem{ReportItem::Kind::Line, Role::Other, QRectF(QPointF(x + 26, y + 8), QPointF(x + w, y + 8))});
        y += 13;
    };
    signature(QStringLiteral("임대인 (갑)"), lessor, true);
    signature(QStringLiteral("임차인 (을)"), lessee, false);
    doc.pages.append(page);
    return doc;
}

namespace {

// One copy of the statement: the block from `top`, `height` mm tall.
void statementCopy(ReportPage &page, const StatementPaper &paper, qreal top, const QString &copy, const QList<PaperContract> &lines,
                   int firstLine, bool totals, const VatAmounts &sum, int pageNo, int pages)
{
    // The block starts 10 mm from the left and is 190 mm wide, which the seven columns below fill
    // exactly (20+48+38+11+25+22+26).
    const qreal x = 10, w = 190;
    page.items.append(reportText(Role::Title, QRectF(x, top, w, 10), QStringLiteral("거 래 명 세 서"), 16, true, kCenter));
    page.items.append(reportText(Role::Header, QRectF(x + w - 50, top + 1, 50, 8), QStringLiteral("(") + copy + QLatin1Char(')'), 8.5,
                                 false, kRight));
    const qreal y0 = top + 13, rowH = 6.5;
    // Left: date, buyer, period.
    page.items.append(reportText(Role::Header, QRectF(x, y0, 80, 6), QStringLiteral("일자 : ") + longDate(paper.written), 9));
    page.items.append(reportText(Role::Header, QRectF(x, y0 + 7, 80, 8), paper.client.name + QStringLiteral(" 귀하"), 12, true));
    page.items.append(ReportItem{ReportItem::Kind::Line, Role::Other, QRectF(QPointF(x, y0 + 15), QPointF(x + 80, y0 + 15))});
    if (!paper.periodText.isEmpty())
        page.items.append(reportText(Role::Header, QRectF(x, y0 + 16.5, 80, 5.5), QStringLiteral("거래기간 : ") + paper.periodText, 9));
    page.items.append(reportText(Role::Other, QRectF(x, y0 + 21, 80, 5.5), QStringLiteral("아래와 같이 계산합니다."), 9));
    // The supplier block fills the right side from 94 mm with a width of 106 mm; its four rows of
    // rowH end 26 mm below y0.
    supplierBlock(page, paper, x + 84, y0, w - 84, rowH);
    // The amount line.
    const qreal ya = y0 + rowH * 4 + 2;
    cell(page, QRectF(x, ya, 28, 8), QStringLiteral("합계금액"), 9.5, true, kCenter, Role::Caption);
    // Pages before the last show a continuation note here and no grand total.
    cell(page, QRectF(x + 28, ya, w - 28, 8),
         totals ? amountInWords(sum.total) + QStringLiteral(" (₩") + won(sum.total) + QLatin1Char(')') : QStringLiteral("다음 장에 계속"), 10,
         true, kLeft, Role::Total);
    // The lines.
    struct Col { QString title; qreal width; Qt::Alignment align; };
    const QList<Col> cols = {{QStringLiteral("일자"), 20, kCenter},   {QStringLiteral("품 목"), 48, kLeft},
                             {QStringLiteral("기 간"), 38, kCenter}, {QStringLiteral("일수"), 11, kRight},
                             {QStringLiteral("공급가액"), 25, kRight}, {QStringLiteral("세 액"), 22, kRight},
                             {QStringLiteral("합 계"), 26, kRight}};
    // The header row sits 10 mm under the amount line: the line's 8 mm height plus a 2 mm gap.
    qreal yl = ya + 10, cx = x;
    for (const Col &c : cols) {
        cell(page, QRectF(cx, yl, c.width, rowH), c.title, 8.5, true, kCenter, Role::Caption);
        cx += c.width;
    }
    yl += rowH;
    // Every copy draws kStatementLinesPerCopy rows; those past the end of lines stay blank but
    // ruled.
    for (int i = 0; i < kStatementLinesPerCopy; ++i) {
        const int n = firstLine + i;
        QStringList texts(cols.size());
        if (n < lines.size()) {
            const PaperContract &c = lines.at(n);
            const VatAmounts v = vatAmounts(paperWon(c.amount), paper.taxIncluded);
            const int days = rentalDays(isoDate(c.startDay), isoDate(c.endDay));
            // mid(5) drops the year and dash of an ISO date, so the period prints as MM-DD~MM-DD.
            texts = {c.startDay, vehicleText(c), c.startDay.mid(5) + QLatin1Char('~') + c.endDay.mid(5),
                     days > 0 ? QString::number(days) : QString(), won(v.supply), won(v.tax), won(v.total)};
        }
        cx = x;
        for (int k = 0; k < cols.size(); ++k) {
            cell(page, QRectF(cx, yl, cols.at(k).width, rowH), texts.at(k), 8, false, cols.at(k).align);
            // Only cells of real lines carry dataRow, the line's index in lines, set on the last
            // item the cell added.
            if (n < lines.size()) page.items.last().dataRow = n;
            cx += cols.at(k).width;
        }
        yl += rowH;
    }
    // The totals row.
    const qreal sumX = x + 20 + 48 + 38 + 11;
    // The label spans the first four columns (117 mm), so the sums begin at sumX = 127 mm, under
    // their own columns.
    cell(page, QRectF(x, yl, sumX - x, rowH), totals ? QStringLiteral("계") : QString(), 9, true, kCenter, Role::Caption);
    const QList<QPair<qreal, int64_t>> sums = {{25, sum.supply}, {22, sum.tax}, {26, sum.total}};
    cx = sumX;
    for (const auto &[width, value] : sums) {
        cell(page, QRectF(cx, yl, width, rowH), totals ? won(value) : QString(), 8.5, true, kRight, Role::Total);
        cx += width;
    }
    yl += rowH + 1.5;
    const QString vatNote = paper.taxIncluded ? QStringLiteral("임대 금액은 부가세 포함 금액입니다.") : QStringLiteral("부가세 별도");
    QString foot = vatNote;
    if (!paper.company.bank.isEmpty()) foot = QStringLiteral("입금계좌 : ") + paper.company.bank + QStringLiteral("    ") + vatNote;
    // The footer text stops 20 mm short of full width so the page number fits at the right.
    page.items.append(reportText(Role::Other, QRectF(x, yl, w - 20, 5.5), foot, 8));
    if (pages > 1)
        page.items.append(reportText(Role::PageNumber, QRectF(x + w - 20, yl, 20, 5.5), QStringLiteral("%1 / %2").arg(pageNo).arg(pages), 8,
                                     false, kRight));
}

} // namespace

ReportDocument buildStatement(const StatementPaper &paper)
{
    ReportDocument doc;
    doc.title = QStringLiteral("거래명세서");
    doc.orientation = QPageLayout::Portrait;
    VatAmounts sum;
    // The totals add each line's own rounded split, so they match the sums of the printed lines.
    for (const PaperContract &c : paper.lines) {
        const VatAmounts v = vatAmounts(paperWon(c.amount), paper.taxIncluded);
        sum.supply += v.supply;
        sum.tax += v.tax;
        sum.total += v.total;
    }
    // The page count is rounded up, with one page at least, so an empty statement still prints one
    // blank form.
    const int pages = std::max<int>(1, int((paper.lines.size() + kStatementLinesPerCopy - 1) / kStatementLinesPerCopy));
    for (int p = 0; p < pages; ++p) {
        ReportPage page;
        const bool last = p == pages - 1;
        // Both copies of page p show the lines from p × kStatementLinesPerCopy with the same
        // totals, and differ only in label and top position.
        statementCopy(page, paper, 8, QStringLiteral("공급받는자 보관용"), paper.lines, p * kStatementLinesPerCopy, last, sum, p + 1, pages);
        // The cutting line between the copies.
        ReportItem cut{ReportItem::Kind::Line, Role::Other, QRectF(QPointF(6, 148.5), QPointF(204, 148.5))};
        // The 0.1 mm cut line at 148.5 mm lies between the upper copy at 8 mm and the lower one at
        // 154 mm.
        cut.penMm = 0.1;
        page.items.append(cut);
        statementCopy(page, paper, 154, QStringLiteral("공급자 보관용"), paper.lines, p * kStatementLinesPerCopy, last, sum, p + 1, pages);
        doc.pages.append(page);
    }
    return doc;
}

// Lays out a one-page quote for a single offered contract: heading and supplier block, the quoted
// total in words, a five-row item table, a totals row and a notes table.
ReportDocument buildQuote(const QuotePaper &paper)
{
    ReportDocument doc;
    doc.title = QStringLiteral("견적서");
    doc.orientation = QPageLayout::Portrait;
    ReportPage page;
    const qreal x = 15, w = 180, rowH = 7.5;
    page.items.append(reportText(Role::Title, QRectF(x, 16, w, 14), QStringLiteral("견 적 서"), 22, true, kCenter));
    qreal y = 38;
    page.items.append(reportText(Role::Header, QRectF(x, y, 84, 6), QStringLiteral("견적일 : ") + longDate(paper.written), 9.5));
    page.items.append(reportText(Role::Header, QRectF(x, y + 8, 84, 9), paper.client.name + QStringLiteral(" 귀하"), 13, true));
    page.items.append(ReportItem{ReportItem::Kind::Line, Role::Other, QRectF(QPointF(x, y + 17.5), QPointF(x + 84, y + 17.5))});
    page.items.append(reportText(Role::Other, QRectF(x, y + 20, 84, 6), QStringLiteral("아래와 같이 견적합니다."), 9.5));
    // The validity line is printed only for a valid date.
    if (paper.validUntil.isValid())
        page.items.append(reportText(Role::Header, QRectF(x, y + 27, 84, 6), QStringLiteral("유효기간 : ") + longDate(paper.validUntil) +
                                                                             QStringLiteral("까지"), 9.5));
    supplierBlock(page, paper, x + 88, y, w - 88, rowH);
    y += rowH * 4;
    // The table starts 4 mm below whichever ends lower, the supplier block or the fixed 34 mm left
    // header. With rowH 7.5 the block ends at 68, so y becomes 72 + 4 = 76.
    y = std::max(y, qreal(38 + 34)) + 4;
    const PaperContract &o = paper.offer;
    const VatAmounts v = vatAmounts(paperWon(o.amount), paper.taxIncluded);
    cell(page, QRectF(x, y, 32, 10), QStringLiteral("견적금액"), 10, true, kCenter, Role::Caption);
    cell(page, QRectF(x + 32, y, w - 32, 10), amountInWords(v.total) + QStringLiteral(" (₩") + won(v.total) + QLatin1Char(')'), 11, true,
         kLeft, Role::Total);
    y += 14;
    struct Col { QString title; qreal width; Qt::Alignment align; };
    const QList<Col> cols = {{QStringLiteral("품 목"), 45, kLeft},   {QStringLiteral("적 재"), 16, kCenter},
                             {QStringLiteral("기 간"), 47, kCenter}, {QStringLiteral("일수"), 10, kRight},
                             {QStringLiteral("공급가액"), 22, kRight}, {QStringLiteral("세 액"), 18, kRight},
                             {QStringLiteral("합 계"), 22, kRight}};
    qreal cx = x;
    for (const Col &c : cols) {
        cell(page, QRectF(cx, y, c.width, rowH), c.title, 9, true, kCenter, Role::Caption);
        cx += c.width;
    }
    y += rowH;
    const int days = rentalDays(isoDate(o.startDay), isoDate(o.endDay));
    // The period is blank only when both dates are empty, and days of 0 print blank.
    const QStringList texts = {vehicleText(o), o.load,
                               o.startDay.isEmpty() && o.endDay.isEmpty() ? QString() : o.startDay + QStringLiteral(" ~ ") + o.endDay,
                               days > 0 ? QString::number(days) : QString(), won(v.supply), won(v.tax), won(v.total)};
    // Five ruled rows are drawn; only the first holds the offer and carries dataRow 0.
    for (int r = 0; r < 5; ++r) {
        cx = x;
        for (int k = 0; k < cols.size(); ++k) {
            cell(page, QRectF(cx, y, cols.at(k).width, rowH), r == 0 ? texts.at(k) : QString(), 9, false, cols.at(k).align);
            if (r == 0) page.items.last().dataRow = 0;
            cx += cols.at(k).width;
        }
        y += rowH;
    }
    // The label spans the first four columns (118 mm), putting the sums at 133 mm, under their own
    // columns.
    const qreal sumX = x + 45 + 16 + 47 + 10;
    cell(page, QRectF(x, y, sumX - x, rowH), QStringLiteral("계"), 9.5, true, kCenter, Role::Caption);
    cx = sumX;
    for (const auto &[width, value] : QList<QPair<qreal, int64_t>>{{22, v.supply}, {18, v.tax}, {22, v.total}}) {
        cell(page, QRectF(cx, y, width, rowH), won(value), 9, true, kRight, Role::Total);
        cx += width;
    }
    y += rowH + 5;
    QList<FormRow> notes;
    // A zero deposit gets no note row. The VAT row is always present, and the bank, contact and
    // remark rows appear only when they have text; every note spans the full width.
    if (!o.deposit.isZero()) notes.append({QStringLiteral("보 증 금"), wonText(paperWon(o.deposit)), {}, {}});
    notes.append({QStringLiteral("부 가 세"), paper.taxIncluded ? QStringLiteral("견적금액에 포함") : QStringLiteral("별도 (합계에 포함)"), {}, {}});
    if (!paper.company.bank.isEmpty()) notes.append({QStringLiteral("입금계좌"), paper.company.bank, {}, {}});
    if (!paper.company.phone.isEmpty() || !paper.company.fax.isEmpty())
        notes.append({QStringLiteral("전화/팩스"), joined(paper.company.phone, paper.company.fax), {}, {}});
    if (!o.remark.isEmpty()) notes.append({QStringLiteral("비 고"), o.remark, {}, {}});
    // The returned y is not used because the notes end the page.
    pairTable(page, x, y, w, rowH, notes, 28);
    doc.pages.append(page);
    return doc;
}

} // namespace dovra
