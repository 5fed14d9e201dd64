#!/usr/bin/env bash
# Installs what is missing, then configures and builds one preset of
# CMakePresets.json (dev by default: ./build).
#   bash scripts/build.sh [dev|ci|asan] [build options...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=dev
case "${1:-}" in dev | ci | asan) preset=$1; shift ;; esac
bash scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Fresh clones in other folders still hit the cache.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# Four builds (dev, ci, sanitizers, fuzz) share the cache: room for all of them.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)" "$@"
