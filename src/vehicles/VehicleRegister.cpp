/*
 * Holds the vehicle register's field table and the card's tab order as two lists, each built on
 * the first call and kept for the life of the program. Both are keyed by the CAR column names, so
 * a caller can find a card input in the register by its column. vehicleCardOrder is a subset of
 * vehicleRegister in a different sequence, so the two orders must not be mixed up.
 */
#include "VehicleRegister.h"

namespace dovra {

// Each entry gives the column, a heading, a size, a flag, the card's label and the input's object
// name, with an optional trailing flag. The static local is built once, and the returned reference
// stays valid for as long as the program runs.
const QList<RegisterField> &vehicleRegister()
{
    // 관리비 is an amount (its own money input); 사용여부 is the radio group's "사용" / "미사용".
    static const QList<RegisterField> fields = {
        {QStringLiteral("CARNO"), QStringLiteral("차량번호"), 30, false, QStringLiteral("차량번호"), QStringLiteral("EdCarNo")},
        {QStringLiteral("WORKSPOT"), QStringLiteral("근무지"), 50, false, QStringLiteral("근무지"), QStringLiteral("EdWorkSpot")},
        {QStringLiteral("SANGHO"), QStringLiteral("상호"), 50, false, QStringLiteral("상   호"), QStringLiteral("edSangHo")},
        {QStringLiteral("BOSS"), QStringLiteral("대표자"), 30, false, QStringLiteral("대표자"), QStringLiteral("edBoss")},
        {QStringLiteral("BIZNO"), QStringLiteral("사업자번호"), 30, false, QStringLiteral("사업자번호"), QStringLiteral("EdBizNo")},
        {QStringLiteral("UPTE"), QStringLiteral("업태"), 50, false, QStringLiteral("업  태"), QStringLiteral("EdUpTe")},
        {QStringLiteral("JONGMOK"), QStringLiteral("종목"), 50, false, QStringLiteral("종  목"), QStringLiteral("edJongMok")},
        {QStringLiteral("TEL"), QStringLiteral("전화번호"), 30, false, QStringLiteral("전화번호"), QStringLiteral("EdTel")},
        {QStringLiteral("JUMINNO"), QStringLiteral("주민번호"), 30, false, QStringLiteral("주민번호"), QStringLiteral("EdJuminNo")},
        {QStringLiteral("CARNAME"), QStringLiteral("차명"), 30, false, QStringLiteral("차  명"), QStringLiteral("EdCarName")},
        {QStringLiteral("LOAD"), QStringLiteral("적재"), 30, false, QStringLiteral("적  재"), QStringLiteral("edLoad")},
        {QStringLiteral("TON"), QStringLiteral("톤수"), 30, false, QStringLiteral("톤  수"), QStringLiteral("edTon")},
        {QStringLiteral("CARYEAR"), QStringLiteral("연식"), 30, false, QStringLiteral("연  식"), QStringLiteral("EdCarYear")},
        {QStringLiteral("CHARDAENO"), QStringLiteral("차대번호"), 30, false, QStringLiteral("차대번호"), QStringLiteral("EdCharDae")},
        {QStringLiteral("MANAGEBI"), QStringLiteral("관리비"), 0, true, QStringLiteral("관리비"), QStringLiteral("CeManageBi")},
        {QStringLiteral("CNOTIFY"), QStringLiteral("신고여부"), 30, false, QStringLiteral("신고여부"), QStringLiteral("edNotify")},
        {QStringLiteral("CARJU"), QStringLiteral("차주"), 30, false, QStringLiteral("차  주"), QStringLiteral("edCarJu")},
        {QStringLiteral("HOMETAX"), QStringLiteral("홈택스"), 30, false, QStringLiteral("홈택스"), QStringLiteral("edHomeTax")},
        {QStringLiteral("NAPSEND"), QStringLiteral("납부서발송"), 30, false, QStringLiteral("납부서발송"), QStringLiteral("edNapSend")},
        {QStringLiteral("CARSAYONG"), QStringLiteral("사용여부"), 10, false, QStringLiteral("차량사용여부"), QStringLiteral("RgCarSaYong")},
        {QStringLiteral("USEJUSO1"), QStringLiteral("사업장주소"), 100, false, QStringLiteral("사업장주소"), QStringLiteral("EdUseJuso1"), true},
        {QStringLiteral("USEJUSO2"), QStringLiteral("우편주소"), 100, false, QStringLiteral("우편주소"), QStringLiteral("EdUseJuso2"), true},
        {QStringLiteral("ETC"), QStringLiteral("기타"), 100, false, QStringLiteral("기  타"), QStringLiteral("edETc"), true},
    };
    // Of the 23 entries, MANAGEBI is the only one with size 0 and the flag set. The three 100-wide
    // entries (USEJUSO1, USEJUSO2, ETC) are the only ones carrying the trailing true.
    return fields;
}

// Lists 21 of the register's 23 columns; MANAGEBI and CARSAYONG are left out.
const QStringList &vehicleCardOrder()
{
    // This is not the list order: CNOTIFY is followed by USEJUSO1, USEJUSO2 and ETC, and only then
    // by CARJU, HOMETAX and NAPSEND. In the register those three come before CARSAYONG and the
    // addresses.
    static const QStringList order = {QStringLiteral("CARNO"), QStringLiteral("WORKSPOT"), QStringLiteral("SANGHO"), QStringLiteral("BOSS"), QStringLiteral("BIZNO"), QStringLiteral("UPTE"), QStringLiteral("JONGMOK"), QStringLiteral("TEL"), QStringLiteral("JUMINNO"), QStringLiteral("CARNAME"), QStringLiteral("LOAD"), QStringLiteral("TON"), QStringLiteral("CARYEAR"), QStringLiteral("CHARDAENO"), QStringLiteral("CNOTIFY"), QStringLiteral("USEJUSO1"), QStringLiteral("USEJUSO2"), QStringLiteral("ETC"), QStringLiteral("CARJU"), QStringLiteral("HOMETAX"), QStringLiteral("NAPSEND")};
    return order;
}

} // namespace dovra
