#pragma once

#include "RentalDocuments.h"
#include "services/ScreenContext.h"
#include "ui/F12Dialog.h"

#include <QDate>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace dovra {

class DateEdit;
class MoneyEdit;

// What a rental screen holds when the user asks for a paper: the stored
// contract (empty seqNo when none is loaded) and what the card shows, for a quote.
struct PaperSource {
    QString seqNo;
    PaperContract shown;
    // The days the offer's vehicle is already rented on, as a warning ("" when
    // none); the quote shows it. Given by the rental screens, which know the
    // bookings (except: the contract the quote started from).
    std::function<QString(const PaperContract &offer, qlonglong except)> bookedWarning;
};

// The printing of the papers: each gathers what it prints, tells the user
// when something is missing, and hands the document to the preview.
// Returns true when a paper went to the preview.
bool printAgreementPaper(ScreenContext &ctx, const QString &seqNo);
bool printContractStatement(ScreenContext &ctx, const QString &seqNo);
bool printClientStatement(ScreenContext &ctx, const QString &clientName, const QDate &month);
bool printQuotePaper(ScreenContext &ctx, const PaperContract &offer, const QDate &validUntil);

// Asks for a month (initially `initial`); false when the user cancels.
// Replaceable in tests.
extern std::function<bool(QWidget *parent, QDate *month)> askPaperMonth;

// The quote's small dialog: client, vehicle, period, amounts, remark and the
// date it is valid until; "미리보기(&P)" shows the quote, nothing is saved.
class TFmQuote : public F12Dialog {
    Q_OBJECT
public:
    TFmQuote(ScreenContext &ctx, const PaperContract &start, QWidget *parent = nullptr);
    bool preview();

    QLineEdit *EdClient;
    QLineEdit *EdCarNo;
    QLineEdit *EdCarName;
    DateEdit *DeStart;
    DateEdit *DeEnd;
    MoneyEdit *CeAmount;
    MoneyEdit *CeDeposit;
    DateEdit *DeValid;
    QLineEdit *EdRemark;
    // See PaperSource::bookedWarning.
    std::function<QString(const PaperContract &offer, qlonglong except)> bookedWarning;

private:
    ScreenContext &m_ctx;
    qlonglong m_contract = 0; // the stored contract the quote started from (its own days are no clash)
};

// The "서식 인쇄" button with its menu (계약서, 거래명세서, 월 거래명세서, 견적서).
// `source` tells what the screen holds at the moment of the click.
QPushButton *makePapersButton(ScreenContext &ctx, QWidget *parent, std::function<PaperSource()> source);
// Runs the quote dialog; replaceable in tests (the default shows it modally).
extern std::function<void(TFmQuote &)> runQuoteDialog;

} // namespace dovra
