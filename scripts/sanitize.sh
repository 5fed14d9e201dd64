#!/usr/bin/env bash
# Builds the sanitizer preset (clang, AddressSanitizer, UndefinedBehaviorSanitizer,
# LeakSanitizer) and runs the whole test suite under it, window tests included
# (offscreen); non-zero on any failure or sanitizer report.
#   bash scripts/sanitize.sh [ctest options...]
# Every sanitized process, programs started by the tests included, writes its
# reports into build-asan/rapports/; they are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
bash scripts/build.sh asan
rapports=build-asan/rapports
rm -rf "$rapports"
mkdir -p "$rapports"
statut=0
ctest --preset asan --parallel "$(nproc)" "$@" </dev/null || statut=$?
shopt -s nullglob
fichiers=("$rapports"/*)
if [ ${#fichiers[@]} -gt 0 ]; then
  for f in "${fichiers[@]}"; do
    echo "=== $f"
    cat "$f"
  done
  echo "sanitizer reports: ${#fichiers[@]} (above)" >&2
  exit 1
fi
exit "$statut"
