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
    // The network or the server went away, or refuses attachments for now
    // (a server that is starting answers "connection rejected by remote
    // interface"; one shutting down, "shutdown in progress").
    case isc_network_error:
    case isc_net_read_err:
    case isc_net_write_err:
    case isc_net_connect_err:
    case isc_net_connect_listen_err:
    case isc_net_event_connect_err:
    case isc_net_event_listen_err:
    case isc_net_event_connect_timeout:
    case isc_net_lookup_err:
    case isc_net_init_error:
    case isc_net_server_shutdown:
    case isc_lost_db_connection:
    case isc_conn_lost:
    case isc_connect_reject:
    case isc_shutdown:
    case isc_shutinprog:
    case isc_att_shutdown:
    case isc_bad_db_handle:
        return true;
    default:
        return false;
    }
}

} // namespace dovra
