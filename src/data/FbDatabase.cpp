/*
 * Wraps Firebird's object API for one attachment: it opens or creates a database, runs single
 * statements, reads large results through cursors and listens for posted events. run() prepares
 * each statement and fills an input message from the caller's QVariants (buildInput). It packs
 * each output row into PackedRows (describeOutput, packRow), inside the caller's transaction or
 * one of its own that it commits or rolls back. FbCursor holds its own read-only transaction and
 * statement, is listed in m_cursors so that detach() can abandon it, and fetches in batches.
 * FbEventWatch keeps an event parameter block with the counts last seen and queues it again each
 * time a delivery is read; statements and text values cross the API as CP949 bytes, and Firebird
 * failures are thrown as DbError.
 */
#include "FbDatabase.h"

#include "Cp949.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <firebird/Interface.h>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

using namespace Firebird;

namespace dovra {
namespace {

// One master interface from the client library; every status, util interface and dispatcher here
// comes from it.
IMaster *master() { return fb_get_master_interface(); }

// The embedded engine keeps its lock files in /tmp/firebird. On a PC where a
// Firebird server also runs, that folder belongs to the server's user and
// another user could not open any database; such a user gets a folder of
// their own (set before the engine starts, and inherited by gbak).
void prepareEmbeddedLocks()
{
    // Runs at most once per process, and never when FIREBIRD_LOCK is already set.
    static bool done = false;
    if (done || qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return;
    done = true;
#ifndef Q_OS_WIN
    const QFileInfo shared(QStringLiteral("/tmp/firebird"));
    // Nothing changes when the shared folder is absent or when this user can write to it and enter
    // it.
    if (!shared.exists() || (shared.isWritable() && shared.isExecutable())) return;
    // With the temp path /tmp and USER "op" the folder is /tmp/firebird-op; without USER the name
    // ends in "user".
    const QString own = QDir::tempPath() + QStringLiteral("/firebird-") + qEnvironmentVariable("USER", QStringLiteral("user"));
    QDir().mkpath(own);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
#endif
}

// Read committed, record versions, no waiting on locks: a conflicting write
// fails at once instead of freezing the screen.
const unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                              isc_tpb_nowait};
// Read only, read committed: what was committed when it reads. A cursor's,
// and a read's on its own, whose end the engine need not record.
const unsigned char kReadTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait};

// The status vector is a flat list of entries ending in isc_arg_end, and only isc_arg_gds entries
// carry error codes. A cstring entry takes three slots (type, length, pointer) and every other
// entry two; the walk stops after 200 slots.
QVector<long> statusCodes(IStatus *status)
{
    QVector<long> codes;
    const intptr_t *v = status->getErrors();
    for (int i = 0; v && v[i] != isc_arg_end && i < 200;) {
        intptr_t type = v[i];
        if (type == isc_arg_gds) { codes.append(long(v[i + 1])); i += 2; }
        else if (type == isc_arg_cstring) i += 3;
        else i += 2;
    }
    return codes;
}

// No connection-lost flag is passed here; the codes travel in the DbError for callers to test.
DbError toError(IStatus *status)
{
    char buffer[4096];
    unsigned n = master()->getUtilInterface()->formatStatus(buffer, sizeof buffer - 1, status);
    // formatStatus may report more than the buffer holds, hence the clamp before the terminator.
    buffer[std::min<unsigned>(n, sizeof buffer - 1)] = 0;
    QString text = fromCp949(QByteArray(buffer)).trimmed();
    if (text.isEmpty()) text = QStringLiteral("unknown database error");
    return DbError(text, statusCodes(status));
}

// Owns an IStatus and wraps it for the throwing calls.
struct Status {
    IStatus *raw = master()->getStatus();
    ThrowStatusWrapper wrap{raw};
    // The status is disposed of when the wrapper leaves scope, on every path including a throw.
    ~Status() { wrap.dispose(); }
};

// Frees an interface at scope end: dispose() where the type has it (the parameter block builder),
// release() otherwise.
template<typename T> struct Released {
    T *p = nullptr;
    ~Released()
    {
        if (!p) return;
        if constexpr (requires(T *t) { t->dispose(); }) p->dispose();
        else p->release();
    }
    T *operator->() const { return p; }
    T *get() const { return p; }
    // After close() succeeds Firebird has already let the object go, so take() drops the pointer
    // and the destructor does nothing.
    T *take() { T *t = p; p = nullptr; return t; }
};

QByteArray encodeOrThrow(const QString &text)
{
    auto bytes = toCp949(text);
    // A text with a character outside CP949 is refused before any SQL is sent.
    if (!bytes) throw DbError(QStringLiteral("한글 완성형(CP949)으로 나타낼 수 없는 문자가 들어 있습니다."));
    return *bytes;
}

} // namespace

