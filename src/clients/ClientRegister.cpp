/*
 * Defines the client register once, as function-local statics built on the first call and shared
 * by reference with every caller: the list's columns with their list titles, byte limits, card
 * labels and input object names, plus the card's tab order. The two orders differ only in where
 * MANAGER and ADDR sit, so the two wide inputs, ADDR and COMMENT, end the card.
 */
#include "ClientRegister.h"

namespace dovra {

const QList<RegisterField> &clientRegister()
{
    // Each entry is column, list title, byte limit, a flag, card label and input name, with a
    // trailing true for inputs the card lays out wide; entries without it take the struct's
    // default.
    static const QList<RegisterField> fields = {
        {QStringLiteral("CARNO"), QStringLiteral("거래처명"), 30, false, QStringLiteral("거래처명"), QStringLiteral("KeraeEdit")},
        {QStringLiteral("TEL"), QStringLiteral("전화번호"), 20, false, QStringLiteral("전화번호"), QStringLiteral("EdOfficeTel")},
        {QStringLiteral("FAX"), QStringLiteral("팩스번호"), 20, false, QStringLiteral("팩스번호"), QStringLiteral("EdOfficeFax")},
        {QStringLiteral("NAME"), QStringLiteral("대표자명"), 30, false, QStringLiteral("대표자명"), QStringLiteral("EdSaJang")},
        {QStringLiteral("SAUPJANO"), QStringLiteral("사업자등록번호"), 15, false, QStringLiteral("사업자번호"), QStringLiteral("NumEdit")},
        {QStringLiteral("EMAIL"), QStringLiteral("E-메일"), 30, false, QStringLiteral("E-메일"), QStringLiteral("EdMail")},
        {QStringLiteral("UPTE"), QStringLiteral("업태"), 50, false, QStringLiteral("업  태"), QStringLiteral("UpTaeEdit")},
        {QStringLiteral("JONGMOK"), QStringLiteral("종목"), 50, false, QStringLiteral("종  목"), QStringLiteral("UpJongEdit")},
        {QStringLiteral("ETCTEL"), QStringLiteral("기타연락처"), 30, false, QStringLiteral("기타연락처"), QStringLiteral("edEtcTel")},
        {QStringLiteral("ADDR"), QStringLiteral("주  소"), 100, false, QStringLiteral("주  소"), QStringLiteral("JusoEdit1"), true},
        {QStringLiteral("MANAGER"), QStringLiteral("담당자"), 30, false, QStringLiteral("담당자"), QStringLiteral("edManager")},
        // COMMENT is a reserved word: the column is always written quoted.
        {QStringLiteral("COMMENT"), QStringLiteral("비  고"), 100, false, QStringLiteral("비  고"), QStringLiteral("EtcEdit"), true},
    };
    return fields;
}

const QStringList &clientCardOrder()
{
    // The card places wide inputs by their position here, so ADDR and COMMENT must stay at indices
    // 10 and 11. Every name must also be in clientRegister(), because the card dereferences that
    // lookup unchecked.
    static const QStringList order = {QStringLiteral("CARNO"),  QStringLiteral("TEL"),     QStringLiteral("FAX"),     QStringLiteral("NAME"),
                                      QStringLiteral("SAUPJANO"), QStringLiteral("EMAIL"), QStringLiteral("UPTE"),    QStringLiteral("JONGMOK"),
                                      QStringLiteral("ETCTEL"), QStringLiteral("MANAGER"), QStringLiteral("ADDR"),    QStringLiteral("COMMENT")};
    return order;
}

} // namespace dovra
