#pragma once

#include "data/TDM.h"

#include <QTemporaryDir>
#include <memory>
#include <ostream>

// Failed expectations show texts as texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace dovra::test {

// A fresh installation folder with a new embedded database, removed afterwards.
class TestInstall {
public:
    // serverMode: the database is created through the local server and
    // "Norvi.ini" names LOCALHOST.
    explicit TestInstall(bool serverMode = false);

    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString databaseFile() const { return folder() + QStringLiteral("data/MYCAR.FDB"); }
    std::unique_ptr<TDM> makeDM() const { return std::make_unique<TDM>(folder()); }
    void writeNorvi(const QString &dataPath, const QString &serverName) const;

private:
    QTemporaryDir m_dir;
};

bool serverTestsEnabled();
// Runs scripts/fbserver.sh with the given verb; true on success.
bool controlServer(const QString &verb);

} // namespace dovra::test