FbDatabase::FbDatabase() = default;

FbDatabase::~FbDatabase()
{
    detach();
}

void FbDatabase::fail(IStatus *status)
{
    // Always throws; code after a call to fail() is never reached.
    throw toError(status);
}

void FbDatabase::open(const QString &database, const QString &user, const QString &password, Engine engine,
                      bool create)
{
    // Any earlier attachment, with its transaction and its cursors, is closed first.
    detach();
    // The lock folder has to be set before the embedded engine first starts.
    if (engine == Engine::Embedded) prepareEmbeddedLocks();
    Status st;
    IUtil *util = master()->getUtilInterface();
    try {
        Released<IXpbBuilder> dpb;
        dpb.p = util->getXpbBuilder(&st.wrap, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st.wrap, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&st.wrap, isc_dpb_password, password.toUtf8().constData());
        // With NONE the server passes text bytes unconverted; this code turns them to and from
        // CP949 itself.
        dpb->insertString(&st.wrap, isc_dpb_lc_ctype, "NONE");
        // The file name travels as UTF-8 and the server turns it into its own
        // file-system encoding (a Korean folder name works on any server).
        dpb->insertTag(&st.wrap, isc_dpb_utf8_filename);
        dpb->insertInt(&st.wrap, isc_dpb_sql_dialect, 3);
        // Embedded attaches go straight to the engine provider; attaches to a server give up after
        // 10 seconds.
        if (engine == Engine::Embedded)
            dpb->insertString(&st.wrap, isc_dpb_config, "Providers=Engine12");
        else
            dpb->insertInt(&st.wrap, isc_dpb_connect_timeout, 10);
        if (create) {
            // A created database gets 8 KiB pages and the NONE character set.
            dpb->insertInt(&st.wrap, isc_dpb_page_size, 8192);
            dpb->insertString(&st.wrap, isc_dpb_set_db_charset, "NONE");
        }
        QByteArray path = database.toUtf8();
        Released<IProvider> provider;
        provider.p = master()->getDispatcher();
        if (create)
            m_attachment = provider->createDatabase(&st.wrap, path.constData(), dpb->getBufferLength(&st.wrap),
                                                    dpb->getBuffer(&st.wrap));
        else
            m_attachment = provider->attachDatabase(&st.wrap, path.constData(), dpb->getBufferLength(&st.wrap),
                                                    dpb->getBuffer(&st.wrap));
    } catch (const FbException &e) {
        // Left null so that later calls report "not connected" and detach() has nothing to close.
        m_attachment = nullptr;
        fail(e.getStatus());
    }
}

void FbDatabase::attach(const QString &database, const QString &user, const QString &password, Engine engine)
{
    open(database, user, password, engine, false);
}

void FbDatabase::create(const QString &database, const QString &user, const QString &password, Engine engine)
{
    open(database, user, password, engine, true);
}

void FbDatabase::detach() noexcept
{
    // Open cursors are abandoned while the attachment still exists, walking a copy of the list.
    for (FbCursor *c : QList<FbCursor *>(m_cursors)) c->abandon();
    Status st;
    // A failed rollback or detach still releases the interface, so detach() never throws and
    // always leaves both pointers null.
    if (m_transaction) {
        try { m_transaction->rollback(&st.wrap); }
        catch (...) { m_transaction->release(); }
        m_transaction = nullptr;
    }
    if (m_attachment) {
        try { m_attachment->detach(&st.wrap); }
        catch (...) { m_attachment->release(); }
        m_attachment = nullptr;
    }
}

void FbDatabase::startTransaction()
{
    begin(kTpb, sizeof kTpb);
}

// An open transaction is reused as it is, whatever parameter block is passed; without an
// attachment a DbError marked as connection lost is thrown.
void FbDatabase::begin(const unsigned char *tpb, unsigned length)
{
    if (!m_attachment) throw DbError(QStringLiteral("database is not connected"), {}, true);
    if (m_transaction) return;
    Status st;
    try {
        m_transaction = m_attachment->startTransaction(&st.wrap, length, tpb);
    } catch (const FbException &e) {
        m_transaction = nullptr;
        fail(e.getStatus());
    }
}

