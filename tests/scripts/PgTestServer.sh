#!/usr/bin/env bash
# A PostgreSQL server for the tests, in a temporary folder, listening only on a Unix socket in a
# private folder, reached as a superuser with a random password kept in a pgpass file.
#
#   PgTestServer.sh start STATE [options]   initdb and start; STATE receives what clients need
#   PgTestServer.sh fixture STATE           start for a test run: a server that does not start is
#                                           written into STATE (status failed, the reason) and the
#                                           script still ends with 0, so that the tests that do
#                                           not need the server run; those that do fail with it
#   PgTestServer.sh check STATE             fails, giving the reason, when the server did not start
#   PgTestServer.sh stop STATE              stop the server and remove its folder
#   PgTestServer.sh halt STATE              stop at once, as a server that goes away (data kept)
#   PgTestServer.sh resume STATE            start a halted server again
#
# Options of start:
#   --password-of PASSFILE  take the password of another test server's pgpass file, so one
#                           PGPASSFILE serves both
#   --durable               keep every acknowledged commit through a halt (synchronous_commit on;
#                           without it, a halt may lose the last commits)
#   --stop-with PID         stop the server when process PID ends, also when it is killed
#
# STATE holds lines key=value: status (running; missing when the server programs are not
# installed: then start still succeeds so the tests can skip; failed, from fixture), reason,
# root, host, port, user, passfile. The server programs are looked for in
# LUMESTRA_TEST_PG_BINDIRS (folders separated by ":") when it is set, else in the newest
# /usr/lib/postgresql/*/bin, then in pg_config --bindir. Run as root, the server runs as the
# unprivileged user postgres (or nobody), in a folder under TMPDIR when that user can reach it,
# else under /tmp (a private TMPDIR, as libpam-tmpdir gives root, is closed to it).
set -euo pipefail
command=${1:-}
state=${2:-}
[ -n "$command" ] && [ -n "$state" ] || {
    echo "usage: $0 start|fixture|check|stop|halt|resume STATE [options]" >&2
    exit 2
}

port=5432
superuser=lumestra

value() { sed -n "s/^$1=//p" "$state"; }

candidate_bindirs() {
    if [ -n "${LUMESTRA_TEST_PG_BINDIRS+set}" ]; then
        tr ':' '\n' <<<"$LUMESTRA_TEST_PG_BINDIRS"
    else
        ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r
        pg_config --bindir 2>/dev/null || true
    fi
}

find_bindir() {
    local dir
    for dir in $(candidate_bindirs); do
        if [ -x "$dir/initdb" ] && [ -x "$dir/pg_ctl" ]; then
            echo "$dir"
            return
        fi
    done
}

server_user() {
    if [ "$(id -u)" -ne 0 ]; then
        return
    fi
    if id postgres >/dev/null 2>&1; then
        echo postgres
    else
        echo nobody
    fi
}

# The folder the server's folder is made in: one the server's user can pass through.
server_tmp() {
    local owner=$1 tmp=${TMPDIR:-/tmp}
    if [ -n "$owner" ] && ! runuser -u "$owner" -- test -x "$tmp"; then
        tmp=/tmp
    fi
    echo "$tmp"
}

# Runs a server program as the server's user, from the server's folder.
as_server() {
    local owner
    owner=$(server_user)
    if [ -n "$owner" ]; then
        (cd "$server_dir" && runuser -u "$owner" -- "$@")
    else
        (cd "$server_dir" && "$@")
    fi
}

pg_ctl_start() {
    as_server "$bindir/pg_ctl" start -w -t 60 -s -D "$server_dir/data" -l "$server_dir/server.log" ||
        {
            cat "$server_dir/server.log" >&2
            return 1
        }
}

load() {
    root=$(value root)
    bindir=$(value bindir)
    server_dir="$root/server"
}

