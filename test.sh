#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (with the servers the tests need).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

source scripts/test-servers.sh
trap stop_test_servers EXIT
start_mariadb || echo "warning: the MariaDB test server did not start; its tests will fail" >&2
start_ftp || echo "warning: the FTP test server did not start; its tests will fail" >&2

export QT_QPA_PLATFORM=offscreen QUIZLOOM_TEST=1
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$(nproc)" "$@"
