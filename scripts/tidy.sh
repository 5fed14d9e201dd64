#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the sources of the six libraries,
# not the tests, benchmarks, fuzz targets, tools nor the generated files, with
# the compile commands of one preset's build, one clang-tidy per core; non-zero
# on any finding.
#   bash scripts/tidy.sh [dev|ci]   (build/ by default, build-ci/ for ci)
# A file found clean is remembered (as ccache does for the build) under the
# hash of its preprocessed text, comments included, of its compile command,
# of the configuration and of clang-tidy's version: it is checked again only
# when one of them changes. VELLARIN_TIDY_CACHE=0 checks every file.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
case "$preset" in
  dev) build=build ;;
  ci) build=build-ci ;;
  *) echo "usage: $0 [dev|ci]" >&2; exit 2 ;;
esac
bash scripts/setup.sh
# Configuring is enough: no source of the libraries includes a generated file.
if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset "$preset" >/dev/null
fi
clang_tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
cache=${VELLARIN_TIDY_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vellarin-tidy}
if [ "${VELLARIN_TIDY_CACHE:-1}" = 0 ]; then cache=; fi

python3 - "$clang_tidy" "$build" "$(nproc)" "$cache" <<'FIN'
import concurrent.futures, hashlib, json, os, re, shlex, subprocess, sys

clang_tidy, build, jobs, cache = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
racine = os.getcwd()
# Absolute paths: the build folders hold ui/, core/... of their own (moc output).
bibliotheques = "^" + re.sub(r"([][.*+?(){}|^$\\])", r"\\\1", racine) + "/(platform|core|io|render|ui|app)/"
entrees = [e for e in json.load(open(os.path.join(build, "compile_commands.json")))
           if re.match(bibliotheques, os.path.join(e["directory"], e["file"]))]
entrees.sort(key=lambda e: e["file"])

version = subprocess.run([clang_tidy, "--version"], capture_output=True, text=True).stdout
configurations = sorted(os.path.join(d, ".clang-tidy") for d, _, f in os.walk(racine)
                        if ".clang-tidy" in f and not os.path.relpath(d, racine).startswith("build"))
commun = hashlib.sha256(version.encode())
for c in configurations:
    commun.update(os.path.relpath(c, racine).encode() + open(c, "rb").read())


def relatif(texte):
    return texte.replace(racine, "@")


def empreinte(e):
    # The preprocessed text with its comments (NOLINT) and line marks (file
    # names), the checkout's folder left out so that any clone shares it.
    args = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
    if "-o" in args:
        i = args.index("-o")
        del args[i:i + 2]
    p = subprocess.run(args + ["-E", "-C", "-o", "-"], cwd=e["directory"], capture_output=True)
    if p.returncode != 0:
        return None
    h = commun.copy()
    h.update(relatif(" ".join(args)).encode())
    h.update(p.stdout.replace(racine.encode(), b"@"))
    return h.hexdigest()


def verifier(e):
    fichier = os.path.join(e["directory"], e["file"])
    cle = empreinte(e) if cache else None
    marque = os.path.join(cache, cle[:2], cle) if cle else None
    if marque and os.path.exists(marque):
        return fichier, 0, "", True
    p = subprocess.run([clang_tidy, "--quiet", "-p", build, "--header-filter=" + bibliotheques, fichier],
                       capture_output=True, text=True)
    if p.returncode == 0 and marque:
        os.makedirs(os.path.dirname(marque), exist_ok=True)
        open(marque, "w").close()
    # Only the findings: the counts of warnings clang-tidy suppressed are noise.
    sortie = p.stdout + "".join(l for l in p.stderr.splitlines(True)
                                if not re.match(r"^\d+ warnings? (generated|treated as errors?)\.$", l))
    return fichier, p.returncode, sortie, False


echecs = memorises = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for fichier, code, sortie, memorise in pool.map(verifier, entrees):
        memorises += memorise
        if code != 0:
            echecs += 1
            sys.stdout.write(sortie if sortie.strip() else f"{fichier}: clang-tidy exited with {code}\n")
            sys.stdout.flush()
print(f"clang-tidy: {len(entrees)} files, {memorises} known clean, {echecs} with findings")
sys.exit(1 if echecs or not entrees else 0)
FIN
