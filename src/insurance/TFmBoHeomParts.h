#pragma once

// The insurance window's own small parts, shared by its files (the
// contract form, the coverages and ledger, the renewal and history).

#include "ui/Inputs.h"
#include "data/NumberFormat.h"

#include <QLineEdit>
#include <QStringList>

namespace dovra {

namespace {
inline const QString kNetworkLookup = QStringLiteral("\"검색\"을 클릭하여 네트웍 연결이 정상인지 확인하세요");
inline const QString kSearchFirst = QStringLiteral("보험 자료를 먼저 검색하세요.");
inline const QString kNothingToDelete = QStringLiteral("등록된 자료가 없어서 자료를 삭제 할 수 없습니다.");
inline const QString kDeleteFailed = QStringLiteral("자료를 삭제시 오류가 발생하였습니다.");

inline QString money(const QVariant &v)
{
    return formatValue(v, QStringLiteral("#,0"));
}

inline QLineEdit *lineEdit(const char *name, int width = 0)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    if (width) e->setMaximumWidth(width);
    return e;
}

inline DateEdit *dateEdit(const char *name)
{
    auto *e = new DateEdit;
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(110);
    return e;
}

inline MoneyEdit *moneyEdit(const char *name, const QString &format = QStringLiteral("#,0"), int width = 120)
{
    auto *e = new MoneyEdit(nullptr, format);
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(width);
    return e;
}

inline MoneyEdit *readOnlyMoney(const char *name, int width = 120)
{
    MoneyEdit *e = moneyEdit(name, QStringLiteral("#,0"), width);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0f0; }"));
    return e;
}

// A mask box whose empty text is the mask's separator alone ("-", ":").
inline QLineEdit *maskEdit(const char *name, const QString &mask, int width)
{
    QLineEdit *e = lineEdit(name, width);
    e->setInputMask(mask);
    return e;
}

// The driver-age bands as the screen shows them; stored without "만".
inline const QStringList kAgeBands = {QStringLiteral("전연령"), QStringLiteral("만21세"), QStringLiteral("만24세"),
                               QStringLiteral("만26세"), QStringLiteral("만30세"), QStringLiteral("만35세"),
                               QStringLiteral("만38세"), QStringLiteral("만43세"), QStringLiteral("만48세")};
} // namespace

} // namespace dovra
