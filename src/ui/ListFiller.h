#pragma once

#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <memory>

namespace dovra {

class DbConnection;
class FbCursor;
class RowsModel;

// Fills a list while the window goes on: the first screenful of a
// statement's rows is shown at once, the rest arrive a batch at a time
// between the window's other work; the order is the statement's, and when
// everything has arrived the list holds exactly what one read would give.
class ListFiller : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstRows = 60;
    // Rows arrive for this long at a time, then the window has its turn.
    static constexpr int kSliceMs = 40;

    explicit ListFiller(RowsModel *model, QObject *parent = nullptr);
    ~ListFiller() override;

    // Replaces the model's rows by the statement's. Throws DbError when the
    // statement cannot be opened or its first rows read (the list is left as it was).
    void start(DbConnection &db, const QString &sql, const QVariantList &params = {});
    // Reads what has not arrived yet, now (before a print, an export, a sum).
    // False when the read failed (failed() has been sent).
    bool finish();
    // Stops reading; what arrived stays.
    void stop();
    bool listing() const { return m_cursor != nullptr; }

signals:
    void completed();
    void failed(const QString &message);

private:
    void more();
    bool fetch(int rows, int sliceMs);
    RowsModel *m_model;
    std::unique_ptr<FbCursor> m_cursor;
    QTimer m_timer;
    bool m_starting = false;
};

} // namespace dovra
