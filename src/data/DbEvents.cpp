#include "DbEvents.h"

#include "DbError.h"
#include "FbDatabase.h"
#include "TDM.h"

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
    if (m_db.isConnected()) attachWatch();
}

void DbEvents::stop()
{
    m_wanted = false;
    m_db.attachedHook = nullptr;
    m_db.detachingHook = nullptr;
    detachWatch();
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
    QStringList fired;
    try {
        fired = m_watch->fired();
    } catch (const DbError &) {
        // The attachment went (a server restart): the connection's next attach brings it back.
        detachWatch();
        return;
    }
    for (const QString &name : std::as_const(fired)) m_pending.insert(name.mid(6)); // "DOVRA_"
    if (!m_pending.isEmpty() && !m_merge.isActive()) m_merge.start();
}

} // namespace dovra
