#!/usr/bin/env bash
# Counts what keeps the code hard to follow, each by the command shown below:
#   (a) mutable globals declared in the headers of the six libraries,
#   (b) uses of the global table accessor tableau() in core/, io/ and render/,
#   (c) widget names (Label12, Edit22, StringGrid1...) in core/, io/ and render/,
#   (d) functions over 200 lines in the six libraries,
#   (e) test listeners that put global state back before every test.
#   bash scripts/mesures_structure.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bibliotheques=(platform core io render ui app)

titre() { printf '\n== %s\n' "$*"; }

# (a) "extern" declarations in headers, less those of constants ("extern const",
# "extern constexpr", "Type* const nom;") and the C linkage blocks.
titre "(a) mutable globals declared in headers (platform core io render ui app)"
globales=$(grep -rnE '^[[:space:]]*extern[[:space:]]' --include='*.h' "${bibliotheques[@]}" |
  grep -vE 'extern[[:space:]]+"C"' |
  grep -vE 'extern[[:space:]]+(const|constexpr)[[:space:]]' |
  grep -vE '[[:space:]]const[[:space:]]+[A-Za-z_][A-Za-z_0-9]*[[:space:]]*(;|\[)' || true)
printf '%s\n' "$globales" | sed '/^$/d'
echo "total: $(printf '%s\n' "$globales" | sed '/^$/d' | wc -l)"

# (b) Calls of the free function tableau(): not a member called tableau(), not
# its declaration or definition, not in a // comment.
titre "(b) uses of the global table tableau() in core io render"
usages=$(find core io render \( -name '*.cpp' -o -name '*.h' \) | sort | xargs awk '
  /^[[:space:]]*Tableau&[[:space:]]+tableau\(\)/ { next }
  {
    code = $0; sub(/\/\/.*/, "", code); code = " " code
    while (match(code, /[^.>:_[:alnum:]]tableau\(\)/)) {
      print FILENAME ":" FNR; code = substr(code, RSTART + RLENGTH)
    }
  }')
printf '%s\n' "$usages" | sed '/^$/d' | cut -d: -f1 | sort | uniq -c | sort -rn
echo "total: $(printf '%s\n' "$usages" | sed '/^$/d' | wc -l) uses in $(printf '%s\n' "$usages" | sed '/^$/d' | cut -d: -f1 | sort -u | wc -l) files"

# (c) Identifiers made of a widget kind and a number, wherever they stand.
titre "(c) widget names in core io render"
controles='Label|Edit|CheckBox|Button|BitBtn|SpeedButton|StringGrid|DrawGrid|RadioGroup|RadioButton|GroupBox|Panel|ComboBox|ListBox|CheckListBox|Memo|MaskEdit|SpinEdit|ScrollBar|TrackBar|UpDown|PageControl|TabSheet|Image|PaintBox|Shape|Bevel|Timer|MenuItem|PopupMenu|ColorDialog|FontDialog|OpenDialog|SaveDialog|StatusBar|ProgressBar'
noms=$(grep -rnoE "\\b($controles)[0-9]+\\b" --include='*.cpp' --include='*.h' core io render || true)
echo "by kind:"
printf '%s\n' "$noms" | sed '/^$/d' | sed -E 's/.*:([A-Za-z]+)[0-9]+$/\1/' | sort | uniq -c | sort -rn
echo "by file:"
printf '%s\n' "$noms" | sed '/^$/d' | cut -d: -f1 | sort | uniq -c | sort -rn
echo "total: $(printf '%s\n' "$noms" | sed '/^$/d' | wc -l) occurrences, $(printf '%s\n' "$noms" | sed '/^$/d' | sed 's/.*://' | sort -u | wc -l) distinct names"

# (d) Function bodies, counted as clang-tidy's readability-function-size counts
# them (line of the closing brace less line of the opening one), found by the
# layout that .clang-format imposes and CI checks: a function's opening brace
# alone at the start of a line, its closing brace at the start of a line.
# Lambdas count in the function that holds them.
titre "(d) functions over 200 lines (platform core io render ui app)"
longues=$(find "${bibliotheques[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort | xargs awk '
  FNR == 1 { debut = 0 }
  /^[A-Za-z_]/ { signature = $0; ligne_signature = FNR }
  /^\{[[:space:]]*$/ { debut = FNR; sig = signature; lsig = ligne_signature; next }
  /^\}/ && debut {
    n = FNR - debut
    if (n > 200) printf "%5d lines  %s:%d  %s\n", n, FILENAME, lsig, sig
    debut = 0
  }' | sort -rn)
printf '%s\n' "$longues" | sed '/^$/d'
echo "total: $(printf '%s\n' "$longues" | sed '/^$/d' | wc -l)"

# (e) gtest listeners of the test programs and where they are appended.
titre "(e) test listeners that reset global state before each test"
grep -rnE 'class[[:space:]]+[A-Za-z_0-9]+[[:space:]]*:[[:space:]]*public[[:space:]]+(::)?testing::(Empty)?TestEventListener' tests || true
grep -rnE 'listeners\(\)\.Append' tests || true
echo "total: $(grep -rlE 'listeners\(\)\.Append' tests | wc -l) files append listeners, $(grep -rnE 'listeners\(\)\.Append' tests | wc -l) appends"
