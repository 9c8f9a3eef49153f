#pragma once

#include "data/Money.h"
#include "reports/ReportModel.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <cstdint>

namespace dovra {

class TDM;

// The papers an office hands its clients: the rental agreement, the
// statement (two copies on one page) and the quote. Everything here works
// without widgets: the screens gather the data, these functions compute and
// lay it out, and the report engine previews, prints and saves it.

// A rental amount split for the papers, in whole won.
struct VatAmounts {
    int64_t supply = 0; // 공급가액
    int64_t tax = 0;    // 세액
    int64_t total = 0;  // 합계
};
// With the tax included in the amount: supply = amount × 10 ÷ 11 rounded
// down, tax = amount − supply. Without: tax = 10 % rounded down, total =
// amount + tax. Negative amounts are split like their positive counterparts.
VatAmounts vatAmounts(int64_t amountWon, bool taxIncluded);
// The contract amount in whole won as the papers print it (half away from zero).
int64_t paperWon(Money amount);

// A whole number in Korean words as written on money papers: every digit
// with its place (일천이백삼십사만오천육백칠십팔), "영" for 0, a leading
// "마이너스" for a negative amount. Up to 조 (10^16 − 1).
QString koreanNumberWords(int64_t value);
// "금 일백이십만원정"
QString amountInWords(int64_t won);

// Days of a rental period, first and last included; 0 when either date is not valid or the end is before the start.
int rentalDays(const QDate &start, const QDate &end);

// A party on a paper: the company (CARUSER) or a client (BUSINESS).
struct PaperParty {
    QString name;           // 상호
    QString regNo;          // 사업자번호
    QString representative; // 대표자
    QString address;        // 주소
    QString phone;
    QString fax;
    QString businessType;   // 업태
    QString businessItem;   // 종목
    QString bank;           // 은행계좌정보 (the company only)
};

// One contract as the papers use it.
struct PaperContract {
    QString seqNo;
    QString startDay; // "YYYY-MM-DD"
    QString endDay;
    QString carNo;
    QString carName;
    QString load;     // 적재, from the vehicle register
    QString client;
    QString remark;
    Money deposit;
    Money amount;
};

struct PaperCommon {
    PaperParty company;
    PaperParty client;
    QImage seal;        // null: printed without it
    QDate written;      // the date printed on the paper
    bool taxIncluded = true;
};

struct AgreementPaper : PaperCommon {
    PaperContract contract;
    QString clauses;    // the office's own lines, one clause per line
};
struct StatementPaper : PaperCommon {
    QString periodText; // e.g. "2026-12" or empty for one contract
    QList<PaperContract> lines;
};
struct QuotePaper : PaperCommon {
    PaperContract offer; // vehicle, period and amount; nothing is saved
    QDate validUntil;
};

ReportDocument buildAgreement(const AgreementPaper &paper);
ReportDocument buildStatement(const StatementPaper &paper);
ReportDocument buildQuote(const QuotePaper &paper);

// Lines per copy on one statement page; more lines continue on further pages.
constexpr int kStatementLinesPerCopy = 8;

// Settings kept in LOMBA.INI for the papers.
QString defaultClauses();
QString paperClauses(const TDM &dm);
bool writePaperClauses(const TDM &dm, const QString &text);
bool paperTaxIncluded(const TDM &dm);
// One line of the settings file holds the clause text: line breaks and backslashes escaped.
QString escapeSettingText(const QString &text);
QString unescapeSettingText(const QString &text);

// Reading what the papers print. Each throws DbError when the database
// cannot answer; a missing record gives empty fields.
PaperParty readCompanyParty(TDM &dm);
PaperParty readClientParty(TDM &dm, const QString &clientName);
// The stored contract with its vehicle's load; false when there is no such contract.
bool readPaperContract(TDM &dm, const QString &seqNo, PaperContract *out);
// Every contract of the client whose period touches the month (first day of
// the month to its last), by start day.
QList<PaperContract> readClientMonth(TDM &dm, const QString &clientName, const QDate &month);
// The vehicle's name and load from the register; false when it is not registered.
bool readPaperVehicle(TDM &dm, const QString &carNo, QString *name, QString *load);
// The seal picture named in PALVO.INI; null when there is none or it cannot be read.
QImage readSealPicture(const TDM &dm);

} // namespace dovra
