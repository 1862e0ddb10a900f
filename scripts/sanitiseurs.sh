#!/usr/bin/env bash
# The C++ code once more under the sanitizers of Debian's clang, in build
# folders of their own (dist/ must exist: scripts/build.sh builds it).
#   scripts/sanitiseurs.sh asan            every C++ test under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)
#   scripts/sanitiseurs.sh tsan            the LAN tests under ThreadSanitizer (build-tsan/)
#   scripts/sanitiseurs.sh fuzz [SECONDES] each libFuzzer harness of tests/fuzz/ for SECONDES (60 by default)
#                                          on its seed corpus, in build-asan/; a crash, a leak or a timeout fails
# Exits non-zero when a build, a test, a sanitizer or a harness fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# ASan and UBSan abort at the first fault; the same build carries the coverage
# that libFuzzer needs, so the harnesses share it.
drapeaux_asan="-fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link"
drapeaux_tsan="-fsanitize=thread"

configurer() {
  local dossier=$1 drapeaux=$2
  shift 2
  cmake -S . -B "$dossier" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -fno-omit-frame-pointer" -DCMAKE_CXX_FLAGS="$drapeaux" \
    -DCMAKE_EXE_LINKER_FLAGS="$drapeaux" "$@" >/dev/null
}

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# Measures the memory its bodies leave behind: ASan's quarantine would keep the
# freed bodies, so that one test runs without it.
test_memoire_rendue=Abus.CorpsRetenusBornesParLeBudgetEtRendusALaFermeture

case "${1:-}" in
  asan)
    configurer build-asan "$drapeaux_asan" -DVELDOR_FUZZ=ON
    cmake --build build-asan --target tests_host tests_lan
    echecs=0
    ctest --test-dir build-asan --output-on-failure --timeout 900 -E "^$test_memoire_rendue\$" || echecs=1
    ASAN_OPTIONS=quarantine_size_mb=0 \
      ctest --test-dir build-asan --output-on-failure --timeout 900 --no-tests=error -R "^$test_memoire_rendue\$" || echecs=1
    exit "$echecs"
    ;;
  tsan)
    configurer build-tsan "$drapeaux_tsan"
    cmake --build build-tsan --target tests_lan
    # tests_host is not built here: CTest lists it as "NOT_BUILT". The flood of
    # forty 4 MB sign-ins runs too: it gives its server a two-minute request
    # deadline, which holds under ThreadSanitizer's slowdown.
    ctest --test-dir build-tsan --output-on-failure --timeout 900 -E '_NOT_BUILT$'
    ;;
  fuzz)
    secondes=${2:-60}
    configurer build-asan "$drapeaux_asan" -DVELDOR_FUZZ=ON
    cmake --build build-asan --target fuzz_requete fuzz_connexion fuzz_champs_json
    artefacts=build-asan/fuzz-artefacts
    mkdir -p "$artefacts"
    # The harnesses' state files go to a folder of this run.
    export TMPDIR
    TMPDIR=$(mktemp -d)
    trap 'rm -rf "$TMPDIR"' EXIT
    echecs=0
    for harnais in requete connexion champs_json; do
      echo "--- fuzz_$harnais : $secondes s ---"
      # New inputs go to a temporary folder; the seeds in the repository stay as they are.
      nouveaux=$(mktemp -d -p "$TMPDIR")
      if ! build-asan/tests/fuzz/fuzz_$harnais -max_total_time="$secondes" -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$artefacts/$harnais-" "$nouveaux" "tests/fuzz/corpus/$harnais"; then
        echo "fuzz_$harnais a échoué (entrée gardée dans $artefacts/)" >&2
        echecs=1
      fi
    done
    exit "$echecs"
    ;;
  *)
    echo "Usage : $0 asan | tsan | fuzz [SECONDES]" >&2
    exit 2
    ;;
esac
