#pragma once

#include <QObject>

class QLocalServer;

namespace dovra {

// Only one copy of the program runs for a user and an installation folder.
// The first copy listens on a local socket named "PREVINST:" + the
// executable's base name + ":" + the user (+ ":" + a short key of the
// installation folder); a second copy finds it, asks it to come to the front
// and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &baseName, const QString &installation = QString(), QObject *parent = nullptr);
    // True for the first copy. A second copy has sent its request when this returns false.
    bool claim();
    QString name() const { return m_name; }

signals:
    void activateRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace dovra
