/*
 * Wraps one Firebird attachment so that a lost connection is noticed, reads are retried once on a
 * fresh attachment, and writes report the events their triggers posted. On that wrapper sits the
 * save protocol: a write runs in one transaction, and a commit whose answer was lost is looked for
 * on new attachments until a time bound passes. TDM owns the connection and reads Norvi.ini to
 * choose between an embedded file and a server path. It also offers probes that test and restore
 * the attachment. While findLostCommit pauses, the connection is held, and every query, cursor,
 * execute or transaction start throws.
 */
#include "TDM.h"
#include "DbEvents.h"

#include "IniFile.h"
#include "RowStamp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>

#include <ibase.h>

namespace dovra {

// The callback is asked for the target on every connect, so a changed setting takes effect at the
// next attachment.
DbConnection::DbConnection(std::function<Target()> beforeConnect)
    : m_beforeConnect(std::move(beforeConnect))
{
}

void DbConnection::connect()
{
    m_target = m_beforeConnect();
    // Credentials come from TDM for every target. attachedHook runs only after a successful
    // attach, because a throwing attach skips it.
    m_db.attach(m_target.database, TDM::serverUser(), TDM::serverPassword(), m_target.engine);
    if (attachedHook) attachedHook();
}

void DbConnection::disconnect() noexcept
{
    // detachingHook runs before each detach, here and in forgetIfLost and reattach.
    if (detachingHook) detachingHook();
    m_db.detach();
}

void DbConnection::ensureOpen()
{
    if (!m_db.isAttached()) connect();
}

// Only a connection-lost error detaches, so ensureOpen attaches again on the next call; any other
// error leaves the attachment and its transaction in place.
void DbConnection::forgetIfLost(const DbError &error) noexcept
{
    if (!error.connectionLost()) return;
    if (detachingHook) detachingHook();
    m_db.detach();
}

// Counts each forced new attachment. TDM compares the count before and after an action to tell
// that a read reconnected on its own.
void DbConnection::reattach()
{
    if (detachingHook) detachingHook();
    m_db.detach();
    connect();
    ++m_reconnects;
}

// m_held is set only while findLostCommit pauses between attempts; commit and rollback do not
// check it.
void DbConnection::refuseWhileHeld() const
{
    if (m_held) throw DbError(QStringLiteral("the connection is looking for a save whose answer was lost"));
}

// Reads, in one row, the USER_TRANSACTION context variable named after each listed table's event,
// and keeps only counts above zero. Any failure other than a lost connection yields no counts
// instead of failing the write.
QHash<QString, int> DbConnection::ownPostCounts()
{
    QHash<QString, int> counts;
    QStringList terms;
    const QStringList &tables = DbEvents::tables();
    for (const QString &t : tables) terms << QStringLiteral("RDB$GET_CONTEXT('USER_TRANSACTION', '%1')").arg(DbEvents::eventName(t));
    try {
        const DbRows row = m_db.query(QStringLiteral("SELECT %1 FROM RDB$DATABASE").arg(terms.join(QStringLiteral(", "))));
        // The row check guards an empty result. A value that is not a number reads as 0 and is
        // left out.
        for (int i = 0; i < tables.size() && !row.isEmpty(); ++i) {
            const int n = valueText(row.value(0, i)).toInt();
            if (n > 0) counts.insert(tables[i], n);
        }
    } catch (const DbError &e) {
        forgetIfLost(e);
        if (e.connectionLost()) throw;
    }
    return counts;
}

DbRows DbConnection::query(const QString &sql, const QVariantList &params)
{
    refuseWhileHeld();
    // Observers are told before the connection is opened, so they see the statement even when
    // attaching fails.
    if (statementObserver) statementObserver(sql);
    if (readObserver) readObserver(sql, params);
    ensureOpen();
    // Read before the attempt, so the retry rule below rests on the state the statement ran in,
    // not on what forgetIfLost left behind.
    const bool inTransaction = m_db.inTransaction();
    try {
        return m_db.query(sql, params);
    } catch (const DbError &e) {
        forgetIfLost(e);
        // A read on its own is safe to run again on a new attachment; inside
        // a transaction the transaction is gone, and so is the caller's work.
        if (!e.connectionLost() || inTransaction) throw;
    }
    // Reached only for a lost connection outside a transaction: one new attachment and one more
    // try, whose failure goes to the caller.
    reattach();
    return m_db.query(sql, params);
}

// Works like query, but is retried after a lost connection whether or not a transaction was open.
std::unique_ptr<FbCursor> DbConnection::openCursor(const QString &sql, const QVariantList &params)
{
    refuseWhileHeld();
    if (statementObserver) statementObserver(sql);
    if (readObserver) readObserver(sql, params);
    ensureOpen();
    try {
        return m_db.openCursor(sql, params);
    } catch (const DbError &e) {
        forgetIfLost(e);
        if (!e.connectionLost()) throw;
    }
    reattach();
    return m_db.openCursor(sql, params);
}

// Never retried: any error is rethrown after forgetIfLost.
FbDatabase::ExecResult DbConnection::execute(const QString &sql, const QVariantList &params)
{
    refuseWhileHeld();
    if (statementObserver) statementObserver(sql);
    ensureOpen();
    // own is true when the caller has no transaction open. Only then does this call commit, and
    // only then does it tell dataWritten; for the caller's transactions, commit tells it.
    const bool own = !m_db.inTransaction();
    try {
        if (own && ownPosts) {
            // A transaction of its own, so that what its triggers posted can
            // be read before it commits.
            m_db.startTransaction();
            FbDatabase::ExecResult result;
            try {
                result = m_db.execute(sql, params);
            } catch (const DbError &) {
                try {
                    // The rollback's own error is swallowed, so the statement's error is the one
                    // rethrown.
                    m_db.rollback();
                } catch (const DbError &) {
                }
                throw;
            }
            // Counts are read and handed to ownPosts before the commit, while the transaction's
            // context variables can still be read.
            const QHash<QString, int> counts = ownPostCounts();
            if (!counts.isEmpty() && ownPosts) ownPosts(counts);
            m_db.commit();
            if (dataWritten) dataWritten();
            return result;
        }
        const FbDatabase::ExecResult result = m_db.execute(sql, params);
        if (own && dataWritten) dataWritten();
        return result;
    } catch (const DbError &e) {
        forgetIfLost(e);
        throw;
    }
}

void DbConnection::startTransaction()
{
    refuseWhileHeld();
    ensureOpen();
    try {
        m_db.startTransaction();
        return;
    } catch (const DbError &e) {
        forgetIfLost(e);
        if (!e.connectionLost()) throw;
    }
    reattach();
    m_db.startTransaction();
}

// The order is ownPosts before the commit, then dataWritten, then afterCommit. A failed commit
// skips both later hooks and rethrows after forgetIfLost.
void DbConnection::commit()
{
    try {
        if (ownPosts) {
            const QHash<QString, int> counts = ownPostCounts();
            // Told before the commit: its events may arrive as soon as it is done.
            if (!counts.isEmpty() && ownPosts) ownPosts(counts);
        }
        m_db.commit();
        if (dataWritten) dataWritten();
        if (afterCommit) afterCommit();
    } catch (const DbError &e) {
        forgetIfLost(e);
        throw;
    }
}

void DbConnection::rollback()
{
    try {
        m_db.rollback();
    } catch (const DbError &e) {
        forgetIfLost(e);
        throw;
    }
}

// An exact name wins; otherwise the first listed entry that matches ignoring case. The result is
// empty when the folder is missing or nothing matches.
QString findFileAnyCase(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!dir.exists()) return QString();
    const QStringList names = dir.entryList(QDir::Files);
    if (names.contains(name)) return dir.filePath(name);
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return QString();
}

