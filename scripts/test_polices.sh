#!/usr/bin/env bash
# The window tests once more under a fontconfig alias of "Arial" and
# "sans-serif" to a serif face, as a workstation with other fonts installed
# would resolve them: a test that draws or measures with the machine's fonts
# instead of the ones shipped for the tests fails here.
#   bash scripts/test_polices.sh [dev|ci]   (after a build of that preset)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
dossier=$(mktemp -d)
trap 'rm -rf "$dossier"' EXIT
cat >"$dossier/alias.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$PWD/tests/polices</dir>
  <cachedir>$dossier/cache</cachedir>
  <match target="pattern">
    <test name="family"><string>Arial</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Serif</string></edit>
  </match>
</fontconfig>
EOF
# The alias must bite, or this run proves nothing.
if command -v fc-match >/dev/null; then
  resolu=$(FONTCONFIG_FILE="$dossier/alias.conf" fc-match -f '%{family[0]}' Arial)
  if [ "$resolu" != "DejaVu Serif" ]; then
    echo "the alias gives \"$resolu\" for Arial, not DejaVu Serif" >&2
    exit 1
  fi
fi
FONTCONFIG_FILE="$dossier/alias.conf" ctest --preset "$preset" --parallel "$(nproc)" -R '^tests_fenetres[.]' </dev/null
