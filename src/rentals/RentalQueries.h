#pragma once

#include <QString>

namespace dovra {

struct LoginState;

// The statements the rental screens, their prints and the start page share.

// Per vehicle its latest contract ending inside the period (the expiry list
// and the start page's rentals ending soon); the user's own vehicles only
// when they see only their own rows.
QString rentalExpirySql(const QString &from, const QString &to, const LoginState &login);

} // namespace dovra
