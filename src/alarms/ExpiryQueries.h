#pragma once

#include <QString>

namespace dovra {

// The inspection and insurance expiries the expiry list and the start page share.
enum class ExpiryKind { Inspection = 0, InsuranceEnd = 1, Instalment = 2 };

// The kind named by the data module's ExpiryMode ("GUMSA", "BOHEOM", "BUNNAP").
ExpiryKind expiryKindOf(const QString &expiryMode);
// Per vehicle its latest inspection end, insurance end or next instalment
// date inside the period; ownerFilter is the user's " and userno=…" or empty.
// The day of a row is ENDDAY, for an instalment STARTDAY.
QString expirySql(ExpiryKind kind, const QString &from, const QString &to, const QString &ownerFilter);

} // namespace dovra
