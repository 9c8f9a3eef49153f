#pragma once

#include "ui/PickList.h"

namespace dovra {

struct ScreenContext;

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
