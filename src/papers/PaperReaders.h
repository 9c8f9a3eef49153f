#pragma once

#include "PaperLayout.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

namespace dovra {

class TDM;

// Settings kept in LOMBA.INI for the papers.
QString defaultClauses();
QString paperClauses(const TDM &dm);
bool writePaperClauses(const TDM &dm, const QString &text);
bool paperTaxIncluded(const TDM &dm);
// One line of the settings file holds the clause text: line breaks and backslashes escaped.
QString escapeSettingText(const QString &text);
QString unescapeSettingText(const QString &text);

// Reading what the papers print. Each throws DbError when the database
// cannot answer; a missing record gives empty fields.
PaperParty readCompanyParty(TDM &dm);
PaperParty readClientParty(TDM &dm, const QString &clientName);
// The stored contract with its vehicle's load; false when there is no such contract.
bool readPaperContract(TDM &dm, const QString &seqNo, PaperContract *out);
// Every contract of the client whose period touches the month (first day of
// the month to its last), by start day.
QList<PaperContract> readClientMonth(TDM &dm, const QString &clientName, const QDate &month);
// The vehicle's name and load from the register; false when it is not registered.
bool readPaperVehicle(TDM &dm, const QString &carNo, QString *name, QString *load);
// The seal picture named in PALVO.INI; null when there is none or it cannot be read.
QImage readSealPicture(const TDM &dm);

} // namespace dovra