void FbDatabase::commit()
{
    // Without an open transaction, commit() and rollback() do nothing.
    if (!m_transaction) return;
    Status st;
    try {
        m_transaction->commit(&st.wrap); // releases the interface on success
        m_transaction = nullptr;
    } catch (const FbException &e) {
        // The transaction stays open so that the caller can roll it back.
        fail(e.getStatus());
    }
}

void FbDatabase::rollback()
{
    if (!m_transaction) return;
    Status st;
    try {
        m_transaction->rollback(&st.wrap);
        m_transaction = nullptr;
    } catch (const FbException &e) {
        // Unlike a failed commit, a failed rollback drops the transaction, since nothing is left
        // to try on it.
        m_transaction->release();
        m_transaction = nullptr;
        fail(e.getStatus());
    }
}

DbRows FbDatabase::query(const QString &sql, const QVariantList &params)
{
    // query() keeps only the returned rows; execute() also gives the affected count.
    return run(sql, params).returned;
}

FbDatabase::ExecResult FbDatabase::execute(const QString &sql, const QVariantList &params)
{
    return run(sql, params);
}

namespace {


// An input message built from the caller's values.
struct InputMessage {
    Released<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
};

// Each parameter is described by the caller's value, not by its declared type, and Firebird
// converts it to the declared one: Money becomes a 64-bit integer with scale -4, a whole number or
// bool a 64-bit integer, a double a double, anything else a VARCHAR of bytes. A first pass builds
// the metadata, a second writes the buffer at the offsets it gives.
void buildInput(IAttachment *att, ITransaction *tra, ThrowStatusWrapper *st, IStatement *stmt,
                const QVariantList &params, InputMessage *msg)
{
    Released<IMessageMetadata> declared;
    declared.p = stmt->getInputMetadata(st);
    unsigned count = declared->getCount(st);
    // A count mismatch throws before anything is built; with no parameters msg stays empty and the
    // callers pass a null buffer.
    if (count != unsigned(params.size()))
        throw DbError(QStringLiteral("statement expects %1 parameters, %2 given").arg(count).arg(params.size()));
    if (count == 0) return;

    std::vector<QByteArray> encoded(count);
    Released<IMetadataBuilder> builder;
    builder.p = declared->getBuilder(st);
    for (unsigned i = 0; i < count; ++i) {
        const QVariant &v = params[int(i)];
        // The low bit of a Firebird type marks it nullable; it is cleared for the test, and each
        // type set here adds 1 so that any parameter can be null.
        unsigned declaredType = declared->getType(st, i) & ~1u;
        int id = v.metaType().id();
        if (declaredType == SQL_BLOB) {
            // A declared blob stays a blob; its contents are written in the second pass.
            builder->setType(st, i, SQL_BLOB + 1);
            continue;
        }
        if (v.isNull()) {
            // A null goes as a one-byte VARCHAR; only its null flag matters.
            builder->setType(st, i, SQL_VARYING + 1);
            builder->setLength(st, i, 1);
            builder->setCharSet(st, i, 0);
        } else if (v.metaType() == QMetaType::fromType<Money>()) {
            builder->setType(st, i, SQL_INT64 + 1);
            builder->setLength(st, i, 8);
            // With scale -4 the server reads the ticks as ten-thousandths: 12,345,000 ticks arrive
            // as 1234.5.
            builder->setScale(st, i, -4);
        } else if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short
                   || id == QMetaType::UInt || id == QMetaType::Bool) {
            builder->setType(st, i, SQL_INT64 + 1);
            builder->setLength(st, i, 8);
            builder->setScale(st, i, 0);
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            builder->setType(st, i, SQL_DOUBLE + 1);
            builder->setLength(st, i, 8);
            builder->setScale(st, i, 0);
        } else {
            // Byte arrays go as they are, dates as yyyy-MM-dd text that the server converts, and
            // any other value as its CP949 text.
            encoded[i] = id == QMetaType::QByteArray ? v.toByteArray()
                         : id == QMetaType::QDate  ? v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1()
                                                   : encodeOrThrow(v.toString());
            builder->setType(st, i, SQL_VARYING + 1);
            // An empty text is described with length 1 and sent with 0 in its length prefix.
            builder->setLength(st, i, std::max<unsigned>(1, unsigned(encoded[i].size())));
            // Character set 1 (OCTETS) for bytes, 0 (NONE) for text.
            builder->setCharSet(st, i, id == QMetaType::QByteArray ? 1 : 0);
        }
    }
    msg->meta.p = builder->getMetadata(st);
    msg->buffer.assign(msg->meta->getMessageLength(st), 0);
    unsigned char *buf = msg->buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant &v = params[int(i)];
        short *nullFlag = reinterpret_cast<short *>(buf + msg->meta->getNullOffset(st, i));
        unsigned char *p = buf + msg->meta->getOffset(st, i);
        *nullFlag = v.isNull() ? -1 : 0;
        if (v.isNull()) continue;
        unsigned type = msg->meta->getType(st, i) & ~1u;
        if (type == SQL_BLOB) {
            // Blob contents go into a new blob in this transaction, and the parameter carries its
            // id.
            QByteArray bytes = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : encodeOrThrow(v.toString());
            ISC_QUAD blobId;
            Released<IBlob> blob;
            blob.p = att->createBlob(st, tra, &blobId, 0, nullptr);
            // Written in 32 KiB segments: 70,000 bytes go as 32,768 + 32,768 + 4,464.
            for (qsizetype off = 0; off < bytes.size(); off += 32768) {
                qsizetype n = std::min<qsizetype>(32768, bytes.size() - off);
                blob->putSegment(st, unsigned(n), bytes.constData() + off);
            }
            blob->close(st);
            blob.take();
            std::memcpy(p, &blobId, sizeof blobId);
        } else if (type == SQL_INT64) {
            // Money is sent as its ticks; other values go through toLongLong, so a bool sends 0 or
            // 1.
            int64_t n = v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().ticks() : v.toLongLong();
            std::memcpy(p, &n, 8);
        } else if (type == SQL_DOUBLE) {
            double d = v.toDouble();
            std::memcpy(p, &d, 8);
        } else {
            // A VARCHAR is a two-byte length followed by the bytes.
            unsigned short len = static_cast<unsigned short>(encoded[i].size());
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, encoded[i].constData(), len);
        }
    }
}

