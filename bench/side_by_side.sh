#!/usr/bin/env bash
# side_by_side.sh [N]: the chemistry run of the program (recalc: open, compute,
# save) and the PHREEQC console program (wateq4f.dat) on the same N waters,
# made from the example project's analyses with a fixed seed. Prints the best
# of five runs of each and their ratio. Needs a build (build/ or $BUILD) and
# phreeqc on the PATH; without phreeqc it says so and stops, successfully.
set -euo pipefail

n=${1:-10500}
racine=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$racine/build}
base="$racine/data/files/wateq4f.dat"

if ! command -v phreeqc > /dev/null 2>&1; then
    echo "side_by_side : phreeqc absent du PATH, pas de comparaison"
    exit 0
fi
for p in recalc eaux_bruitees; do
    if [ ! -x "$build/bench/$p" ]; then
        echo "side_by_side : $build/bench/$p absent (construire d'abord)" >&2
        exit 1
    fi
done

dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
"$build/bench/eaux_bruitees" "$n" "$racine/examples/exemple.vrn" "$dossier/eaux.vrn" "$dossier/eaux.pqi"

# Best wall time of five runs, in seconds.
meilleur() {
    local m=""
    for _ in 1 2 3 4 5; do
        local a b t
        a=$(date +%s.%N)
        "$@" > /dev/null 2>&1
        b=$(date +%s.%N)
        t=$(awk -v a="$a" -v b="$b" 'BEGIN { print b - a }')
        if [ -z "$m" ] || awk -v t="$t" -v m="$m" 'BEGIN { exit !(t < m) }'; then m=$t; fi
    done
    awk -v m="$m" 'BEGIN { printf "%.3f", m }'
}

t_v=$(meilleur "$build/bench/recalc" "$dossier/eaux.vrn" "$dossier/sortie.vrn")
t_p=$(cd "$dossier" && meilleur phreeqc eaux.pqi eaux.pqo "$base")
echo "eaux : $n"
echo "recalc : $t_v s"
echo "phreeqc : $t_p s"
echo "rapport phreeqc / recalc : $(awk -v p="$t_p" -v v="$t_v" 'BEGIN { printf "%.2f", p / v }')"
