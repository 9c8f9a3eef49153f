// The contract form of 차량 보험: its boxes and keyboard chain, the age band,
// emptying, loading a stored contract and checking what was typed.
#include "TFmBoHeom.h"
#include "ui/Messages.h"
#include "InsuranceSave.h"
#include "TFmBoHeomParts.h"

#include "InsuranceLedger.h"
#include "alarms/AlarmRules.h"
#include "data/DbError.h"
#include "data/NumberFormat.h"
#include "data/SqlText.h"
#include "data/TDM.h"
#include "services/LoginState.h"
#include "services/Settings.h"
#include "services/VehicleLookup.h"
#include "ui/CloseScreen.h"
#include "ui/DataGrid.h"
#include "ui/InputLimits.h"
#include "ui/Inputs.h"
#include "ui/KeyNav.h"
#include "ui/PickList.h"
#include "ui/Prompt.h"
#include "ui/RowsModel.h"
#include "ui/Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace dovra {

// Builds the contract group box: the certificate, company and party fields, the address, the
// insurance period as date and time pairs, the remarks and the driver age buttons, laid out four
// columns wide with a label before each field. The vehicle number, vehicle name and contract date
// are not created here.
QWidget *TFmBoHeom::buildContractBox()
{
    EdInSuNo = lineEdit("EdInSuNo");
    EdInSuCompany = lineEdit("EdInSuCompany");
    EdInSuUser = lineEdit("EdInSuUser");
    EdInSuTel = lineEdit("EdInSuTel");
    EdGyeYakJa = lineEdit("EdGyeYakJa");
    EdGyeYakJaNo = lineEdit("EdGyeYakJaNo");
    EdPiBoHeomJa = lineEdit("EdPiBoHeomJa");
    EdPiBoHeomJaNo = lineEdit("EdPiBoHeomJaNo");
    EdZipCode = lineEdit("EdZipCode", 80);
    makePostCodeInput(EdZipCode);
    EdJuSo = lineEdit("EdJuSo");
    DeGiGanDate1 = dateEdit("DeGiGanDate1");
    EdGiGanTime1 = maskEdit("EdGiGanTime1", QStringLiteral("99:99"), 56);
    DeGiGanDate2 = dateEdit("DeGiGanDate2");
    EdGiGanTime2 = maskEdit("EdGiGanTime2", QStringLiteral("99:99"), 56);
    EdBiGo2 = lineEdit("EdBiGo2");
    DeGiGanDate1->setAccessibleName(QStringLiteral("보험 기간 시작일"));
    DeGiGanDate2->setAccessibleName(QStringLiteral("보험 기간 종료일"));
    EdGiGanTime1->setAccessibleName(QStringLiteral("보험 기간 시작 시각"));
    EdGiGanTime2->setAccessibleName(QStringLiteral("보험 기간 종료 시각"));
    auto *same = makeButton(QStringLiteral("BtnSameAs"), QStringLiteral("계약자와 동일"));
    // Copies the contractor's name and number into the insured person's fields, overwriting
    // whatever was typed there.
    connect(same, &QPushButton::clicked, this, [this] {
        EdPiBoHeomJa->setText(EdGyeYakJa->text());
        EdPiBoHeomJaNo->setText(EdGyeYakJaNo->text());
    });

    // One radio button per kAgeBands entry, with the entry's index as its id, so checkedId()
    // indexes kAgeBands directly. Five go on a row: index 7 lands on row 1, column 2.
    m_ages = new QButtonGroup(this);
    auto *ageBox = new QGridLayout;
    ageBox->setSpacing(2);
    for (int i = 0; i < kAgeBands.size(); ++i) {
        auto *b = new QRadioButton(kAgeBands[i]);
        b->setObjectName(QStringLiteral("RbAge%1").arg(i));
        m_ages->addButton(b, i);
        m_ageButtons << b;
        ageBox->addWidget(b, i / 5, i % 5);
    }

    auto *box = new QGroupBox(QStringLiteral("보험 계약"));
    auto *g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    g->setContentsMargins(6, 4, 6, 4);
    int r = 0;
    g->addWidget(makeLabel(QStringLiteral("증서번호"), EdInSuNo), r, 0);
    g->addWidget(EdInSuNo, r, 1);
    g->addWidget(makeLabel(QStringLiteral("보험회사"), EdInSuCompany), r, 2);
    g->addWidget(EdInSuCompany, r++, 3);
    g->addWidget(makeLabel(QStringLiteral("보험사 담당자"), EdInSuUser), r, 0);
    g->addWidget(EdInSuUser, r, 1);
    g->addWidget(makeLabel(QStringLiteral("보험사 연락처"), EdInSuTel), r, 2);
    g->addWidget(EdInSuTel, r++, 3);
    g->addWidget(makeLabel(QStringLiteral("계약자 성명"), EdGyeYakJa), r, 0);
    g->addWidget(EdGyeYakJa, r, 1);
    g->addWidget(makeLabel(QStringLiteral("주민번호"), EdGyeYakJaNo), r, 2);
    g->addWidget(EdGyeYakJaNo, r++, 3);
    g->addWidget(makeLabel(QStringLiteral("피보험 성명"), EdPiBoHeomJa), r, 0);
    g->addWidget(EdPiBoHeomJa, r, 1);
    g->addWidget(makeLabel(QStringLiteral("주민번호"), EdPiBoHeomJaNo), r, 2);
    g->addWidget(EdPiBoHeomJaNo, r++, 3);
    g->addWidget(same, r++, 3, Qt::AlignRight);
    auto *ageLabel = new QLabel(QStringLiteral("운전 연령"));
    ageLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    g->addWidget(ageLabel, r, 0);
    g->addLayout(ageBox, r++, 1, 1, 3);
    g->addWidget(makeLabel(QStringLiteral("우편 번호"), EdZipCode), r, 0);
    auto *address = new QHBoxLayout;
    address->addWidget(EdZipCode);
    address->addSpacing(8);
    address->addWidget(makeLabel(QStringLiteral("주 소"), EdJuSo));
    address->addWidget(EdJuSo, 1);
    g->addLayout(address, r++, 1, 1, 3);
    g->addWidget(makeLabel(QStringLiteral("보험 기간"), DeGiGanDate1), r, 0);
    auto *period = new QHBoxLayout;
    period->addWidget(DeGiGanDate1);
    period->addWidget(EdGiGanTime1);
    period->addWidget(new QLabel(QStringLiteral("~")));
    period->addWidget(DeGiGanDate2);
    period->addWidget(EdGiGanTime2);
    period->addStretch();
    g->addLayout(period, r++, 1, 1, 3);
    g->addWidget(makeLabel(QStringLiteral("비 고"), EdBiGo2), r, 0);
    g->addWidget(EdBiGo2, r++, 1, 1, 3);
    // The stretch on the row after the last one keeps the fields packed at the top of the box.
    g->setRowStretch(r, 1);
    return box;
}

