#pragma once

#include "data/Money.h"
#include "reports/ReportModel.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

namespace dovra {

// The papers an office hands its clients: the rental agreement, the
// statement (two copies on one page) and the quote, laid out as report
// pages (one builder a paper, each in its own file). Widget-free: the
// screens gather the data, the readers read it, these lay it out, and the
// report engine previews, prints and saves it.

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

} // namespace dovra
