#!/usr/bin/env bash
# Sourced by test.sh: starts a MariaDB server and an FTP server on loopback for the tests
# and stops them on exit. Exports what the tests read to reach them.
RUN=$(mktemp -d /tmp/quizloom-test-XXXXXX)
export QL_TEST_RUN="$RUN"
MDB_PID=""
FTP_PID=""

# A server ends by the signal it is sent, and its status then says so: that is no failure of
# the run, so it must not become the exit status of a script running with "set -e".
stop_test_servers() {
    local pid
    for pid in "$FTP_PID" "$MDB_PID"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$RUN"
}

start_mariadb() {
    mariadb-install-db --no-defaults --datadir="$RUN/mdb/data" --user=root \
        --auth-root-authentication-method=socket --skip-test-db >"$RUN/mdb-install.log" 2>&1 || return 1
    local port=$((33000 + RANDOM % 2000))
    mariadbd --no-defaults --user=root --datadir="$RUN/mdb/data" --socket="$RUN/mdb.sock" \
        --pid-file="$RUN/mdb.pid" --log-error="$RUN/mdb-error.log" --skip-networking=0 \
        --bind-address=127.0.0.1 --port=$port --skip-name-resolve \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
        --innodb-buffer-pool-size=64M --innodb-fast-shutdown=3 >/dev/null 2>&1 &
    MDB_PID=$!
    local up=""
    for _ in $(seq 1 300); do
        mariadb-admin --no-defaults --socket="$RUN/mdb.sock" -uroot ping >/dev/null 2>&1 && { up=1; break; }
        sleep 0.1
    done
    [ -n "$up" ] || return 1
    local pw="site$RANDOM$RANDOM"
    mariadb --no-defaults --socket="$RUN/mdb.sock" -uroot -e "
        CREATE DATABASE sitedb CHARACTER SET utf8mb4;
        CREATE USER 'siteuser'@'127.0.0.1' IDENTIFIED BY '$pw';
        GRANT ALL ON sitedb.* TO 'siteuser'@'127.0.0.1';" || return 1
    local driver
    driver=$(dpkg -L odbc-mariadb 2>/dev/null | grep -m1 '/libmaodbc\.so$')
    [ -n "$driver" ] || return 1
    printf '[MariaDB]\nDriver = %s\n' "$driver" > "$RUN/odbcinst.ini"
    printf '[testsite]\nDriver = MariaDB\nSERVER = 127.0.0.1\nPORT = %s\nDATABASE = sitedb\nUSER = siteuser\nPASSWORD = %s\nCHARSET = utf8mb4\n' \
        "$port" "$pw" > "$RUN/odbc.ini"
    export ODBCSYSINI="$RUN" ODBCINI="$RUN/odbc.ini"
    export QL_TEST_ODBC_DSN=testsite QL_TEST_ODBC_USER=siteuser QL_TEST_ODBC_PASSWORD="$pw"
}

start_ftp() {
    # Without the server script the FTP tests would have no server: that is a failure, not a pass.
    [ -f tests/ftpserver.py ] || { echo "error: tests/ftpserver.py is missing" >&2; return 1; }
    mkdir -p "$RUN/ftp-home"
    : > "$RUN/ftp-commands.log"
    local pw="ftp$RANDOM$RANDOM"
    /usr/bin/python3 tests/ftpserver.py "$RUN/ftp-home" "$RUN/ftp-port" ftpuser "$pw" "$RUN/ftp-commands.log" \
        >"$RUN/ftp.log" 2>&1 &
    FTP_PID=$!
    for _ in $(seq 1 50); do [ -s "$RUN/ftp-port" ] && break; sleep 0.1; done
    [ -s "$RUN/ftp-port" ] || return 1
    export QL_TEST_FTP_HOME="$RUN/ftp-home" QL_TEST_FTP_PORT="$(cat "$RUN/ftp-port")" \
           QL_TEST_FTP_USER=ftpuser QL_TEST_FTP_PASSWORD="$pw" QL_TEST_FTP_LOG="$RUN/ftp-commands.log"
}
