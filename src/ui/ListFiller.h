#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <memory>

namespace dovra {

class DbConnection;
class FbCursor;
class Prompt;
class RowsModel;

// Fills a list while the window goes on: the first screenful of a
// statement's rows is shown at once, the rest arrive a batch at a time
// between the window's other work; the order is the statement's, and when
// everything has arrived the list holds exactly what one read would give.
//
// The list knows whether it is whole. A read that fails half-way leaves the
// list Failed and tells the user itself; whatever looks through the whole
// list (a search, a sum, a print, an export) asks whole() first, and a list
// that is not whole answers false and tells the user again, so no screen
// can take a part of its list for all of it.
class ListFiller : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstRows = 60;
    // Rows arrive for this long at a time, then the window has its turn.
    static constexpr int kSliceMs = 40;

    enum class State {
        Empty,   // not started, or its rows were replaced by someone else
        Loading, // the first rows are in, the rest are arriving
        Whole,   // every row of the statement is in
        Failed,  // the read broke off: the list holds only a part
    };

    ListFiller(RowsModel *model, Prompt &prompt, QObject *parent = nullptr);
    ~ListFiller() override;

    // The message shown when the list could not be read to its end.
    void setFailedMessage(const QString &text) { m_failedMessage = text; }
    static QString defaultFailedMessage();

    // Replaces the model's rows by the statement's. Throws DbError when the
    // statement cannot be opened or its first rows read (the list is left as it was).
    void start(DbConnection &db, const QString &sql, const QVariantList &params = {});
    // Reads what has not arrived yet, now. True when the list holds every
    // row; false when it does not (the read failed now or before): the user
    // has been told, and the caller goes no further.
    [[nodiscard]] bool whole();
    // Stops reading before the rows are replaced by someone else.
    void stop();

    State state() const { return m_state; }
    bool listing() const { return m_state == State::Loading; }
    bool failedPart() const { return m_state == State::Failed; }

signals:
    void completed();
    void failed(const QString &message);
    void stateChanged(dovra::ListFiller::State state);

private:
    void more();
    bool fetch(int rows, int sliceMs);
    void setState(State state);
    void tellFailed();
    RowsModel *m_model;
    Prompt &m_prompt;
    QString m_failedMessage;
    std::unique_ptr<FbCursor> m_cursor;
    QTimer m_timer;
    State m_state = State::Empty;
    bool m_starting = false;
};

} // namespace dovra