// A column of a statement's output, described once per statement.
struct OutColumn {
    // The Firebird type with its nullable bit cleared; 0 marks a type this code reads as null.
    unsigned type = 0;
    int scale = 0;
    bool octets = false;   // binary text (character set OCTETS) or binary blob
    // Positions and declared length within the output message buffer.
    unsigned offset = 0, nullOffset = 0, length = 0;
    PackedRows::Kind kind = PackedRows::Kind::Text;
};

QVector<OutColumn> describeOutput(ThrowStatusWrapper *st, IMessageMetadata *meta)
{
    QVector<OutColumn> out;
    const unsigned n = meta->getCount(st);
    for (unsigned i = 0; i < n; ++i) {
        OutColumn c;
        c.type = meta->getType(st, i) & ~1u;
        c.scale = meta->getScale(st, i);
        c.offset = meta->getOffset(st, i);
        c.nullOffset = meta->getNullOffset(st, i);
        c.length = meta->getLength(st, i);
        switch (c.type) {
        case SQL_VARYING:
        case SQL_TEXT:
            // Character set 1 is OCTETS.
            c.octets = meta->getCharSet(st, i) == 1;
            c.kind = c.octets ? PackedRows::Kind::Bytes : PackedRows::Kind::Text;
            break;
        case SQL_BLOB:
            // Blob subtype 1 is text; any other subtype is kept as bytes.
            c.octets = meta->getSubType(st, i) != 1;
            c.kind = c.octets ? PackedRows::Kind::Bytes : PackedRows::Kind::Text;
            break;
        case SQL_SHORT:
        // A negative scale makes the column Scaled: a NUMERIC(18,2) arrives as INT64 with scale -2
        // and reads back as Money.
        case SQL_LONG: c.kind = c.scale < 0 ? PackedRows::Kind::Scaled : PackedRows::Kind::Int32; break;
        case SQL_INT64: c.kind = c.scale < 0 ? PackedRows::Kind::Scaled : PackedRows::Kind::Int64; break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: c.kind = PackedRows::Kind::Double; break;
        case SQL_BOOLEAN: c.kind = PackedRows::Kind::Bool; break;
        case SQL_TYPE_DATE: c.kind = PackedRows::Kind::Date; break;
        case SQL_TYPE_TIME: c.kind = PackedRows::Kind::Time; break;
        case SQL_TIMESTAMP: c.kind = PackedRows::Kind::Timestamp; break;
        default: c.kind = PackedRows::Kind::Bytes; c.type = 0; break; // read as null
        }
        out.append(c);
    }
    return out;
}

std::shared_ptr<PackedRows> packedFor(const QVector<OutColumn> &columns)
{
    QVector<PackedRows::Column> kinds;
    for (const OutColumn &c : columns) kinds.append({c.kind, qint8(c.scale)});
    return std::make_shared<PackedRows>(kinds);
}

