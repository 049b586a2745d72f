#!/usr/bin/env bash
# Builds one libFuzzer target with clang into build-fuzz/ and runs it for the given seconds
# (default 300) from its seeds in fuzz/NAME/seeds/. Further arguments go to libFuzzer.
# Inputs that found new paths are kept in build-fuzz/corpus/NAME; a finding (crash, sanitizer
# report, broken property, timeout, memory blow-up) is written to build-fuzz/findings/NAME/ and
# fails the run.
#   scripts/fuzz.sh html 300
#   scripts/fuzz.sh html 120 -fork=2 -ignore_crashes=1   # keep going past findings
set -euo pipefail
cd "$(dirname "$0")/.."
NAME=${1:-}
SECONDS_TO_RUN=${2:-300}
shift $(( $# < 2 ? $# : 2 ))
TARGETS=$(ls fuzz/*/fuzz_*.cpp | sed 's|fuzz/\([^/]*\)/.*|\1|' | tr '\n' ' ')
if [ -z "$NAME" ] || [ ! -d "fuzz/$NAME" ]; then
    echo "usage: scripts/fuzz.sh NAME [SECONDS] [libFuzzer options]; NAME is one of: $TARGETS" >&2
    exit 2
fi

scripts/install-deps.sh
missing=()
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build-fuzz}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
        -DQL_BUILD_TESTS=OFF -DQL_BUILD_BENCH=OFF -DQL_BUILD_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
fi
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target "fuzz_$NAME"

CORPUS="$BUILD_DIR/corpus/$NAME"
FINDINGS="$BUILD_DIR/findings/$NAME"
mkdir -p "$CORPUS" "$FINDINGS"
DICT=()
[ -f "fuzz/$NAME/$NAME.dict" ] && DICT=("-dict=fuzz/$NAME/$NAME.dict")
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
before=$(ls "$FINDINGS" | wc -l)
status=0
# A reader must answer in bounded time and memory: 10 s or 2 GB for one input is a finding.
"$BUILD_DIR/fuzz/fuzz_$NAME" -max_total_time="$SECONDS_TO_RUN" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$FINDINGS/" -print_final_stats=1 "${DICT[@]}" "$@" "$CORPUS" "fuzz/$NAME/seeds" || status=$?
# With -ignore_crashes libFuzzer ends well even after findings: the folder tells.
if [ "$(ls "$FINDINGS" | wc -l)" -gt "$before" ]; then
    echo "fuzz_$NAME: new findings in $FINDINGS (run the binary on one to see it)" >&2
    exit 1
fi
exit $status