// Returns false when the rollback itself fails, which the write helpers below turn into
// ConnectionLost.
bool rollbackAfterError(DbConnection &db)
{
    try {
        db.rollback();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

FbDatabase::ExecResult executeOnRow(DbConnection &db, const QString &sql, const QVariantList &params)
{
    FbDatabase::ExecResult result = db.execute(sql, params);
    // Zero affected rows is reported as RowGoneError, which writeInTransaction maps to RowGone.
    if (result.affected == 0) throw RowGoneError();
    return result;
}

// Runs work between startTransaction and commit. Row errors and ordinary DbErrors roll back and
// give RowChanged, RowGone or Failed, or ConnectionLost when that rollback fails; error receives a
// DbError's message. A lost connection before the commit is plain ConnectionLost. One during the
// commit asks findLostCommit whether the write landed, when wasWritten is given.
WriteResult writeInTransaction(DbConnection &db, const std::function<void()> &work, QString *error, const std::function<bool()> &wasWritten)
{
    bool committing = false;
    try {
        db.startTransaction();
        work();
        // Set just before the commit, so only a failure inside commit counts as a save that may
        // have been written.
        committing = true;
        db.commit();
        return WriteResult::Written;
    } catch (const RowChangedError &) {
        return rollbackAfterError(db) ? WriteResult::RowChanged : WriteResult::ConnectionLost;
    } catch (const RowGoneError &) {
        return rollbackAfterError(db) ? WriteResult::RowGone : WriteResult::ConnectionLost;
    } catch (const DbError &e) {
        if (error) *error = e.message();
        if (!e.connectionLost()) return rollbackAfterError(db) ? WriteResult::Failed : WriteResult::ConnectionLost;
    }
    // The connection is gone, and with it the transaction. Only a commit
    // whose answer was lost may have been written: look on new attachments.
    db.disconnect();
    if (committing && wasWritten) {
        switch (findLostCommit(db, wasWritten)) {
        case LostCommit::Stored:
            return WriteResult::Written;
        case LostCommit::Uncertain:
            return WriteResult::Uncertain;
        case LostCommit::NotStored:
            break;
        }
    }
    return WriteResult::ConnectionLost;
}

// Tries at once, then every retryMs until boundMs has passed. Each attempt detaches, attaches and
// asks wasWritten, which gives Stored or NotStored. A non-connection error, the bound or a cancel
// from wait.pause ends the search as Uncertain, and saveUncertain is then called.
// wait.waiting(true) is called once, on the first wait, and wait.waiting(false) at the end.
LostCommit findLostCommit(DbConnection &db, const std::function<bool()> &wasWritten)
{
    const DbConnection::LostCommitWait &wait = db.lostCommitWait;
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    bool cancelled = false;
    LostCommit result = LostCommit::Uncertain;
    for (;;) {
        try {
            db.disconnect();
            db.connect();
            result = wasWritten() ? LostCommit::Stored : LostCommit::NotStored;
            break;
        } catch (const DbError &e) {
            // Anything but a refused or dropped attachment cannot be waited out.
            if (!e.connectionLost()) break;
        }
        // The bound is checked only after a failed attempt, so at least one attempt is always
        // made.
        if (clock.elapsed() >= wait.boundMs) break;
        if (!shown && wait.waiting) {
            wait.waiting(true);
            shown = true;
        }
        // The window stays painted while the server comes back; the save is
        // still on the stack, so nothing else may use the connection meanwhile.
        db.m_held = true;
        // The pause is retryMs but never runs past the bound: with retryMs 1000, boundMs 5000 and
        // 4600 ms elapsed, it is 400 ms.
        QDeadlineTimer pause(std::min<qint64>(wait.retryMs, std::max<qint64>(0, wait.boundMs - clock.elapsed())));
        while (!pause.hasExpired() && !cancelled) {
            if (wait.pause) {
                cancelled = wait.pause();
            } else if (QCoreApplication::instance()) {
                // Without a pause callback, pending events other than user input are processed, so
                // the window repaints while clicks and keys stay queued.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            }
            // Each sleep is between 1 and 50 ms, so the deadline and the cancel are checked often.
            QThread::msleep(std::min<qint64>(50, std::max<qint64>(1, pause.remainingTime())));
        }
        db.m_held = false;
        if (cancelled) break;
    }
    if (shown && wait.waiting) wait.waiting(false);
    // TDM sets saveUncertain to start watching for the server's return.
    if (result == LostCommit::Uncertain && db.saveUncertain) db.saveUncertain();
    return result;
}

QString saveUncertainMessage()
{
    return QStringLiteral("서버가 응답하지 않아 방금 저장한 자료가 저장되었는지 확인하지 못했습니다.\n"
                          "저장되었을 수 있으니 다시 추가하지 마십시오. 서버와 다시 연결되면 목록을 새로 읽으니 그때 확인하세요.");
}

bool isLockConflict(const DbError &error)
{
    // Firebird's lock-conflict, update-conflict and deadlock codes are all treated as a conflict
    // worth retrying.
    return error.hasCode(isc_lock_conflict) || error.hasCode(isc_update_conflict) || error.hasCode(isc_deadlock);
}

// The no-op update makes this transaction take write locks on the COMUSER rows, so a second
// connection doing the same meets a lock conflict and waits its turn. The lock lasts only inside a
// transaction the caller has already started; outside one, execute commits it at once. After 400
// retries, each sleeping 15 to 34 ms, the conflict is rethrown, as is any other error at once.
void takeSaveTurn(DbConnection &db)
{
    for (int attempt = 0;; ++attempt) {
        try {
            db.execute(QStringLiteral("UPDATE COMUSER SET COMNAME=COMNAME"));
            return;
        } catch (const DbError &e) {
            if (!isLockConflict(e) || attempt >= 400) throw;
        }
        // Another seat is saving: a failed statement leaves this transaction
        // usable, so it waits a moment and asks again.
        QThread::msleep(15 + QRandomGenerator::global()->bounded(20));
    }
}

Query::Query(DbConnection &connection, QString text) : sql(std::move(text)), m_connection(connection) {}

void Query::open()
{
    // close runs first, so a query that throws leaves this closed and empty instead of holding the
    // old rows.
    close();
    m_rows = m_connection.query(sql);
    m_open = true;
    m_current = 0;
}

void Query::close()
{
    m_rows = DbRows();
    m_open = false;
    m_current = 0;
}

namespace {
QString withSeparator(QString folder)
{
    // Either slash counts, so a Windows-style folder gets no second separator.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

// The installation creates "MYCAR.FDB", the program asks for "mycar.fdb".
// The name is appended to DataPath as it stands (a DataPath without its
// trailing separator names another file, and the connect fails as it should).
QString localDatabaseFile(const QString &folder)
{
    const QString path = folder + QStringLiteral("mycar.fdb");
    const QFileInfo info(path);
    const QString found = findFileAnyCase(info.path(), info.fileName());
    // With no match in any case, the lowercase path is returned and the attach reports the missing
    // file.
    return found.isEmpty() ? path : found;
}
} // namespace

// The connection's target callback rereads the ini settings through connectionTarget on each
// connect; QyTemp and QyUser share that one connection.
TDM::TDM(const QString &exeFolder, QObject *parent)
    : QObject(parent)
    , AdoConnR([this] { return connectionTarget(); })
    , QyTemp(AdoConnR)
    , QyUser(AdoConnR, QStringLiteral("Select * From CarUser"))
    , m_exeFolder(withSeparator(exeFolder))
{
    // A save left Uncertain starts the return watch with its default interval.
    AdoConnR.saveUncertain = [this] { watchForReturn(); };
}

TDM::~TDM()
{
    // Before the connection goes: the listener clears the hooks it set on it.
    delete m_events;
    m_events = nullptr;
}

DbEvents *TDM::startEvents()
{
    // The listener is made once; later calls only start it again.
    if (!m_events) m_events = new DbEvents(AdoConnR, this);
    m_events->start();
    return m_events;
}

void TDM::watchForReturn(int everyMs)
{
    // One timer is made on first use; each call restarts it with everyMs.
    if (!m_returnWatch) {
        m_returnWatch = new QTimer(this);
        connect(m_returnWatch, &QTimer::timeout, this, [this] {
            // Skips a tick while a transaction is open or a lost commit is being looked for, so
            // the probe's reconnect cannot cut them off.
            if (AdoConnR.inTransaction() || AdoConnR.held()) return;
            // With one round, a fresh attachment is not yet confirmed and the tick reads Failed;
            // the next tick's probe then succeeds, stops the timer and emits connectionBack.
            if (checkConnection(1) == Probe::Failed) return;
            m_returnWatch->stop();
            emit connectionBack();
        });
    }
    m_returnWatch->start(everyMs);
}

bool TDM::watchingForReturn() const
{
    return m_returnWatch && m_returnWatch->isActive();
}

QString TDM::defaultExeFolder()
{
    QString home = qEnvironmentVariable("DOVRA_HOME");
    // DOVRA_HOME, when set, overrides the executable's own folder.
    if (!home.isEmpty()) return withSeparator(QDir(home).absolutePath());
    return withSeparator(QCoreApplication::applicationDirPath());
}

QString TDM::NorviIniPath() const
{
    // Norvi.ini is found in any case; the LOMBA and PALVO files are taken as named.
    const QString found = findFileAnyCase(m_exeFolder, QStringLiteral("Norvi.ini"));
    return found.isEmpty() ? m_exeFolder + QStringLiteral("Norvi.ini") : found;
}
QString TDM::LombaIniPath() const { return m_exeFolder + QStringLiteral("LOMBA.INI"); }
QString TDM::PalvoIniPath() const { return m_exeFolder + QStringLiteral("PALVO.INI"); }

QString TDM::DataFolder() const
{
    // Read afresh from the file on each call. Without a DataPath entry, it is the data/ folder
    // beside the executable.
    return IniFile(NorviIniPath()).readString(QStringLiteral("Norvi"), QStringLiteral("DataPath"),
                                    m_exeFolder + QStringLiteral("data/"));
}

QString TDM::ServerName() const
{
    return IniFile(NorviIniPath()).readString(QStringLiteral("Norvi"), QStringLiteral("SERVERNAME"));
}

// An empty SERVERNAME opens the file embedded. LOCALHOST in any case goes through the local server
// but still looks the file up on disk. Any other host gets host/3050: plus DataPath plus
// mycar.fdb; for example, srv with D:/data/ gives srv/3050:D:/data/mycar.fdb.
DbConnection::Target TDM::connectionTarget() const
{
    const QString folder = DataFolder();
    const QString host = ServerName().trimmed();
    DbConnection::Target t;
    if (host.isEmpty()) {
        t.engine = FbDatabase::Engine::Embedded;
        t.database = localDatabaseFile(folder);
    } else if (host.compare(QStringLiteral("LOCALHOST"), Qt::CaseInsensitive) == 0) {
        // The server runs on this machine, so the file can be found locally.
        t.engine = FbDatabase::Engine::Server;
        t.database = QStringLiteral("localhost/3050:") + localDatabaseFile(folder);
    } else {
        // The path is the server's own; it is passed on as it stands.
        t.engine = FbDatabase::Engine::Server;
        t.database = host + QStringLiteral("/3050:") + folder + QStringLiteral("mycar.fdb");
    }
    return t;
}

qint64 TDM::databaseBytes()
{
    try {
        // Pages times page size, from the monitoring table; the result is -1 when there is no row
        // or any database error.
        const DbRows r = AdoConnR.query(QStringLiteral("SELECT MON$PAGES * MON$PAGE_SIZE FROM MON$DATABASE"));
        return r.isEmpty() ? -1 : valueInteger(r.value(0, 0));
    } catch (const DbError &) {
        return -1;
    }
}

// True when a TCP connection opens within waitMs and sending one zero byte leaves either no socket
// error or a still-open connection.
bool TDM::ServerPortOpen(const QString &host, int port, int waitMs)
{
    QTcpSocket socket;
    socket.connectToHost(host.trimmed(), quint16(port));
    if (!socket.waitForConnected(waitMs)) return false;
    socket.write(QByteArray(1, '\0'));
    socket.waitForBytesWritten(waitMs);
    bool ok = socket.error() == QAbstractSocket::UnknownSocketError || socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return ok;
}

// Each round probes an open attachment with a small read. A failed or missing probe leads to a
// detach and a fresh attach, which the next round confirms. A failed attach ends at once with
// Failed. Reconnected is returned when this call, or a read retry inside it, attached again.
TDM::Probe TDM::checkConnection(int maxRounds)
{
    bool reconnectedOnce = false;
    const int reconnectsBefore = AdoConnR.reconnectCount();
    for (int round = 0; round < maxRounds; ++round) {
        if (AdoConnR.isConnected()) {
            try {
                AdoConnR.query(QStringLiteral("select comname from comuser"));
                return reconnectedOnce || AdoConnR.reconnectCount() != reconnectsBefore ? Probe::Reconnected : Probe::Alive;
            } catch (const DbError &) {
            }
        }
        AdoConnR.disconnect();
        try {
            AdoConnR.connect();
            reconnectedOnce = true;
            // The probe of the next round confirms the new attachment.
        } catch (const DbError &) {
            // An attach that threw but still left a connection open is probed in the next round.
            if (!AdoConnR.isConnected()) return Probe::Failed;
        }
    }
    return Probe::Failed;
}

// Runs action; after a DbError it runs checkConnection, and only when that reattached is action
// run a second time, so action must be safe to repeat. error receives the last failure's message,
// reconnectedFlag tells whether a new attachment was made, and reconnected is emitted whenever one
// was.
bool TDM::withReconnect(const std::function<void()> &action, QString *error, bool *reconnectedFlag)
{
    if (reconnectedFlag) *reconnectedFlag = false;
    const int reconnectsBefore = AdoConnR.reconnectCount();
    try {
        action();
        // A read that found the connection gone has attached again on its own.
        if (AdoConnR.reconnectCount() != reconnectsBefore) {
            if (reconnectedFlag) *reconnectedFlag = true;
            emit reconnected();
        }
        return true;
    } catch (const DbError &e) {
        if (error) *error = e.message();
    }
    const Probe probe = checkConnection();
    // A connection that is alive means the action failed for its own reason.
    if (probe != Probe::Reconnected) return false;
    if (reconnectedFlag) *reconnectedFlag = true;
    emit reconnected();
    try {
        action();
        return true;
    } catch (const DbError &e) {
        if (error) *error = e.message();
        return false;
    }
}

} // namespace dovra
