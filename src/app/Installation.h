#pragma once

#include <QString>

namespace dovra {

// Creates a fresh installation folder: "Norvi.ini", data/MYCAR.FDB with the
// full schema and the title picture. Nothing is touched when the folder
// already holds a database or a "Norvi.ini".
class Installation {
public:
    enum class Result { Created, AlreadyInstalled, Failed };

    static Result create(const QString &folder, bool demo, QString *message);
    // Fills a new installation's database with a small set of sample data.
    static void addDemoData(const QString &folder);
    // The user's own installation folder (~/dovra/), used when no other is given.
    static QString personalFolder();
    // The database file of an installation folder, whatever its case; empty when none.
    static QString existingDatabase(const QString &folder);
};

} // namespace dovra
