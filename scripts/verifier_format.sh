#!/usr/bin/env bash
# Fails when a C++ file of the repository is not laid out as .clang-format says.
#   bash scripts/verifier_format.sh        check
#   bash scripts/verifier_format.sh --fix  rewrite the files in place
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t fichiers < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${fichiers[@]}"
else
  clang-format --dry-run --Werror "${fichiers[@]}"
fi
