#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the whole test suite (with the test servers) there. Any sanitizer report
# fails the run. Extra arguments go to ctest (e.g. -R MenuTest).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true

# A report aborts the process, so the test that caused it fails with the report in its output.
# Tools built during the build (skin generator, blank database) run under the same options.
# intercept_tls_get_addr=0: on Debian 12 the leak checker's tracer crashes at exit ("Tracer caught
# signal 11") while it walks the dynamic TLS that loaded libraries hold, failing tests that passed
# and reported nothing. Without the interception leaks are still checked; only that walk is gone.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DQL_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
        -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
fi
cmake --build "$BUILD_DIR" -j "$JOBS"

source scripts/test-servers.sh
trap stop_test_servers EXIT
start_mariadb || { echo "error: the MariaDB test server did not start (see $RUN/mdb-error.log)" >&2; exit 1; }
start_ftp || { echo "error: the FTP test server did not start" >&2; exit 1; }
export QL_REQUIRE_TEST_SERVERS=1

export QT_QPA_PLATFORM=offscreen QUIZLOOM_TEST=1
# Sanitized tests run several times slower: leave each one more time than the plain build does.
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "${CTEST_JOBS:-$(nproc)}" --timeout 900 "$@"
