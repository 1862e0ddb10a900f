#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite: C++ (CTest,
# then under ASan + UBSan, the LAN tests under TSan, and libFuzzer on the LAN
# server's input), interface unit tests, browser tests (Chromium) and desktop
# tests (the real executable under Xvfb), then builds and checks the Debian
# package, and the Windows build under Wine. Exits
# non-zero when any suite fails.
set -uo pipefail
cd "$(dirname "$0")/.."

scripts/install.sh || exit 1
scripts/build.sh || exit 1

echecs=()
# CI shows only the end of the output: the failing tests' own lines are
# gathered there, under the failed suites' names.
resume_echecs=$(mktemp)
trap 'rm -f "$resume_echecs"' EXIT
lancer() {
  local nom=$1 journal
  shift
  echo "=== $nom ==="
  journal=$(mktemp)
  if ! "$@" 2>&1 | tee "$journal"; then
    echecs+=("$nom")
    {
      echo "--- $nom"
      sed 's/\x1b\[[0-9;]*m//g' "$journal" |
        grep -E '(FAIL|FAILED|Failed|failed|✗|×|AssertionError|Error:|Timeout|timed out)' |
        grep -vE '0 failed|failed 0' | head -n 40
    } >>"$resume_echecs"
  fi
  rm -f "$journal"
}

lancer "Étages du code (aucune importation qui remonte)" node scripts/verifier-etages.mjs
lancer "C++ (CTest)" ctest --test-dir build --output-on-failure
lancer "C++ sous ASan + UBSan (clang)" scripts/sanitiseurs.sh asan
lancer "LAN sous TSan (clang)" scripts/sanitiseurs.sh tsan
lancer "Fuzzing libFuzzer (60 s par harnais)" scripts/sanitiseurs.sh fuzz 60
lancer "Interface (Vitest)" npm run --silent test:unit
lancer "Documents PDF (pdfmake + poppler)" npm run --silent test:documents
lancer "Navigateur (Chromium)" npm run --silent test:e2e
lancer "Bureau (Xvfb + WebKitWebDriver)" xvfb-run -a -s "-screen 0 1600x1000x24" npm run --silent test:desktop
lancer "Partage sous charge (10 invités × 15 s)" xvfb-run -a -s "-screen 0 1600x1000x24" node bench/partage/charge-invites.mjs 10 15
lancer "Paquet Debian (CPack, lintian, apt, exécutable extrait)" xvfb-run -a -s "-screen 0 1600x1000x24" npm run --silent test:paquet
lancer "Windows (mingw-w64 + Wine)" scripts/test-windows.sh

if ((${#echecs[@]})); then
  cat "$resume_echecs" >&2
  printf 'Échec : %s\n' "${echecs[@]}" >&2
  exit 1
fi
echo "Toutes les suites de tests ont réussi."
