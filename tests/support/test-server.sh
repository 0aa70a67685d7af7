#!/usr/bin/env bash
# A throw-away PostgreSQL server for the test run, reachable only through a
# Unix socket in its own folder, with durability turned off for speed.
#
#   test-server.sh bindir              prints the folder of initdb, pg_ctl, postgres
#   test-server.sh folder BUILD_DIR    prints the server folder for a build folder
#   test-server.sh conninfo DIR        prints the libpq connection string of DIR's server
#   test-server.sh start DIR           a fresh server in DIR (the connection string
#                                      is also written to DIR/conninfo)
#   test-server.sh stop DIR            stops that server and removes DIR
#   test-server.sh pause DIR           stops that server, keeping its data
#   test-server.sh resume DIR          starts a paused server again
#
# The port follows from DIR, so the connection string is known before the
# server starts. PostgreSQL refuses to run as root, so under root the server
# runs as `nobody`.
set -euo pipefail

SERVER_USER=nobody
ROLE=kelvane
# Marks a folder as this script's, so that a wrong DIR is never removed.
MARK=.kelvane-test-server

fail() {
    echo "test-server: $*" >&2
    exit 1
}

# PATH first, then the libpq development package's pg_config, then the
# newest of Debian's versioned server folders.
bindir() {
    local found
    if found=$(command -v initdb 2>/dev/null); then
        found=$(dirname "$(readlink -f "$found")")
    elif command -v pg_config >/dev/null 2>&1 && [ -x "$(pg_config --bindir)/initdb" ]; then
        found=$(pg_config --bindir)
    else
        found=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
    fi
    local program
    for program in initdb pg_ctl postgres; do
        [ -n "$found" ] && [ -x "$found/$program" ] || return 1
    done
    echo "$found"
}

# A Unix socket path holds at most 107 bytes; the folder also goes unquoted
# into the connection string and the server's settings.
usable_folder() {
    local dir=$1
    [[ "$dir" =~ ^/[A-Za-z0-9_./-]+$ ]] && [ ${#dir} -le 80 ]
}

# Below the build folder where possible, else a folder in /tmp named after it.
folder() {
    local build=$1 dir
    build=$(cd "$build" && pwd -P)
    dir=$build/test-server
    if ! usable_folder "$dir" || { [ "$(id -u)" -eq 0 ] && ! as_server_user test -x "$build"; }; then
        dir=/tmp/kelvane-test-server-$(printf %s "$build" | sha1sum | cut -c1-12)
    fi
    echo "$dir"
}

port() {
    echo $((40000 + $(printf %s "$1" | cksum | cut -d' ' -f1) % 20000))
}

conninfo() {
    echo "host=$1 port=$(port "$1") user=$ROLE dbname=postgres"
}

# Runs a server program as the user that owns the server's files.
as_server_user() {
    if [ "$(id -u)" -ne 0 ]; then
        "$@"
    elif command -v runuser >/dev/null 2>&1; then
        runuser -u "$SERVER_USER" -- "$@"
    else
        setpriv --reuid="$SERVER_USER" --regid="$(id -g "$SERVER_USER")" --clear-groups -- "$@"
    fi
}

# Stops whatever server an earlier run left in DIR, then removes DIR.
remove_server() {
    local dir=$1 bin=$2
    if [ -d "$dir" ] && [ ! -e "$dir/$MARK" ] && [ -n "$(ls -A "$dir")" ]; then
        fail "$dir is not a test server folder; not removing it"
    fi
    if [ -f "$dir/data/postmaster.pid" ]; then
        (cd "$dir" && as_server_user "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1) ||
            (cd "$dir" && as_server_user "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1) || true
    fi
    rm -rf "$dir"
}

start() {
    local dir=$1 bin
    usable_folder "$dir" ||
        fail "the server folder must be an absolute path of at most 80 letters, digits and _ . / -: $dir"
    bin=$(bindir) || fail "no PostgreSQL server programs (initdb, pg_ctl, postgres) found"

    remove_server "$dir" "$bin"
    mkdir -p "$dir"
    touch "$dir/$MARK"
    if [ "$(id -u)" -eq 0 ]; then
        chown "$SERVER_USER:" "$dir"
        as_server_user test -w "$dir" ||
            fail "user $SERVER_USER cannot reach $dir (a parent folder is closed to it)"
    fi

    cd "$dir"
    as_server_user "$bin/initdb" -D "$dir/data" -U "$ROLE" --auth=trust -E UTF8 --locale=C \
        --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; fail "initdb failed"; }
    cat >>"$dir/data/postgresql.conf" <<EOF

# Test server: Unix socket only, nothing kept across a crash.
listen_addresses = ''
unix_socket_directories = '$dir'
port = $(port "$dir")
max_connections = 200
fsync = off
synchronous_commit = off
full_page_writes = off
EOF
    as_server_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
        { cat "$dir/server.log" >&2; fail "the server did not start"; }
    conninfo "$dir" >"$dir/conninfo"
    echo "test-server: running, $(cat "$dir/conninfo")"
}

stop() {
    local dir=$1 bin
    bin=$(bindir) || fail "no PostgreSQL server programs (initdb, pg_ctl, postgres) found"
    remove_server "$dir" "$bin"
}

pause() {
    local dir=$1 bin
    bin=$(bindir) || fail "no PostgreSQL server programs (initdb, pg_ctl, postgres) found"
    [ -e "$dir/$MARK" ] || fail "$dir is not a test server folder"
    (cd "$dir" && as_server_user "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null) ||
        fail "the server did not stop"
}

resume() {
    local dir=$1 bin
    bin=$(bindir) || fail "no PostgreSQL server programs (initdb, pg_ctl, postgres) found"
    [ -e "$dir/$MARK" ] || fail "$dir is not a test server folder"
    (cd "$dir" && as_server_user "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null) ||
        { cat "$dir/server.log" >&2; fail "the server did not start"; }
}

case "${1:-}" in
bindir)
    bindir
    ;;
folder)
    [ $# -eq 2 ] || fail "usage: test-server.sh folder BUILD_DIR"
    folder "$2"
    ;;
conninfo)
    [ $# -eq 2 ] || fail "usage: test-server.sh conninfo DIR"
    conninfo "$2"
    ;;
start)
    [ $# -eq 2 ] || fail "usage: test-server.sh start DIR"
    start "$2"
    ;;
stop)
    [ $# -eq 2 ] || fail "usage: test-server.sh stop DIR"
    stop "$2"
    ;;
pause | resume)
    [ $# -eq 2 ] || fail "usage: test-server.sh $1 DIR"
    "$1" "$2"
    ;;
*)
    echo "usage: test-server.sh bindir | folder BUILD_DIR | conninfo DIR | start DIR | stop DIR | pause DIR | resume DIR" >&2
    exit 2
    ;;
esac
