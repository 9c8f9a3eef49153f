#include "DbError.h"

#include <ibase.h>

namespace dovra {

DbError::DbError(const QString &message, QVector<long> codes, bool connectionLost)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_codes(std::move(codes))
    , m_connectionLost(connectionLost)
{
    for (long c : m_codes) m_connectionLost = m_connectionLost || isConnectionLossCode(c);
}

bool DbError::isConnectionLossCode(long code)
{
    switch (code) {
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_shutdown:
    case isc_att_shutdown:
    case isc_bad_db_handle:
        return true;
    default:
        return false;
    }
}

} // namespace dovra
