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
# The .xls library is not ours: the tests hand crafted files that crash it to
# the .xls reader process on purpose (the program must survive them). A report
# whose fault lies inside that library is that expected crash, not a finding.
for f in "$rapports"/*; do
  if grep -q '^SUMMARY: AddressSanitizer: [A-Za-z-]* (.*libfreexl\.so' "$f"; then
    echo "expected crash of the .xls library in the reader process: $(basename "$f")"
    rm -f "$f"
  fi
done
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