// Firebird's dates count days from 17 November 1858 (Julian day 2400001).
constexpr qint64 kFirebirdDayZero = 2400001;

void packRow(PackedRows &rows, const QVector<OutColumn> &columns, const unsigned char *buf, IAttachment *att, ITransaction *tra,
             ThrowStatusWrapper *st)
{
    rows.beginRow();
    for (const OutColumn &c : columns) {
        // A column of an unknown type, or one whose null flag is -1, becomes a null cell.
        if (c.type == 0 || *reinterpret_cast<const short *>(buf + c.nullOffset) == -1) {
            rows.addNull();
            continue;
        }
        const unsigned char *p = buf + c.offset;
        switch (c.type) {
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, p, 2);
            rows.addText(reinterpret_cast<const char *>(p + 2), len);
            break;
        }
        // A CHAR arrives at its full declared length, trailing spaces included.
        case SQL_TEXT: rows.addText(reinterpret_cast<const char *>(p), c.length); break;
        case SQL_SHORT: { int16_t v; std::memcpy(&v, p, 2); rows.addInteger(v); break; }
        case SQL_LONG: { int32_t v; std::memcpy(&v, p, 4); rows.addInteger(v); break; }
        case SQL_INT64: { int64_t v; std::memcpy(&v, p, 8); rows.addInteger(v); break; }
        case SQL_FLOAT: { float v; std::memcpy(&v, p, 4); rows.addDouble(double(v)); break; }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: { double v; std::memcpy(&v, p, 8); rows.addDouble(v); break; }
        case SQL_BOOLEAN: rows.addBool(*p != 0); break;
        // Example: a stored day of 1 becomes Julian day 2,400,002.
        case SQL_TYPE_DATE: { ISC_DATE d; std::memcpy(&d, p, sizeof d); rows.addDate(qint64(d) + kFirebirdDayZero); break; }
        // Firebird times count ten-thousandths of a second; dividing by 10 gives milliseconds, so
        // 432,000,000 becomes 43,200,000, noon.
        case SQL_TYPE_TIME: { ISC_TIME t; std::memcpy(&t, p, sizeof t); rows.addTime(qint32(t / 10)); break; }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            rows.addTimestamp(qint64(ts.timestamp_date) + kFirebirdDayZero, qint32(ts.timestamp_time / 10));
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            Released<IBlob> blob;
            // Blobs are read whole while the row is packed, 16 KiB at a time, and stored as a text
            // cell; the column's kind decides later whether it is decoded.
            blob.p = att->openBlob(st, tra, &id, 0, nullptr);
            QByteArray bytes;
            char chunk[16384];
            for (;;) {
                unsigned got = 0;
                const int r = blob->getSegment(st, sizeof chunk, chunk, &got);
                // A segment result means the chunk held only part of a segment; both results add
                // bytes, and any other result ends the loop.
                if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) bytes.append(chunk, int(got));
                else break;
            }
            blob->close(st);
            blob.take();
            rows.addText(bytes.constData(), quint32(bytes.size()));
            break;
        }
        default: rows.addNull(); break;
        }
    }
    rows.endRow();
}

DbRows collectColumns(ThrowStatusWrapper *st, IMessageMetadata *meta)
{
    DbRows rows;
    unsigned n = meta->getCount(st);
    // Column names are the statement's aliases, decoded from CP949.
    for (unsigned i = 0; i < n; ++i) rows.columns.append(fromCp949(QByteArray(meta->getAlias(st, i))));
    return rows;
}

} // namespace

namespace {
// A statement that only reads: a SELECT that neither locks rows nor draws
// from a generator. Run on its own it gets a read-only transaction (a
// read-write one is written to the transaction inventory at its commit,
// for every read on its own).
bool onlyReads(const QByteArray &text)
{
    // The test works on the uppercased text only: a SELECT that mentions FOR UPDATE anywhere, even
    // inside a string, still gets a read-write transaction.
    const QByteArray t = text.trimmed().toUpper();
    return t.startsWith("SELECT") && !t.contains("GEN_ID") && !t.contains("NEXT VALUE") && !t.contains("WITH LOCK")
           && !t.contains("FOR UPDATE");
}
} // namespace

