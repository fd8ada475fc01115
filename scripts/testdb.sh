# Private MariaDB server for a test run. Source it, then call testdb_start / testdb_stop.
# The server gets a fresh data directory under a short /tmp path and a free port on
# 127.0.0.1; the port is exported as KIVORA_TEST_DB_PORT.

# A port in 20000-32000 (below the kernel's ephemeral ports, so no outgoing connection can
# hold it), bindable now and reserved against other test runs and test programs by a lock
# file in /tmp/kivora-test-ports that this shell holds until testdb_stop. Sets TESTDB_PORT.
testdb_reserve_port() {
    local dir=/tmp/kivora-test-ports
    mkdir -p "$dir" && chmod 1777 "$dir" 2>/dev/null || true
    local first last attempt port lock
    read -r first last </proc/sys/net/ipv4/ip_local_port_range || { first=32768; last=60999; }
    for attempt in $(seq 1 500); do
        port=$((20000 + RANDOM % 12001))
        ((port >= first && port <= last)) && continue
        lock="$dir/$port.lock"
        exec {TESTDB_LOCK_FD}>>"$lock" || continue
        if ! flock -n "$TESTDB_LOCK_FD"; then
            exec {TESTDB_LOCK_FD}>&-
            continue
        fi
        # The holder before us may have removed the file between our open and our lock.
        if [ "$(stat -L -c %d:%i "/proc/$BASHPID/fd/$TESTDB_LOCK_FD")" != "$(stat -c %d:%i "$lock" 2>/dev/null)" ]; then
            exec {TESTDB_LOCK_FD}>&-
            continue
        fi
        if python3 -c "import socket,sys; s=socket.socket(); s.bind(('127.0.0.1', int(sys.argv[1])))" "$port" 2>/dev/null; then
            TESTDB_PORT=$port
            TESTDB_LOCK=$lock
            return 0
        fi
        rm -f "$lock"
        exec {TESTDB_LOCK_FD}>&-
    done
    echo "test server: no free port" >&2
    return 1
}

testdb_start() {
    TESTDB_DIR=$(mktemp -d /tmp/kvdb.XXXXXX)
    testdb_reserve_port || return 1
    local port=$TESTDB_PORT
    local user_opt=()
    [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
    mkdir -p "$TESTDB_DIR/tmp"
    mariadb-install-db --no-defaults --datadir="$TESTDB_DIR/data" "${user_opt[@]}" \
        --auth-root-authentication-method=normal --skip-test-db --tmpdir="$TESTDB_DIR/tmp" \
        >"$TESTDB_DIR/install.log" 2>&1 || { cat "$TESTDB_DIR/install.log"; return 1; }
    mariadbd --no-defaults --datadir="$TESTDB_DIR/data" "${user_opt[@]}" \
        --port="$port" --bind-address=127.0.0.1 --socket="$TESTDB_DIR/sock" \
        --pid-file="$TESTDB_DIR/mariadb.pid" --log-error="$TESTDB_DIR/error.log" \
        --tmpdir="$TESTDB_DIR/tmp" \
        --lower-case-table-names=1 --character-set-server=utf8mb4 \
        --collation-server=utf8mb4_general_ci --sql-mode=NO_ENGINE_SUBSTITUTION \
        --max-allowed-packet=1G --max-connections=500 --innodb-buffer-pool-size=256M \
        --innodb-flush-log-at-trx-commit=2 --skip-name-resolve >/dev/null 2>&1 &
    TESTDB_PID=$!
    local i
    for i in $(seq 1 600); do
        if mariadb-admin --no-defaults --protocol=tcp -h127.0.0.1 -P"$port" -uroot ping >/dev/null 2>&1; then
            # Tests log in over TCP as root@127.0.0.1. A full schema update gives
            # root@localhost a password; with names not resolved that account only serves
            # the socket, so parallel tests keep their login.
            mariadb --no-defaults --socket="$TESTDB_DIR/sock" -uroot -e \
                "CREATE USER IF NOT EXISTS 'root'@'127.0.0.1'; GRANT ALL ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;" \
                || { echo "test server: cannot create the test account" >&2; return 1; }
            export KIVORA_TEST_DB_PORT=$port
            echo "test server: 127.0.0.1:$port ($TESTDB_DIR)"
            return 0
        fi
        if ! kill -0 "$TESTDB_PID" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    echo "test server did not start:" >&2
    cat "$TESTDB_DIR/error.log" >&2 || true
    return 1
}

testdb_stop() {
    if [ -n "${KIVORA_TEST_DB_PORT:-}" ]; then
        mariadb-admin --no-defaults --protocol=tcp -h127.0.0.1 -P"$KIVORA_TEST_DB_PORT" -uroot \
            shutdown >/dev/null 2>&1 || true
    fi
    if [ -n "${TESTDB_PID:-}" ]; then
        local i
        for i in $(seq 1 300); do
            kill -0 "$TESTDB_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$TESTDB_PID" 2>/dev/null || true
    fi
    [ -n "${TESTDB_DIR:-}" ] && rm -rf "$TESTDB_DIR"
    if [ -n "${TESTDB_LOCK:-}" ]; then
        rm -f "$TESTDB_LOCK"
        exec {TESTDB_LOCK_FD}>&-
    fi
    unset KIVORA_TEST_DB_PORT TESTDB_PID TESTDB_DIR TESTDB_PORT TESTDB_LOCK TESTDB_LOCK_FD
    return 0
}
