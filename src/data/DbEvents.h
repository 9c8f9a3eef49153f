#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace dovra {

class DbConnection;
class FbDatabase;
class FbEventWatch;

// Saves made on other PCs, as they commit: the start-up upgrade gives every
// listed table a trigger that posts "DOVRA_<TABLE>"; this listener holds an
// attachment of its own beside the connection's, asks for those events, and
// tells on the Qt event loop which tables changed, merged over a short
// moment. It follows the connection: gone while the connection is closed
// (a backup on an embedded database), back when it attaches again (after a
// server restart too). Nothing runs between events.
class DbEvents : public QObject {
    Q_OBJECT
public:
    explicit DbEvents(DbConnection &db, QObject *parent = nullptr);
    ~DbEvents() override;

    // The tables the screens list, each with its event.
    static const QStringList &tables();
    static QString eventName(const QString &table) { return QStringLiteral("DOVRA_") + table; }

    // Starts listening now and after every attach of the connection; stop() ends it.
    void start();
    void stop();
    bool listening() const { return m_watch != nullptr; }
    static constexpr int kMergeMs = 300;
    // This program's own commits, told by the connection before each commit
    // (see DbConnection::ownPosts): that many of each table's next events are
    // its own and are not told. An own count whose events never come (the
    // listener was away) is let go after kOwnForgetMs.
    void expectOwn(const QHash<QString, int> &counts);
    static constexpr int kOwnForgetMs = 10000;

signals:
    void changed(const QStringList &tables);

private:
    void attachWatch();
    void detachWatch() noexcept;
    void delivered();

    DbConnection &m_db;
    std::unique_ptr<FbDatabase> m_own;
    std::unique_ptr<FbEventWatch> m_watch;
    QSet<QString> m_pending;
    struct Own {
        qint64 count = 0;
        qint64 toldAt = 0; // ms since the epoch
    };
    QHash<QString, Own> m_ownPosts;
    QTimer m_merge;
    bool m_wanted = false;
};

} // namespace dovra