FbDatabase::ExecResult FbDatabase::run(const QString &sql, const QVariantList &params)
{
    if (!m_attachment) throw DbError(QStringLiteral("database is not connected"), {}, true);
    const QByteArray text = encodeOrThrow(sql);
    // Only a transaction started here is committed or rolled back here; inside the caller's
    // transaction both are left to the caller.
    const bool own = m_transaction == nullptr;
    if (own && onlyReads(text)) begin(kReadTpb, sizeof kReadTpb);
    else startTransaction();
    Status st;
    ExecResult result;
    IStatement *stmt = nullptr;
    try {
        // Each call prepares its statement anew and frees it at the end.
        stmt = m_attachment->prepare(&st.wrap, m_transaction, 0, text.constData(), SQL_DIALECT_V6,
                                     IStatement::PREPARE_PREFETCH_METADATA);
        InputMessage in;
        buildInput(m_attachment, m_transaction, &st.wrap, stmt, params, &in);
        void *inBuf = in.buffer.empty() ? nullptr : in.buffer.data();
        unsigned type = stmt->getType(&st.wrap);
        Released<IMessageMetadata> outMeta;
        outMeta.p = stmt->getOutputMetadata(&st.wrap);
        // Selects go through a cursor that fetches every row; other statements execute at once,
        // with at most one output row (a RETURNING clause or a procedure's outputs).
        const bool isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
        if (isSelect) {
            const QVector<OutColumn> columns = describeOutput(&st.wrap, outMeta.get());
            std::shared_ptr<PackedRows> packed = packedFor(columns);
            std::vector<unsigned char> buf(outMeta->getMessageLength(&st.wrap));
            Released<IResultSet> cursor;
            cursor.p = stmt->openCursor(&st.wrap, m_transaction, in.meta.get(), inBuf, outMeta.get(), 0);
            // fetchNext gives RESULT_OK for each row and something else at the end.
            while (cursor->fetchNext(&st.wrap, buf.data()) == IStatus::RESULT_OK)
                packRow(*packed, columns, buf.data(), m_attachment, m_transaction, &st.wrap);
            cursor->close(&st.wrap);
            cursor.take();
            packed->finish();
            result.returned = DbRows(collectColumns(&st.wrap, outMeta.get()).columns, std::move(packed));
        } else {
            unsigned n = outMeta->getCount(&st.wrap);
            // With no output columns no buffer is made and null metadata is passed.
            std::vector<unsigned char> buf(n ? outMeta->getMessageLength(&st.wrap) : 0);
            stmt->execute(&st.wrap, m_transaction, in.meta.get(), inBuf, n ? outMeta.get() : nullptr,
                          n ? buf.data() : nullptr);
            result.affected = qlonglong(stmt->getAffectedRecords(&st.wrap));
            if (n) {
                const QVector<OutColumn> columns = describeOutput(&st.wrap, outMeta.get());
                std::shared_ptr<PackedRows> packed = packedFor(columns);
                packRow(*packed, columns, buf.data(), m_attachment, m_transaction, &st.wrap);
                result.returned = DbRows(collectColumns(&st.wrap, outMeta.get()).columns, std::move(packed));
            }
        }
        // free() lets go of the statement on success, so the pointer is cleared before commit.
        stmt->free(&st.wrap);
        stmt = nullptr;
        if (own) commit();
    } catch (const FbException &e) {
        // The Firebird status becomes a DbError first; a failing rollback is swallowed so that the
        // statement's own error is the one thrown.
        DbError error = toError(e.getStatus());
        if (stmt) stmt->release();
        if (own) { try { rollback(); } catch (const DbError &) {} }
        throw error;
    } catch (const DbError &) {
        if (stmt) stmt->release();
        if (own) { try { rollback(); } catch (const DbError &) {} }
        throw;
    }
    return result;
}

} // namespace dovra

