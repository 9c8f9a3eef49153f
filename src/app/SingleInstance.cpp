#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace dovra {

namespace {
// Each desktop user of a shared PC has a copy of their own.
QString userKey()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}
} // namespace

SingleInstance::SingleInstance(const QString &baseName, const QString &installation, QObject *parent)
    : QObject(parent)
    , m_name(QStringLiteral("PREVINST:") + baseName + QLatin1Char(':') + userKey())
{
    // Two installations of one user (a trial copy beside the real one) run
    // side by side; one folder reached through a link is the same folder.
    if (!installation.isEmpty()) {
        const QString resolved = QFileInfo(installation).canonicalFilePath();
        const QString folder = resolved.isEmpty() ? QDir::cleanPath(QDir(installation).absolutePath()) : resolved;
        m_name += QLatin1Char(':') + QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    }
}

bool SingleInstance::claim()
{
    {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(1000)) {
            probe.write("activate\n");
            probe.waitForBytesWritten(1000);
            probe.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: a socket file left by a copy that crashed is stale.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) return true; // run anyway rather than refuse to start
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            emit activateRequested();
        }
    });
    return true;
}

} // namespace dovra
