#pragma once

#include "DbError.h"
#include "DbRows.h"

#include <QString>
#include <QList>
#include <QPair>
#include <QVariantList>
#include <functional>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatus;
}

namespace dovra {

class FbDatabase;

// An open statement whose rows are read a batch at a time, in a read-only
// transaction of its own (the attachment's transaction is not touched).
// Closed when destroyed, and when its attachment goes away.
class FbCursor {
public:
    ~FbCursor();
    FbCursor(const FbCursor &) = delete;
    FbCursor &operator=(const FbCursor &) = delete;

    // The rows read so far, growing with each fetch (shared with the lists that show them).
    DbRows rows() const;
    // Reads up to n more rows; false when the statement has no more (or the
    // cursor was closed). Throws DbError when the read fails.
    bool fetch(int n);
    bool atEnd() const { return m_atEnd; }
    void close() noexcept;
    // Closed because the attachment went away: the next fetch fails as a lost connection.
    void abandon() noexcept { close(); m_lost = true; }

private:
    friend class FbDatabase;
    struct Impl;
    explicit FbCursor(FbDatabase *db);
    FbDatabase *m_db;
    std::unique_ptr<Impl> m_impl;
    bool m_atEnd = false;
    bool m_lost = false;
};

// A watch over named events posted on a database (POST_EVENT in a trigger,
// delivered when the posting transaction commits). notify is called on
// Firebird's own thread whenever a delivery arrives; fired(), on the
// watcher's thread, tells which names were posted since the last call and
// asks for the next delivery. Destroy it before its attachment goes.
class FbEventWatch {
public:
    ~FbEventWatch();
    FbEventWatch(const FbEventWatch &) = delete;
    FbEventWatch &operator=(const FbEventWatch &) = delete;
    QStringList fired();
    // The same with how many times each name was posted since the last call.
    QList<QPair<QString, quint32>> firedCounts();

private:
    friend class FbDatabase;
    struct Impl;
    FbEventWatch() = default;
    Impl *d = nullptr;
};

// One attachment to a Firebird database through Firebird's own C++ interface.
// Text crosses this boundary as CP949 bytes: every statement text and text
// parameter is encoded, every text column decoded. Statements outside an
// explicit transaction run in a read-committed transaction of their own that
// is committed at once (auto-commit); inside one they join it.
class FbDatabase {
public:
    enum class Engine { Embedded, Server };

    struct ExecResult {
        qlonglong affected = 0;
        DbRows returned; // the row of INSERT … RETURNING, when asked for
    };

    FbDatabase();
    ~FbDatabase();
    FbDatabase(const FbDatabase &) = delete;
    FbDatabase &operator=(const FbDatabase &) = delete;

    void attach(const QString &database, const QString &user, const QString &password, Engine engine);
    void create(const QString &database, const QString &user, const QString &password, Engine engine);
    // Releases the attachment; errors (a server already gone) are ignored.
    void detach() noexcept;
    bool isAttached() const { return m_attachment != nullptr; }

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transaction != nullptr; }

    // Parameters are positional ('?'); QString, integers, Money, double, bool,
    // QByteArray (binary) and null QVariant are accepted.
    DbRows query(const QString &sql, const QVariantList &params = {});
    ExecResult execute(const QString &sql, const QVariantList &params = {});
    // Opens a SELECT for reading its rows a batch at a time.
    std::unique_ptr<FbCursor> openCursor(const QString &sql, const QVariantList &params = {});
    // Asks to be told of the named events (ASCII names, at most 255 bytes each). Throws DbError.
    std::unique_ptr<FbEventWatch> watchEvents(const QStringList &names, std::function<void()> notify);

private:
    friend class FbCursor;
    struct Run;
    ExecResult run(const QString &sql, const QVariantList &params);
    void open(const QString &database, const QString &user, const QString &password, Engine engine, bool create);
    [[noreturn]] void fail(Firebird::IStatus *status);
    // Starts a transaction of these parameters unless one is open.
    void begin(const unsigned char *tpb, unsigned length);

    Firebird::IAttachment *m_attachment = nullptr;
    Firebird::ITransaction *m_transaction = nullptr;
    QList<FbCursor *> m_cursors; // open cursors, closed before a detach
};

} // namespace dovra
