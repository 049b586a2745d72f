#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (with the servers the tests need).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

source scripts/test-servers.sh
trap stop_test_servers EXIT
# The server tests must run, not skip: a server that does not start fails the run.
start_mariadb || { echo "error: the MariaDB test server did not start (see $RUN/mdb-error.log)" >&2; exit 1; }
start_ftp || { echo "error: the FTP test server did not start" >&2; exit 1; }
export QL_REQUIRE_TEST_SERVERS=1

export QT_QPA_PLATFORM=offscreen QUIZLOOM_TEST=1
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" "$@"