start() {
    [ -f "$state" ] && "$0" stop "$state"
    bindir=$(find_bindir)
    if [ -z "$bindir" ]; then
        printf 'status=missing\nreason=%s\n' \
            "PostgreSQL server programs (initdb, pg_ctl) not found (looked in: $(candidate_bindirs | paste -sd ' ')): install the Debian package postgresql to run the tests on a server" \
            >"$state"
        return
    fi
    local owner
    owner=$(server_user)
    root=$(mktemp -d "$(server_tmp "$owner")/lumestra-pg.XXXXXXXX")
    # Named at once, so that a start that fails half-way leaves nothing behind its stop.
    printf 'status=starting\nroot=%s\n' "$root" >"$state"
    # The server's user reaches its own folder through the root but cannot list it.
    chmod 0711 "$root"
    server_dir="$root/server"
    mkdir -m 0700 "$server_dir" "$server_dir/socket"
    # A Unix socket's path has at most 107 bytes.
    if [ ${#server_dir} -gt 80 ]; then
        echo "the temporary folder $root is too deep for the server's socket: set TMPDIR to a shorter path" >&2
        rm -rf "$root"
        return 1
    fi
    if [ -n "$owner" ]; then
        chown -R "$owner" "$server_dir"
        runuser -u "$owner" -- test -w "$server_dir" || {
            echo "the server's user $owner cannot reach $server_dir: set TMPDIR to a folder it can reach" >&2
            rm -rf "$root"
            return 1
        }
    fi

    local password synchronous_commit=off owner_pid=
    password=$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 32)
    shift 2
    while [ $# -gt 0 ]; do
        case "$1" in
        --password-of)
            password=$(head -n 1 "$2" | cut -d: -f5-)
            shift
            ;;
        --durable) synchronous_commit=on ;;
        --stop-with)
            owner_pid=$2
            shift
            ;;
        *)
            echo "unknown option $1" >&2
            return 2
            ;;
        esac
        shift
    done
    (
        umask 077
        printf '%s\n' "$password" >"$server_dir/pwfile"
        printf '*:*:*:%s:%s\n' "$superuser" "$password" >"$root/pgpass"
    )
    [ -n "$owner" ] && chown "$owner" "$server_dir/pwfile"
    as_server "$bindir/initdb" --no-sync -D "$server_dir/data" -U "$superuser" --pwfile="$server_dir/pwfile" \
        --auth=scram-sha-256 -E UTF8 --locale=C >"$root/initdb.log" 2>&1 || {
        cat "$root/initdb.log" >&2
        return 1
    }
    rm -f "$server_dir/pwfile"
    cat >>"$server_dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$server_dir/socket'
port = $port
fsync = off
synchronous_commit = $synchronous_commit
full_page_writes = off
EOF
    printf 'status=running\nroot=%s\nbindir=%s\nhost=%s\nport=%s\nuser=%s\npassfile=%s\n' "$root" "$bindir" \
        "$server_dir/socket" "$port" "$superuser" "$root/pgpass" >"$state"
    pg_ctl_start
    if [ -n "$owner_pid" ]; then
        setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; exec "$2" stop "$3"' \
            watch "$owner_pid" "$0" "$state" </dev/null >/dev/null 2>&1 &
    fi
}

case "$command" in
start) start "$@" ;;
fixture)
    # ctest skips every test of a fixture whose set-up failed, those without a server too.
    log=$(mktemp)
    if ! "$0" start "$state" >"$log" 2>&1; then
        reason="the PostgreSQL test server did not start: $(tail -n 3 "$log" | paste -sd ' ')"
        "$0" stop "$state"
        printf 'status=failed\nreason=%s\n' "$reason" >"$state"
    fi
    cat "$log"
    rm -f "$log"
    ;;
check)
    if [ "$(value status)" = failed ]; then
        value reason >&2
        exit 1
    fi
    ;;
stop)
    [ -f "$state" ] || exit 0
    if [ "$(value status)" = running ]; then
        load
        as_server "$bindir/pg_ctl" stop -s -m fast -D "$server_dir/data" 2>/dev/null || true
    fi
    root=$(value root)
    [ -z "$root" ] || rm -rf "$root"
    rm -f "$state"
    ;;
halt)
    load
    as_server "$bindir/pg_ctl" stop -s -m immediate -D "$server_dir/data"
    ;;
resume)
    load
    pg_ctl_start
    ;;
*)
    echo "unknown command $command" >&2
    exit 2
    ;;
esac
