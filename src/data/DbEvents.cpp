#include "DbEvents.h"

#include "DbError.h"
#include "FbDatabase.h"
#include "TDM.h"

#include <QDateTime>
#include <QMetaObject>
#include <QPointer>

namespace dovra {

const QStringList &DbEvents::tables()
{
    static const QStringList names = {QStringLiteral("CAR"),      QStringLiteral("CARCHECK"), QStringLiteral("BUSINESS"),
                                      QStringLiteral("CARRENT"),  QStringLiteral("CAROIL"),   QStringLiteral("CARFIX"),
                                      QStringLiteral("CARFEE"),   QStringLiteral("BOHEOM"),   QStringLiteral("NABBUKEUM"),
                                      QStringLiteral("CARALARM"), QStringLiteral("USERID")};
    return names;
}

DbEvents::DbEvents(DbConnection &db, QObject *parent)
    : QObject(parent)
    , m_db(db)
{
    m_merge.setSingleShot(true);
    m_merge.setInterval(kMergeMs);
    connect(&m_merge, &QTimer::timeout, this, [this] {
        QStringList tables(m_pending.begin(), m_pending.end());
        tables.sort();
        m_pending.clear();
        if (!tables.isEmpty()) emit changed(tables);
    });
}

DbEvents::~DbEvents()
{
    stop();
}

void DbEvents::start()
{
    m_wanted = true;
    m_db.attachedHook = [this] { attachWatch(); };
    m_db.detachingHook = [this] { detachWatch(); };
    m_db.ownPosts = [this](const QHash<QString, int> &counts) { expectOwn(counts); };
    if (m_db.isConnected()) attachWatch();
}

void DbEvents::stop()
{
    m_wanted = false;
    m_db.attachedHook = nullptr;
    m_db.detachingHook = nullptr;
    m_db.ownPosts = nullptr;
    detachWatch();
}

void DbEvents::expectOwn(const QHash<QString, int> &counts)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        Own &own = m_ownPosts[it.key()];
        if (now - own.toldAt > kOwnForgetMs) own.count = 0;
        own.count += it.value();
        own.toldAt = now;
    }
}

void DbEvents::attachWatch()
{
    if (!m_wanted) return;
    detachWatch();
    try {
        const DbConnection::Target target = m_db.lastTarget();
        m_own = std::make_unique<FbDatabase>();
        m_own->attach(target.database, TDM::serverUser(), TDM::serverPassword(), target.engine);
        QStringList names;
        for (const QString &t : tables()) names << eventName(t);
        // Told on Firebird's thread, under the watch's lock (so never after the
        // watch is gone, and the watch goes before this object): the work is
        // posted to this object's thread.
        m_watch = m_own->watchEvents(names, [this] { QMetaObject::invokeMethod(this, &DbEvents::delivered, Qt::QueuedConnection); });
    } catch (const DbError &) {
        // No listener this time (an older server, a database without the
        // triggers still opens); the next attach tries again.
        m_watch.reset();
        m_own.reset();
    }
}

void DbEvents::detachWatch() noexcept
{
    m_watch.reset();
    if (m_own) m_own->detach();
    m_own.reset();
}

void DbEvents::delivered()
{
    if (!m_watch) return;
    QList<QPair<QString, quint32>> fired;
    try {
        fired = m_watch->firedCounts();
    } catch (const DbError &) {
        // The attachment went (a server restart): the connection's next attach brings it back.
        detachWatch();
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const auto &named : std::as_const(fired)) {
        const QString table = named.first.mid(6); // "DOVRA_"
        qint64 others = named.second;
        // Posts of this program's own commits are taken off first; what is
        // left was another PC's.
        auto own = m_ownPosts.find(table);
        if (own != m_ownPosts.end()) {
            if (now - own->toldAt > kOwnForgetMs) own->count = 0;
            const qint64 mine = std::min(own->count, others);
            own->count -= mine;
            others -= mine;
            if (own->count == 0) m_ownPosts.erase(own);
        }
        if (others > 0) m_pending.insert(table);
    }
    if (!m_pending.isEmpty() && !m_merge.isActive()) m_merge.start();
}

} // namespace dovra