// Lists the fields in keyboard order: the vehicle and contract fields, the four rates, then each
// coverage's premium in coverage order, then the change panel and the payment panel. The radio
// buttons, the terms memo and the read-only used count are not in the chain.
QList<QWidget *> TFmBoHeom::inputChain() const
{
    QList<QWidget *> chain = {EdCarNo, EdCarName, DeGyeYakDate, EdInSuNo, EdInSuCompany, EdInSuUser, EdInSuTel,
                              EdGyeYakJa, EdGyeYakJaNo, EdPiBoHeomJa, EdPiBoHeomJaNo, EdZipCode, EdJuSo,
                              DeGiGanDate1, EdGiGanTime1, DeGiGanDate2, EdGiGanTime2, EdBiGo2,
                              EdGaIbPercent, EdDaeInPercent, EdImuiPercent, EdStandPercent};
    for (const Coverage &c : m_coverages) chain << c.premium;
    chain << DeChangeDate << EdChangeMoney << EdChangeBigo << EdSumNabIb << EdAddNabIb << DeBunNabDate << DeNabBuDate
          << EdNabBuMoney << EdNabBuBigo;
    return chain;
}

// Gives the stored form of the checked age band. No button checked gives an empty string. A label
// beginning with "만" is stored without that first character, so a label "만X" is stored as "X".
QString TFmBoHeom::ageBand() const
{
    const int id = m_ages->checkedId();
    if (id < 0) return QString();
    QString band = kAgeBands.value(id);
    if (band.startsWith(QStringLiteral("만"))) band.remove(0, 1);
    return band;
}

// Unchecks every button first, which needs exclusivity off because an exclusive group keeps its
// checked button checked. It then checks each label equal to the stored value, either as shown or
// without its leading "만", so both stored forms load. An empty or unknown value leaves no band
// chosen.
void TFmBoHeom::setAgeBand(const QString &stored)
{
    const QString band = stored.trimmed();
    m_ages->setExclusive(false);
    for (QRadioButton *b : std::as_const(m_ageButtons)) b->setChecked(false);
    m_ages->setExclusive(true);
    for (int i = 0; i < kAgeBands.size(); ++i) {
        QString shown = kAgeBands[i];
        if (shown == band || (shown.startsWith(QStringLiteral("만")) && shown.mid(1) == band)) m_ageButtons[i]->setChecked(true);
    }
}

