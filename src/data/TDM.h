#pragma once

#include "DbRows.h"
#include "FbDatabase.h"

#include <QObject>
#include <QTimer>
#include <QHash>
#include <QString>
#include <functional>

namespace dovra {

class TDM;

// The program's one database connection. It opens on first use; before every
// connect it asks its owner for the database and host again, so an edited
// "Norvi.ini" takes effect at the next reconnect.
enum class LostCommit;

class DbConnection {
public:
    struct Target {
        QString database;                 // the connection string handed to Firebird
        FbDatabase::Engine engine = FbDatabase::Engine::Embedded;
    };

    explicit DbConnection(std::function<Target()> beforeConnect);

    void connect();
    void disconnect() noexcept;
    bool isConnected() const { return m_db.isAttached(); }
    // How often a lost attachment was replaced on the way: a read outside a
    // transaction, or the start of a transaction, that finds the connection
    // gone (a server restart) attaches again and runs once more.
    int reconnectCount() const { return m_reconnects; }
    const Target &lastTarget() const { return m_target; }

    DbRows query(const QString &sql, const QVariantList &params = {});
    FbDatabase::ExecResult execute(const QString &sql, const QVariantList &params = {});
    // A SELECT read a batch at a time (see FbCursor); a lost attachment is
    // replaced once, as for a read.
    std::unique_ptr<FbCursor> openCursor(const QString &sql, const QVariantList &params = {});

    // Explicit transaction: start one unless one is active; commit; roll back.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_db.inTransaction(); }

    FbDatabase &database() { return m_db; }

    // Called with every statement text before it runs (tests watch for DDL).
    std::function<void(const QString &)> statementObserver;
    // The same for reads, with their values (the benchmark replays them raw).
    std::function<void(const QString &, const QVariantList &)> readObserver;
    // Called after each commit went through; a test throws from it to play a
    // commit whose answer was lost on the way back.
    std::function<void()> afterCommit;
    // Told after every write that went through: a commit, or a statement
    // outside a transaction (which commits on its own).
    std::function<void()> dataWritten;

    // A save whose commit reply was lost is looked for on new attachments
    // until the server answers or boundMs pass (a server that is restarting
    // refuses attachments for a while). waiting is told when the wait
    // becomes visible (true) and when it ends (false): the program shows it.
    // While the wait is shown, pause (when given) lets the program paint for
    // a moment and tells whether the user pressed 취소 (the save is then
    // uncertain); without it the wait paints on its own.
    struct LostCommitWait {
        int boundMs = 30000;
        int retryMs = 1000;
        std::function<void(bool)> waiting;
        std::function<bool()> pause;
    } lostCommitWait;
    // True while a lost commit is being looked for and the program paints
    // meanwhile: the save that waits is still on the stack, so nothing else
    // may use the connection (a statement then throws DbError at once;
    // timers and listeners look here first and come back later).
    bool held() const { return m_held; }
    // Told inside each commit, just before it, with how many times each
    // watched table's event trigger fired in the transaction: the events of
    // this program's own saves come back to its listener, which must not take
    // them for another PC's. Also asked for a write outside a transaction,
    // which then runs in a transaction of its own.
    std::function<void(const QHash<QString, int> &)> ownPosts;
    // Told after the connection attached (also after a reconnect) and before
    // it detaches: the event listener follows it.
    std::function<void()> attachedHook;
    std::function<void()> detachingHook;
    // Told when a save could not be found or ruled out within the bound: the
    // program reads the open lists again once the server answers.
    std::function<void()> saveUncertain;

private:
    friend LostCommit findLostCommit(DbConnection &db, const std::function<bool()> &wasWritten);
    void ensureOpen();
    void refuseWhileHeld() const;
    // The event triggers' counts of the open transaction (see ownPosts).
    QHash<QString, int> ownPostCounts();
    // After an error: a lost attachment is let go, so the next use attaches anew.
    void forgetIfLost(const DbError &error) noexcept;
    void reattach();