namespace dovra {

// A cursor's own transaction and statement, apart from the database's m_transaction, so other
// statements can run between fetches.
struct FbCursor::Impl {
    ITransaction *transaction = nullptr;
    IStatement *statement = nullptr;
    IResultSet *results = nullptr;
    IMessageMetadata *meta = nullptr;
    QVector<OutColumn> columns;
    QStringList names;
    // The rows fetched so far; rows() shares them.
    std::shared_ptr<PackedRows> packed;
    std::vector<unsigned char> buffer;
};

FbCursor::FbCursor(FbDatabase *db) : m_db(db), m_impl(std::make_unique<Impl>()) {}

FbCursor::~FbCursor()
{
    close();
}

// The DbRows shares the packed rows, so rows fetched after this call show in it too.
DbRows FbCursor::rows() const
{
    return DbRows(m_impl->names, m_impl->packed);
}

// Frees in reverse order of creation (result set, metadata, statement) and then commits the
// read-only transaction; a failing step releases the interface instead. A second call finds
// nothing left and only sets m_atEnd.
void FbCursor::close() noexcept
{
    Status st;
    Impl &d = *m_impl;
    if (d.results) { try { d.results->close(&st.wrap); } catch (...) { d.results->release(); } d.results = nullptr; }
    if (d.meta) { d.meta->release(); d.meta = nullptr; }
    if (d.statement) { try { d.statement->free(&st.wrap); } catch (...) { d.statement->release(); } d.statement = nullptr; }
    if (d.transaction) { try { d.transaction->commit(&st.wrap); } catch (...) { d.transaction->release(); } d.transaction = nullptr; }
    m_atEnd = true;
    if (m_db) {
        // Leaves the database's list, so detach() no longer reaches this cursor.
        m_db->m_cursors.removeAll(this);
        m_db = nullptr;
    }
}

// Appends up to n rows and returns true while more may follow. At the end it closes the cursor and
// returns false, as every later call does; a Firebird error also closes it and is thrown again,
// and m_lost throws a connection-lost DbError.
bool FbCursor::fetch(int n)
{
    Impl &d = *m_impl;
    if (m_lost) throw DbError(QStringLiteral("the connection was lost while the list was read"), {}, true);
    if (m_atEnd || !d.results || !m_db) return false;
    Status st;
    try {
        for (int i = 0; i < n; ++i) {
            if (d.results->fetchNext(&st.wrap, d.buffer.data()) != IStatus::RESULT_OK) {
                d.packed->finish();
                close();
                return false;
            }
            // Blob cells are read with the database's attachment and this cursor's transaction.
            packRow(*d.packed, d.columns, d.buffer.data(), m_db->m_attachment, d.transaction, &st.wrap);
        }
    } catch (const FbException &e) {
        const DbError error = toError(e.getStatus());
        close();
        throw error;
    }
    return true;
}

std::unique_ptr<FbCursor> FbDatabase::openCursor(const QString &sql, const QVariantList &params)
{
    if (!m_attachment) throw DbError(QStringLiteral("database is not connected"), {}, true);
    const QByteArray text = encodeOrThrow(sql);
    std::unique_ptr<FbCursor> cursor(new FbCursor(this));
    FbCursor::Impl &d = *cursor->m_impl;
    Status st;
    try {
        // The cursor's own transaction, independent of m_transaction.
        d.transaction = m_attachment->startTransaction(&st.wrap, sizeof kReadTpb, kReadTpb);
        d.statement = m_attachment->prepare(&st.wrap, d.transaction, 0, text.constData(), SQL_DIALECT_V6,
                                            IStatement::PREPARE_PREFETCH_METADATA);
        InputMessage in;
        buildInput(m_attachment, d.transaction, &st.wrap, d.statement, params, &in);
        d.meta = d.statement->getOutputMetadata(&st.wrap);
        d.columns = describeOutput(&st.wrap, d.meta);
        d.names = collectColumns(&st.wrap, d.meta).columns;
        d.packed = packedFor(d.columns);
        d.buffer.resize(d.meta->getMessageLength(&st.wrap));
        d.results = d.statement->openCursor(&st.wrap, d.transaction, in.meta.get(), in.buffer.empty() ? nullptr : in.buffer.data(),
                                            d.meta, 0);
    } catch (const FbException &e) {
        const DbError error = toError(e.getStatus());
        // Not yet in m_cursors, so m_db is cleared before close() to keep it away from the list.
        cursor->m_db = nullptr;
        cursor->close();
        throw error;
    } catch (const DbError &) {
        cursor->m_db = nullptr;
        cursor->close();
        throw;
    }
    // Listed only once fully open, so that detach() can abandon it.
    m_cursors.append(cursor.get());
    return cursor;
}

// ---------------------------------------------------------------- events

struct FbEventWatch::Impl : IEventCallbackImpl<FbEventWatch::Impl, CheckStatusWrapper> {
    QStringList names;
    std::vector<unsigned char> request; // the event parameter block with the counts last seen
    std::vector<unsigned char> latest;  // the newest delivery
    bool delivered = false;
    bool baseline = true;               // the first delivery only tells the counts so far
    std::mutex lock;
    std::function<void()> notify;
    IAttachment *attachment = nullptr;
    IEvents *events = nullptr;
    // Starts at 1, the watch's own reference; Firebird adds its own while the event is queued, and
    // the last release deletes the object.
    std::atomic<int> refs{1};

