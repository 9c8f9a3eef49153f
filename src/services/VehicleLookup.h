#pragma once

#include "ui/PickList.h"

namespace dovra {

struct ScreenContext;

// The vehicle pick list of the running-cost logs and the insurance screen:
// number, name, load and tonnage, only the user's own vehicles when the user
// sees only their own rows, vehicles out of use left out when asked.
class VehicleLookup : public PickList {
    Q_OBJECT
public:
    VehicleLookup(QWidget *host, ScreenContext &context);
    // Fills and shows the list for the text of input, by number or by name.
    bool open(QLineEdit *input, bool byNumber, bool hideOutOfUse);
    // Told when the lookup itself fails.
    static QString failedMessage() { return QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요"); }

private:
    ScreenContext &m_ctx;
};

} // namespace dovra
