#pragma once

#include <QString>
#include <QVector>
#include <stdexcept>

namespace dovra {

// An error reported by the database or the client library. The message is
// Firebird's own text; connectionLost() tells whether the attachment is gone
// (network dropped, server shut down), which is what the reconnect
// convention needs to know.
class DbError : public std::runtime_error {
public:
    DbError(const QString &message, QVector<long> codes = {}, bool connectionLost = false);

    QString message() const { return m_message; }
    const QVector<long> &codes() const { return m_codes; }
    bool hasCode(long code) const { return m_codes.contains(code); }
    bool connectionLost() const { return m_connectionLost; }

    static bool isConnectionLossCode(long code);

private:
    QString m_message;
    QVector<long> m_codes;
    bool m_connectionLost;
};

} // namespace dovra