    void addRef() override { ++refs; }
    int release() override
    {
        if (--refs == 0) {
            delete this;
            return 0;
        }
        return 1;
    }
    void eventCallbackFunction(unsigned length, const unsigned char *buffer) override
    {
        if (length == 0 || !buffer) return; // cancelled
        // Told under the lock: once the watch has let go of notify, nothing calls it.
        std::lock_guard<std::mutex> hold(lock);
        // Only the newest block is kept, and notify is called while the lock is held.
        latest.assign(buffer, buffer + length);
        delivered = true;
        if (notify) notify();
    }
    // Lets go of the previously queued event and asks again with request, whose counts are those
    // last seen.
    void queue()
    {
        Status st;
        if (events) {
            events->release();
            events = nullptr;
        }
        events = attachment->queEvents(&st.wrap, this, unsigned(request.size()), request.data());
    }
    // The counts of a parameter block, in the order of the names.
    static std::vector<quint32> counts(const std::vector<unsigned char> &epb)
    {
        std::vector<quint32> out;
        size_t at = 1;
        while (at < epb.size()) {
            const size_t length = epb[at++];
            at += length;
            if (at + 4 > epb.size()) break;
            out.push_back(quint32(epb[at]) | quint32(epb[at + 1]) << 8 | quint32(epb[at + 2]) << 16 | quint32(epb[at + 3]) << 24);
            at += 4;
        }
        return out;
    }
};

FbEventWatch::~FbEventWatch()
{
    if (!d) return;
    // Cancelling first stops new deliveries from this queue.
    if (d->events) {
        CheckStatusWrapper st(master()->getStatus());
        d->events->cancel(&st);
        st.dispose();
        d->events->release();
        d->events = nullptr;
    }
    {
        // Clearing notify under the lock waits for a callback already running; a later one finds
        // it empty. The watch then drops its reference, and Firebird may still hold one.
        std::lock_guard<std::mutex> hold(d->lock);
        d->notify = nullptr;
    }
    d->release();
}

QStringList FbEventWatch::fired()
{
    QStringList out;
    for (const auto &named : firedCounts()) out << named.first;
    return out;
}

// Takes the newest delivery under the lock, compares its counts with the request's, and reports
// each name whose count changed with the difference: 5 before and 7 now gives 2. The request then
// takes the new counts and is queued again; a failed queue throws a DbError.
QList<QPair<QString, quint32>> FbEventWatch::firedCounts()
{
    QList<QPair<QString, quint32>> out;
    if (!d) return out;
    std::vector<unsigned char> latest;
    {
        std::lock_guard<std::mutex> hold(d->lock);
        // With nothing delivered since the last call, the list is empty and nothing is queued
        // again.
        if (!d->delivered) return out;
        latest.swap(d->latest);
        d->delivered = false;
    }
    // A delivery of another size is not compared and leaves the request as it was.
    if (latest.size() == d->request.size()) {
        const std::vector<quint32> before = Impl::counts(d->request), now = Impl::counts(latest);
        // The first delivery only sets the baseline and reports nothing.
        if (!d->baseline)
            for (size_t i = 0; i < now.size() && i < before.size() && i < size_t(d->names.size()); ++i)
                if (now[i] != before[i]) out << qMakePair(d->names[int(i)], now[i] - before[i]);
        d->request = latest;
    }
    d->baseline = false;
    try {
        d->queue();
    } catch (const FbException &e) {
        throw toError(e.getStatus());
    }
    return out;
}

// Builds an event block with every count at zero and queues it; firedCounts takes the first
// delivery as the baseline of current counts.
std::unique_ptr<FbEventWatch> FbDatabase::watchEvents(const QStringList &names, std::function<void()> notify)
{
    if (!m_attachment) throw DbError(QStringLiteral("database is not connected"), {}, true);
    std::unique_ptr<FbEventWatch> watch(new FbEventWatch);
    watch->d = new FbEventWatch::Impl;
    FbEventWatch::Impl &d = *watch->d;
    d.names = names;
    d.notify = std::move(notify);
    d.attachment = m_attachment;
    d.request.push_back(1); // EPB_version1
    for (const QString &name : names) {
        // Names go as Latin-1, cut at 255 bytes so the length fits its byte.
        const QByteArray bytes = name.toLatin1().left(255);
        d.request.push_back(static_cast<unsigned char>(bytes.size()));
        d.request.insert(d.request.end(), bytes.begin(), bytes.end());
        for (int i = 0; i < 4; ++i) d.request.push_back(0);
    }
    try {
        d.queue();
    } catch (const FbException &e) {
        fail(e.getStatus());
    }
    return watch;
}

} // namespace dovra
