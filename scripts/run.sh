#!/usr/bin/env bash
# Builds what is needed and starts the program on the example project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target vellarin
exemple=examples/exemple.vrn
if [ -f "$exemple" ]; then
  exec build/bin/vellarin "$PWD/$exemple" "$@"
fi
exec build/bin/vellarin "$@"
