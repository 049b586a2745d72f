#!/usr/bin/env bash
# Installs what is missing, builds, stages the program folder and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
exec "${BUILD_DIR:-build}/stage/quizloom" "$@"
