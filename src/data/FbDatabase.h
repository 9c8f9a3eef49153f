#pragma once

#include "DbError.h"
#include "DbRows.h"

#include <QString>
#include <QVariantList>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatus;
}

namespace dovra {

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

private:
    struct Run;
    ExecResult run(const QString &sql, const QVariantList &params);
    void open(const QString &database, const QString &user, const QString &password, Engine engine, bool create);
    [[noreturn]] void fail(Firebird::IStatus *status);

    Firebird::IAttachment *m_attachment = nullptr;
    Firebird::ITransaction *m_transaction = nullptr;
};

} // namespace dovra
