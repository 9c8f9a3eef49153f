/*
 * Reads a statement's rows into a RowsModel in slices. start reads the first kFirstRows rows and
 * shows them, then a zero-interval single-shot timer calls more. more fetches for up to kSliceMs
 * and starts the timer again until the cursor runs out. The cursor, owned here, keeps every row
 * fetched so far, and the model is told how many of those rows to show. The state moves from Empty
 * through Loading to Whole, or to Failed when a fetch throws. whole() fetches the rest at once.
 */
#include "ListFiller.h"

#include "Prompt.h"
#include "RowsModel.h"
#include "data/DbError.h"
#include "data/TDM.h"

#include <QElapsedTimer>

namespace dovra {

ListFiller::ListFiller(RowsModel *model, Prompt &prompt, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_prompt(prompt)
    , m_failedMessage(defaultFailedMessage())
{
    setObjectName(QStringLiteral("ListFiller"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ListFiller::more);
    // The list given other rows by someone else: these rows are not wanted any more.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // start sets m_starting around its own setRows, so only a reset from elsewhere stops the
        // reading.
        if (!m_starting) stop();
    });
}

ListFiller::~ListFiller() = default;

QString ListFiller::defaultFailedMessage()
{
    return QStringLiteral("서버와의 네트웍이 끊어지지 않았는지 확인해 보시고 다시 검색하세요.");
}

void ListFiller::setState(State state)
{
    if (m_state == state) return;
    m_state = state;
    emit stateChanged(state);
}

void ListFiller::tellFailed()
{
    m_prompt.message(m_failedMessage);
}

void ListFiller::start(DbConnection &db, const QString &sql, const QVariantList &params)
{
    m_timer.stop();
    m_cursor.reset();
    // The cursor is opened before the model is touched: if opening or the first fetch throws, the
    // model keeps its old rows.
    std::unique_ptr<FbCursor> cursor = db.openCursor(sql, params);
    cursor->fetch(kFirstRows);
    m_starting = true;
    m_model->setRows(cursor->rows(), cursor->rows().size());
    m_starting = false;
    // A statement whose rows all came with the first fetch is Whole at once, without the timer.
    if (cursor->atEnd()) {
        setState(State::Whole);
        emit completed();
        return;
    }
    m_cursor = std::move(cursor);
    setState(State::Loading);
    m_timer.start();
}

bool ListFiller::fetch(int rows, int sliceMs)
{
    try {
        QElapsedTimer slice;
        slice.start();
        bool more = true;
        do
            more = m_cursor->fetch(rows);
        while (more && (sliceMs < 0 || slice.elapsed() < sliceMs));
        // The model is told once per call, so the view updates after each slice rather than after
        // each batch.
        m_model->showRows(m_cursor->rows().size());
        if (!more) {
            m_cursor.reset();
            setState(State::Whole);
            emit completed();
        }
        return true;
    } catch (const DbError &e) {
        m_cursor.reset();
        setState(State::Failed);
        emit failed(e.message());
        return false;
    }
}

void ListFiller::more()
{
    if (!m_cursor) return;
    if (!fetch(500, kSliceMs)) {
        tellFailed();
        return;
    }
    // m_cursor is null once the last rows have arrived, so the timer is not started again.
    if (m_cursor) m_timer.start();
}

bool ListFiller::whole()
{
    m_timer.stop();
    if (m_cursor && !fetch(5000, -1)) {
        tellFailed();
        return false;
    }
    // This is also reached with no cursor left, so a failure in an earlier slice still answers
    // false and tells the user again.
    if (m_state == State::Failed) {
        tellFailed();
        return false;
    }
    return true;
}

void ListFiller::stop()
{
    m_timer.stop();
    // Rows already in the model stay; only the reading and its state end.
    m_cursor.reset();
    setState(State::Empty);
}

} // namespace dovra
