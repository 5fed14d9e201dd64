#!/usr/bin/env bash
# Builds the fuzz preset (build-fuzz/) and runs libFuzzer on one target or on
# all of them, one after the other, each from its own corpus.
#   bash scripts/fuzz.sh [target[,target...]|all] [seconds]     (all, 600 s by default)
# The corpus of a target grows in build-fuzz/corpus/<target>/, seeded from the
# files and folders fuzz/graines/<target>.txt lists; fuzz/dict/<target>.dict is
# its dictionary. A crash, leak, time-out or out-of-memory input is left in
# build-fuzz/crashes/<target>/ and makes the script fail: copy it into
# tests/fuzz-regressions/<target>/ once mended.
# FUZZ_JOBS=n builds with n jobs (one per core by default). Two runs may go side by side:
# the build is taken in turn.
set -uo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
cible=${1:-all}
secondes=${2:-600}

bash scripts/setup.sh || exit 1
export CCACHE_BASEDIR="$racine"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
mkdir -p build-fuzz
(
  flock 9
  cmake --preset fuzz >/dev/null && cmake --build --preset fuzz --parallel "${FUZZ_JOBS:-$(nproc)}" >/dev/null
) 9>build-fuzz/.construction || {
  echo "fuzz build failed: cmake --build --preset fuzz" >&2
  exit 1
}

# The targets are the registry's: the fuzzers the build made.
mapfile -t toutes < <(find build-fuzz/fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' ! -name fuzz_rejeu \
  -printf '%f\n' | sed 's/^fuzz_//' | sort)
if [ "$cible" = all ]; then
  cibles=("${toutes[@]}")
else
  IFS=, read -r -a cibles <<<"$cible"
  for c in "${cibles[@]}"; do
    if [ ! -x "build-fuzz/fuzz/fuzz_$c" ]; then
      echo "no fuzz target named $c; targets: ${toutes[*]}" >&2
      exit 1
    fi
  done
fi

# A smaller quarantine and allocation stacks keep small inputs fast; a crash
# replayed by hand gets the full reports.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:quarantine_size_mb=32:malloc_context_size=20${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

echec=0
resume=()
for c in "${cibles[@]}"; do
  corpus=build-fuzz/corpus/$c
  crashes=build-fuzz/crashes/$c
  journal=build-fuzz/journaux/$c.log
  mkdir -p "$corpus" "$crashes" build-fuzz/journaux
  # Seed files (or every file of a seed folder) join the corpus under the name
  # libFuzzer would give them; files over 256 KB would only slow the run down.
  if [ -f "fuzz/graines/$c.txt" ]; then
    while IFS= read -r ligne || [ -n "$ligne" ]; do
      ligne=${ligne%%#*}
      ligne=$(echo "$ligne" | sed 's/^[[:space:]]*//;s/[[:space:]]*$//')
      [ -z "$ligne" ] && continue
      if [ ! -e "$ligne" ]; then
        echo "$c: seed $ligne not found" >&2
        continue
      fi
      while IFS= read -r -d '' f; do
        cp "$f" "$corpus/$(sha1sum <"$f" | cut -d' ' -f1)"
      done < <(find "$ligne" -type f -size -257k -print0)
    done <"fuzz/graines/$c.txt"
  fi
  options=(-rss_limit_mb=2048 -timeout=10 -max_total_time="$secondes" -print_final_stats=1
    -artifact_prefix="$crashes/")
  [ -f "fuzz/dict/$c.dict" ] && options+=(-dict="fuzz/dict/$c.dict")
  echo "== $c: ${secondes} s"
  "build-fuzz/fuzz/fuzz_$c" "${options[@]}" "$corpus" >"$journal" 2>&1
  code=$?
  dernier=$(grep -E '^#[0-9]+' "$journal" | tail -1)
  executions=$(grep -E '^stat::number_of_executed_units' "$journal" | awk '{print $2}')
  par_seconde=$(grep -E '^stat::average_exec_per_sec' "$journal" | awk '{print $2}')
  cov=$(echo "$dernier" | grep -oE 'cov: [0-9]+' | awk '{print $2}')
  ft=$(echo "$dernier" | grep -oE 'ft: [0-9]+' | awk '{print $2}')
  taille=$(echo "$dernier" | grep -oE 'corp: [0-9]+/[0-9A-Za-z]+' | awk '{print $2}')
  etat=ok
  if [ $code -ne 0 ]; then
    etat="FAILED (exit $code, see $journal; inputs in $crashes/)"
    echec=1
    grep -E 'ERROR: |SUMMARY: |runtime error|Test unit written' "$journal" | head -5 >&2
  fi
  ligne=$(printf '%-20s executions %-10s exec/s %-7s corpus %-6s cov %-6s ft %-6s %s' \
    "$c" "${executions:-?}" "${par_seconde:-?}" "$taille" "${cov:-?}" "${ft:-?}" "$etat")
  echo "$ligne"
  resume+=("$ligne")
done
echo
echo "== summary"
printf '%s\n' "${resume[@]}"
exit $echec