// With keepParties the company, staff, phone, contractor, insured, address and age band stay. The
// certificate number, period, remarks, rates, coverages, terms, counters and next installment date
// are always emptied. The vehicle, contract date and the change and payment entry fields are not
// touched. Setting each coverage to not joined also clears its premium. The explicit updateTotal
// covers the case where no coverage was joined and no toggle fired.
void TFmBoHeom::clearContractFields(bool keepParties)
{
    if (!keepParties) {
        for (QLineEdit *e : {EdInSuCompany, EdInSuUser, EdInSuTel, EdGyeYakJa, EdGyeYakJaNo, EdPiBoHeomJa, EdPiBoHeomJaNo, EdZipCode, EdJuSo})
            e->clear();
        setAgeBand(QString());
    }
    for (QLineEdit *e : {EdInSuNo, EdGiGanTime1, EdGiGanTime2, EdBiGo2}) e->clear();
    DeGiGanDate1->clearDate();
    DeGiGanDate2->clearDate();
    for (MoneyEdit *e : {EdGaIbPercent, EdDaeInPercent, EdImuiPercent, EdStandPercent}) e->setValue(Money());
    for (const Coverage &c : std::as_const(m_coverages)) {
        c.notJoined->setChecked(true);
        c.premium->setValue(Money());
    }
    MemoYakKwan->clear();
    updateTotal();
    EdHwanKeub->setValue(Money());
    EdRealCoin->setValue(Money());
    EdSumNabIb->setValue(Money());
    EdAddNabIb->setValue(Money());
    EdUseNabIb->setValue(Money());
    DeBunNabDate->clearDate();
}

// Loads row 0 only, so the caller must pass a non-empty result. It sets m_addNo and m_loadedDate,
// which mark the contract in work for later saves and ledger reads.
void TFmBoHeom::loadContract(const DbRows &rows)
{
    auto text = [&rows](const char *column) { return rows.text(0, QLatin1String(column)); };
    auto amount = [&rows](const char *column) { return rows.money(0, QLatin1String(column)); };
    m_addNo = int(rows.integer(0, QStringLiteral("ADDNO")));
    m_loadedDate = text("GYEYAKDATE").trimmed();
    DeGyeYakDate->setDateText(m_loadedDate);
    EdInSuNo->setText(text("INSUNO"));
    EdInSuCompany->setText(text("INSUCOMPANY"));
    EdInSuUser->setText(text("INSUUSER"));
    EdInSuTel->setText(text("INSUTEL"));
    EdGyeYakJa->setText(text("GYEYAKJA"));
    EdGyeYakJaNo->setText(text("GYEYAKJANO"));
    EdPiBoHeomJa->setText(text("PIBOHEOMJA"));
    EdPiBoHeomJaNo->setText(text("PIBOHEOMJANO"));
    setAgeBand(text("USERAGE"));
    // "-" is how an empty code is stored: the box shows it empty.
    EdZipCode->setText(text("ZIPCODE").trimmed() == QLatin1String("-") ? QString() : text("ZIPCODE"));
    EdJuSo->setText(text("JUSO"));
    DeGiGanDate1->setDateText(text("GIGANDATE1").trimmed());
    EdGiGanTime1->setText(text("GIGANTIME1"));
    DeGiGanDate2->setDateText(text("GIGANDATE2").trimmed());
    EdGiGanTime2->setText(text("GIGANTIME2"));
    EdBiGo2->setText(text("BIGO2"));
    EdGaIbPercent->setValue(amount("GAIBPERCENT"));
    EdDaeInPercent->setValue(amount("DAEINPERCENT"));
    EdImuiPercent->setValue(amount("IMUIPERCENT"));
    EdStandPercent->setValue(amount("STANDPERCENT"));
    // A coverage is joined only when its flag column is exactly 1. Its premium comes from the
    // column name plus "COIN", for example DAEIN1COIN. Setting these fires updateTotal, so the
    // stored total must be set after this loop to stand.
    for (const Coverage &c : std::as_const(m_coverages)) {
        const bool joined = rows.integer(0, c.column) == 1;
        (joined ? c.joined : c.notJoined)->setChecked(true);
        c.premium->setValue(rows.money(0, c.column + QStringLiteral("COIN")));
    }
    MemoYakKwan->setPlainText(text("YAKKWAN"));
    // The stored total stands until a premium is changed on the screen.
    EdToTalCoin->setValue(amount("TOTALCOIN"));
    // Fills the installment counts and the refund and real totals from the same row.
    showCounters(rows);
    const QString next = text("BUNNABDATE").trimmed();
    // "-  -" is treated like an empty date, so the next installment date shows empty.
    DeBunNabDate->setDateText(next == QLatin1String("-  -") ? QString() : next);
}

