#!/usr/bin/env bash
# Installs what is missing, builds and stages the program folder and starts the program. The tests are
# left to test.sh: only the program and what ships beside it are built here.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh ql_stage
exec "${BUILD_DIR:-build}/stage/quizloom" "$@"
