#!/usr/bin/env bash
# Controls the local Firebird 3 server used by the server tests and the
# "LOCALHOST" mode: start | stop | restart | status.
# "start" also makes sure SYSDBA has the program's fixed password.
set -euo pipefail
PASSWORD=v2718281
# The server this script starts: the guardian writes the server's process id
# to this file. Only that server (and the port it listens on) is looked at:
# another Firebird on the machine (a container, another network namespace)
# is neither taken for it nor stopped.
RUN=/var/run/firebird3.0
PIDFILE=$RUN/firebird.pid
FBGUARD=/usr/sbin/fbguard
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo

port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

# The server's pid from our pid file, when that process is a Firebird server.
server_pid() {
  local pid
  pid=$($SUDO cat "$PIDFILE" 2>/dev/null || true)
  [ -n "$pid" ] && [ -d "/proc/$pid" ] || return 1
  case "$(readlink "/proc/$pid/exe" 2>/dev/null)" in */firebird) echo "$pid" ;; *) return 1 ;; esac
}

# Its guardian: the server's parent, when that is fbguard.
guard_pid() {
  local pid ppid
  pid=$(server_pid) || return 1
  ppid=$(awk '/^PPid:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  [ -n "$ppid" ] && [ "$(readlink "/proc/$ppid/exe" 2>/dev/null)" = "$FBGUARD" ] && echo "$ppid"
}

running() { server_pid >/dev/null || port_open; }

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
    if ! port_open; then
      if ! server_pid >/dev/null; then
        $SUDO mkdir -p "$RUN"
        $SUDO chown firebird:firebird "$RUN"
        $SUDO chmod 0770 "$RUN"
        $SUDO rm -f "$PIDFILE"
        # Matched by our pid file alone, never by the program's name.
        $SUDO start-stop-daemon --start --quiet --chuid firebird --pidfile "$PIDFILE" --startas "$FBGUARD" \
          -- -daemon -forever -pidfile "$PIDFILE" >/dev/null 2>&1 || true
      fi
      wait_port
    fi
    set_password
    ;;
  stop)
    guard=$(guard_pid || true)
    server=$(server_pid || true)
    [ -n "$guard" ] && $SUDO kill -TERM "$guard" 2>/dev/null || true
    [ -n "$server" ] && $SUDO kill -TERM "$server" 2>/dev/null || true
    for _ in $(seq 1 75); do
      { [ -z "$guard" ] || [ ! -d "/proc/$guard" ]; } && { [ -z "$server" ] || [ ! -d "/proc/$server" ]; } && break
      sleep 0.2
    done
    for pid in $guard $server; do [ -d "/proc/$pid" ] && $SUDO kill -KILL "$pid" 2>/dev/null || true; done
    for _ in $(seq 1 50); do port_open || break; sleep 0.2; done
    $SUDO rm -f "$PIDFILE"
    ;;
  restart)
    "$0" stop
    "$0" start
    ;;
  status)
    running && echo running || echo stopped
    ;;
esac
