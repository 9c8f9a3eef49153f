#include "ListFiller.h"

#include "RowsModel.h"
#include "data/DbError.h"
#include "data/TDM.h"

#include <QElapsedTimer>

namespace dovra {

ListFiller::ListFiller(RowsModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("ListFiller"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &ListFiller::more);
    // The list given other rows by someone else: these rows are not wanted any more.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!m_starting) stop();
    });
}

ListFiller::~ListFiller() = default;

void ListFiller::start(DbConnection &db, const QString &sql, const QVariantList &params)
{
    stop();
    std::unique_ptr<FbCursor> cursor = db.openCursor(sql, params);
    cursor->fetch(kFirstRows);
    m_starting = true;
    m_model->setRows(cursor->rows(), cursor->rows().size());
    m_starting = false;
    if (cursor->atEnd()) {
        emit completed();
        return;
    }
    m_cursor = std::move(cursor);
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
        m_model->showRows(m_cursor->rows().size());
        if (!more) {
            m_cursor.reset();
            emit completed();
        }
        return true;
    } catch (const DbError &e) {
        m_cursor.reset();
        emit failed(e.message());
        return false;
    }
}

void ListFiller::more()
{
    if (m_cursor && fetch(500, kSliceMs) && m_cursor) m_timer.start();
}

bool ListFiller::finish()
{
    m_timer.stop();
    return !m_cursor || fetch(5000, -1);
}

void ListFiller::stop()
{
    m_timer.stop();
    m_cursor.reset();
}

} // namespace dovra
