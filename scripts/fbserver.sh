#!/usr/bin/env bash
# Controls the local Firebird 3 server used by the server tests and the
# "LOCALHOST" mode: start | stop | restart | status.
# "start" also makes sure SYSDBA has the program's fixed password.
set -euo pipefail
PASSWORD=v2718281
INIT=/etc/init.d/firebird3.0
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo

running() { pidof fbguard >/dev/null 2>&1 || pidof firebird >/dev/null 2>&1; }

wait_port() {
  for _ in $(seq 1 50); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then return 0; fi
    sleep 0.2
  done
  echo "firebird server did not open port 3050" >&2
  return 1
}

# The security database refuses remote attachments, so the password is
# checked and changed through a small scratch database of the server's own.
set_password() {
  local scratch=/tmp/dovra-fbcheck.fdb
  if [ ! -f "$scratch" ]; then
    local pw="$PASSWORD"
    if ! echo "create database 'localhost:$scratch' user 'SYSDBA' password '$pw';" | isql-fb -q >/dev/null 2>&1; then
      pw=$($SUDO sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password)
      echo "create database 'localhost:$scratch' user 'SYSDBA' password '$pw';" | isql-fb -q
    fi
  fi
  if echo "select 1 from rdb\$database;" | isql-fb -q -user SYSDBA -password "$PASSWORD" "localhost:$scratch" >/dev/null 2>&1; then
    return 0
  fi
  local old
  old=$($SUDO sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password)
  echo "alter user SYSDBA password '$PASSWORD'; commit;" | isql-fb -q -user SYSDBA -password "$old" "localhost:$scratch"
  $SUDO sed -i "s/^ISC_PASSWORD=.*/ISC_PASSWORD=\"$PASSWORD\"/" /etc/firebird/3.0/SYSDBA.password
}

# The server (user firebird) and the embedded engine (the user running the
# program or the tests) share the lock folder: it must belong to the server.
lock_dir() {
  $SUDO mkdir -p /tmp/firebird
  $SUDO chown -R firebird:firebird /tmp/firebird
  $SUDO chmod 0770 /tmp/firebird
}

case "${1:-start}" in
  start)
    lock_dir
    if ! running; then $SUDO "$INIT" start >/dev/null; fi
    wait_port
    set_password
    ;;
  stop)
    if running; then $SUDO "$INIT" stop >/dev/null || true; fi
    for _ in $(seq 1 50); do running || break; sleep 0.2; done
    if running; then $SUDO pkill -9 -x fbguard || true; $SUDO pkill -9 -x firebird || true; fi
    ;;
  restart)
    "$0" stop
    "$0" start
    ;;
  status)
    running && echo running || echo stopped
    ;;
esac