// The checks before anything is written: dates, lengths, amounts.
bool TFmBoHeom::checkInputs()
{
    // Shows the message, moves the focus to the offending field and returns false, so each check
    // can return it directly. Only the first failing check is reported.
    auto refuse = [this](QWidget *input, const QString &text) {
        m_ctx.prompt.message(text);
        input->setFocus();
        return false;
    };
    // The contract date, both period dates and the payment date must always be valid dates. The
    // change date and next installment date may be left empty.
    if (!DeGyeYakDate->hasValidDate()) return refuse(DeGyeYakDate, QStringLiteral("계약일을 바르게 입력하세요"));
    for (DateEdit *d : {DeGiGanDate1, DeGiGanDate2})
        if (!d->hasValidDate()) return refuse(d, QStringLiteral("보험기간이 날짜 형식에 맞지 않습니다. 바르게 입력하세요"));
    // A change date left empty records no change; a partly typed one is refused
    // rather than dropping the refund or surcharge unseen.
    const QString change = DeChangeDate->dateText().trimmed();
    if (!change.isEmpty() && change != QLatin1String("-  -") && !DeChangeDate->hasValidDate())
        return refuse(DeChangeDate, QStringLiteral("보험변경일자가 날짜 형식에 맞지 않습니다. 바르게 입력하세요"));
    const QString next = DeBunNabDate->dateText().trimmed();
    if (!next.isEmpty() && next != QLatin1String("-  -") && !DeBunNabDate->hasValidDate())
        return refuse(DeBunNabDate, QStringLiteral("차회 보험 분납일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요"));
    if (!DeNabBuDate->hasValidDate()) return refuse(DeNabBuDate, QStringLiteral("보험료 납부일이 날짜 형식에 맞지 않습니다. 바르게 입력하세요"));
    // Each text field with its label for messages and its limit. EdBiGo2 is measured as typed and
    // every other field after trimming, so surrounding spaces count only for the contract remarks.
    const QList<std::tuple<QLineEdit *, QString, int>> texts = {
        {EdCarNo, QStringLiteral("차량번호"), 30},      {EdInSuNo, QStringLiteral("증서번호"), 30},
        {EdInSuCompany, QStringLiteral("보험회사"), 40}, {EdInSuUser, QStringLiteral("보험사 담당자"), 30},
        {EdInSuTel, QStringLiteral("보험사 연락처"), 30}, {EdGyeYakJa, QStringLiteral("계약자 성명"), 30},
        {EdGyeYakJaNo, QStringLiteral("계약자 주민번호"), 30}, {EdPiBoHeomJa, QStringLiteral("피보험자 성명"), 30},
        {EdPiBoHeomJaNo, QStringLiteral("피보험자 주민번호"), 30}, {EdJuSo, QStringLiteral("주소"), 100},
        {EdBiGo2, QStringLiteral("비고"), 50},          {EdChangeBigo, QStringLiteral("보험 변경 내용"), 100},
        {EdNabBuBigo, QStringLiteral("비고"), 100}};
    for (const auto &[input, label, bytes] : texts)
        if (!checkBytes(m_ctx.prompt, input, input == EdBiGo2 ? input->text() : TrimText(input->text()), label, bytes)) return false;
    // The change amount is checked on its own because it may be negative: a refund is entered
    // below zero, a surcharge above. All the other amounts, including every premium, must be zero
    // or more.
    if (!checkAmounts(m_ctx.prompt, {EdChangeMoney})) return false;
    QList<MoneyEdit *> amounts = {EdGaIbPercent, EdDaeInPercent, EdImuiPercent, EdStandPercent, EdSumNabIb, EdAddNabIb, EdNabBuMoney};
    for (const Coverage &c : std::as_const(m_coverages)) amounts << c.premium;
    return checkNotNegative(m_ctx.prompt, amounts, QStringLiteral("금액은 0 이상으로 입력하세요."));
}

} // namespace dovra
