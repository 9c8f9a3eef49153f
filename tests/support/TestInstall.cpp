/*
 * Sets up a temporary installation. In the default mode it uses the normal installer. In server
 * mode it opens the folder to the server's user, creates the database through a local server, and
 * writes Norvi.ini to point at it. It also provides helpers that read an environment switch and
 * run a server control script.
 */
#include "TestInstall.h"

#include "app/Installation.h"
#include "data/IniFile.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace dovra::test {

TestInstall::TestInstall(bool serverMode)
{
    if (!serverMode) {
        QString message;
        auto r = Installation::create(m_dir.path(), false, &message);
        // A failed install is recorded as a test failure, but construction still completes.
        if (r != Installation::Result::Created) ADD_FAILURE() << message.toStdString();
        return;
    }
    // The server runs as its own user: it must be able to enter the folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::Permissions(0x7777));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QFile::setPermissions(m_dir.path() + QStringLiteral("/data"), QFileDevice::Permissions(0x7777));
    // Created through the server at localhost, port 3050, not through the embedded engine.
    Schema::createDatabase(QStringLiteral("localhost/3050:") + databaseFile(), false);
    writeNorvi(folder() + QStringLiteral("data/"), QStringLiteral(" localhost "));
}

void TestInstall::writeNorvi(const QString &dataPath, const QString &serverName) const
{
    IniFile ini(folder() + QStringLiteral("Norvi.ini"));
    ini.writeString(QStringLiteral("Norvi"), QStringLiteral("DataPath"), dataPath);
    ini.writeString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME"), serverName);
}

bool serverTestsEnabled()
{
    return qEnvironmentVariable("DOVRA_SERVER_TESTS") == QLatin1String("1");
}

bool controlServer(const QString &verb)
{
    QString script = qEnvironmentVariable("DOVRA_FBSERVER");
    if (script.isEmpty()) return false;
    // False when the script variable is unset; otherwise true only when the script exits with 0.
    return QProcess::execute(QStringLiteral("bash"), {script, verb}) == 0;
}

} // namespace dovra::test
