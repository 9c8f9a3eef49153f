#pragma once

#include "ui/PickList.h"

namespace dovra {

struct ScreenContext;

// The vehicle pick list of the running-cost logs: number, name, load and
// tonnage, only the user's own vehicles when the user sees only their own
// rows, vehicles out of use left out when asked.
class CostVehiclePicker : public PickList {
    Q_OBJECT
public:
    CostVehiclePicker(QWidget *host, ScreenContext &context);
    // Fills and shows the list for the text of input, by number or by name.
    bool open(QLineEdit *input, bool byNumber, bool hideOutOfUse);

private:
    ScreenContext &m_ctx;
};

// A one-column pick list over a name list ("select DOCUMENT from CarOilCom …").
// open() shows it only when something matches; false when nothing did (the
// typed text then stands) or the lookup failed (the user has been told).
class NamePicker : public PickList {
    Q_OBJECT
public:
    NamePicker(QWidget *host, ScreenContext &context, const QString &objectName, const QList<Column> &columns, QString sql);
    bool open(QLineEdit *input);

private:
    ScreenContext &m_ctx;
    QString m_sql; // %1: the LIKE pattern, quoted
};

} // namespace dovra