    std::function<Target()> m_beforeConnect;
    Target m_target;
    FbDatabase m_db;
    int m_reconnects = 0;
    bool m_held = false;
};

// The file called name in folder, matched without regard to case as Windows
// does ("MYCAR.FDB" for "mycar.fdb"); an exact match wins. Empty when none.
QString findFileAnyCase(const QString &folder, const QString &name);

// After a failed save: rolls the transaction back. False when even the
// rollback failed (the connection is gone), which screens report as a
// dropped network rather than as a save error.
bool rollbackAfterError(DbConnection &db);

// Raised inside a write when a statement meant for one row changed none:
// another seat deleted the row (or changed its key) meanwhile.
class RowGoneError : public std::runtime_error {
public:
    RowGoneError() : std::runtime_error("the row was changed or deleted elsewhere") {}
};

// Runs an UPDATE or DELETE of a row the screen has loaded; raises
// RowGoneError when no row was changed.
FbDatabase::ExecResult executeOnRow(DbConnection &db, const QString &sql, const QVariantList &params = {});

// The save convention of every screen: start a transaction unless one is
// active, do the work, commit; on a database error roll back. Tells whether
// it was written, failed (rolled back), found its row gone (rolled back), or
// failed with the connection gone (the rollback failed too); *error receives
// the database's text.
// A connection lost while the work ran is ConnectionLost (the server has
// dropped the transaction); one lost before anything was written is replaced
// and the work runs on the new attachment. When the reply to the commit
// itself was lost, wasWritten (if given) is asked on a new attachment
// whether the save is there, so the user is told the truth.
// When even the repeated asking gets no answer, the result is Uncertain:
// the save may be stored, and the user must not be told to add it again.
// RowChanged: the row the screen loaded was changed by another seat since
// (see RowStamp); nothing was written.
enum class WriteResult { Written, Failed, ConnectionLost, RowGone, Uncertain, RowChanged };
WriteResult writeInTransaction(DbConnection &db, const std::function<void()> &work, QString *error = nullptr,
                               const std::function<bool()> &wasWritten = {});

// After a commit whose reply was lost: asks wasWritten on new attachments,
// again and again while the server refuses them, within the connection's
// lostCommitWait bound (see there). Stored or NotStored when the server
// answered; Uncertain when it did not (saveUncertain is told).
enum class LostCommit { Stored, NotStored, Uncertain };
LostCommit findLostCommit(DbConnection &db, const std::function<bool()> &wasWritten);

// The message for an Uncertain save: it may be stored; the list will show it.
QString saveUncertainMessage();

// Saves that compute a number from what is stored (max + 1) or check before
// they insert take turns between seats: inside the caller's transaction this
// takes the lock row (the single COMUSER row, which every database has),
// waiting while another seat's save holds it; the lock goes with the commit
// or rollback. Throws DbError when the turn does not come (after ~10 s) or
// the connection fails. The values and messages stay those of one seat.
void takeSaveTurn(DbConnection &db);
// True for the error of a row another transaction holds.
bool isLockConflict(const DbError &error);

// A query bound to the shared connection: SQL text set per use, opened into
// rows, read through a current row like a data set.
class Query {
public:
    explicit Query(DbConnection &connection, QString sql = QString());

    QString sql;
    void open();
    void close();
    bool isOpen() const { return m_open; }

    const DbRows &rows() const { return m_rows; }
    int recordCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int currentRow() const { return m_current; }
    void first() { m_current = 0; }
    void next() { ++m_current; }
    bool eof() const { return m_current >= m_rows.size(); }
    QVariant field(const QString &column) const { return m_rows.value(m_current, column); }
    QString fieldText(const QString &column) const { return m_rows.text(m_current, column); }

private:
    DbConnection &m_connection;
    DbRows m_rows;
    int m_current = 0;
    bool m_open = false;
};

// The data module: owns the connection AdoConnR and the shared queries, and
// knows where the installation and its configuration live.
class DbEvents;

class TDM : public QObject {
    Q_OBJECT
public:
    // The fixed password of the server's SYSDBA account (also given to gbak).
    static QString serverPassword() { return QStringLiteral("v2718281"); }
    static QString serverUser() { return QStringLiteral("SYSDBA"); }

    // exeFolder: the installation folder, with or without trailing separator.
    explicit TDM(const QString &exeFolder, QObject *parent = nullptr);
    // The listener goes first: it follows the connection's hooks.
    ~TDM() override;
    // The listener of saves made on other PCs, once started (null before).
    DbEvents *events() const { return m_events; }
    DbEvents *startEvents();

    // Installation folder: DOVRA_HOME when set, else the executable's folder.
    static QString defaultExeFolder();

    QString ExeFolder() const { return m_exeFolder; }
    // "Norvi.ini" in the installation folder, whatever the case of its name.
    QString NorviIniPath() const;
    QString LombaIniPath() const;
    QString PalvoIniPath() const;
    // DataPath of "Norvi.ini" section "Norvi" (read on every call).
    QString DataFolder() const;
    // SERVERNAME of the same section (read on every call).
    QString ServerName() const;
    // The Firebird connection string for the current settings.
    DbConnection::Target connectionTarget() const;

    // The database's size as its engine tells it (pages × page size); -1
    // when it cannot be asked. A server's database is no file the program
    // can measure.
    qint64 databaseBytes();

    // Opens a TCP connection to host:port, waits at most waitMs, sends one
    // zero byte and closes: true when no socket error occurred.
    static bool ServerPortOpen(const QString &host, int port, int waitMs);

    DbConnection AdoConnR;
    Query QyTemp;
    Query QyUser;

    QString ExpiryMode;
    QString CurrentScreen;

    // The reconnect convention: probe with a cheap query; when it fails,
    // disconnect and connect again. Bounded: gives up after maxRounds.
    enum class Probe { Alive, Reconnected, Failed };
    Probe checkConnection(int maxRounds = 3);

    // Runs action; when it raises a database error, follows the reconnect
    // convention and, after a reconnect, runs it once more. Returns false
    // when the connection could not be restored (or the action failed again);
    // *error then holds the last error text.
    bool withReconnect(const std::function<void()> &action, QString *error = nullptr, bool *reconnected = nullptr);

    // After a save that could not be confirmed: tries the server every few
    // seconds (never inside another save's transaction) until it answers,
    // then tells connectionBack once.
    void watchForReturn(int everyMs = 2000);
    bool watchingForReturn() const;

signals:
    void reconnected();
    // The server answers again after a save that could not be confirmed:
    // the open lists read again and show what is stored.
    void connectionBack();

private:
    QString m_exeFolder;
    QTimer *m_returnWatch = nullptr;
    class DbEvents *m_events = nullptr;
};

} // namespace dovra
