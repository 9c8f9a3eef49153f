#pragma once

#include "ui/PickList.h"

namespace dovra {

struct ScreenContext;

// The vehicle pick list of the rental screens: by number or by name, only
// the user's own vehicles when the user sees only their own rows.
class VehiclePicker : public PickList {
    Q_OBJECT
public:
    VehiclePicker(QWidget *host, ScreenContext &context);
    // Fills and shows the list for the text of byNumber (CarNo) or byName (CarName).
    bool open(QLineEdit *input, bool byNumber);

private:
    ScreenContext &m_ctx;
};

} // namespace dovra
