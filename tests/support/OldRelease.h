#pragma once

#include "data/TDM.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace dovra::test {

// Builds, at path, a database the way an older release delivered it: money
// as NUMERIC(15,2), no VARCH3 domain, CARRENT without ENTERNAME / CARNAME /
// EXPCHK, BUSINESS without the photo columns, no BIZMEMO or BIZSAJIN; and
// puts CP949 text (and amounts with cents) in every table.
// withCarRent = false leaves CARRENT out altogether.
void createOldReleaseDatabase(const QString &path, bool withCarRent = true);

// Every user table's rows with text read as raw bytes (hex), in a stable
// order: table -> lines. Only the columns listed in 'columns' when given.
using Snapshot = QMap<QString, QStringList>;
Snapshot snapshot(DbConnection &db, QMap<QString, QStringList> *columns);
Snapshot snapshot(DbConnection &db, const QMap<QString, QStringList> &columns);

} // namespace dovra::test
