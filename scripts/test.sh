#!/usr/bin/env bash
# Builds everything and runs the whole test suite; non-zero on any failure.
#   bash scripts/test.sh [dev|ci|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
# The sanitizer suite also gathers the reports of the programs the tests start.
if [ "$preset" = asan ]; then
  exec bash scripts/sanitize.sh
fi
bash scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "$(nproc)" </dev/null
