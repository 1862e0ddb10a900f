#!/usr/bin/env bash
# Cross-builds the application for 64-bit Windows with mingw-w64 (asset
# table, native commands, LAN server, WebView2 window, NSIS installer) with
# its GoogleTest suites, then runs them under Wine in a prefix of its own
# (traffic on loopback only), and then the installer's own checks.
# Needs scripts/install.sh (packages), scripts/install-windows.sh (Brotli's
# sources, the WebView2 SDK) and scripts/build.sh (the interface in dist/ and
# the asset table generator in build/; VELDOR_DIST and VELDOR_GENERATEUR_TABLE
# may name others).
#   scripts/test-windows.sh        every suite once
#   scripts/test-windows.sh N      then the LAN suite N times more in a row, each round timed
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD

# zlib is looked up again each time: a folder configured before it was linked
# statically would keep the DLL's import library.
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release -UZLIB_LIBRARY_RELEASE -UZLIB_LIBRARY_DEBUG \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DVELDOR_SOURCES_BROTLI="$racine/build-sources/brotli" \
  -DVELDOR_GENERATEUR_TABLE="${VELDOR_GENERATEUR_TABLE:-$racine/build/generer_table_ressources}" \
  -DVELDOR_DIST="${VELDOR_DIST:-$racine/dist}" >/dev/null
cmake --build build-windows
# The window's bridge script, run in Node against a stand-in for chrome.webview.
npx vitest run --config tests/host/vitest.config.ts

export WINEPREFIX="$racine/build-windows/wine" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko prompts (the tests need neither), no winebrowser: a link
# opened by a test must never reach a browser of this machine, and no
# winemenubuilder: the installer's shortcut must not reach this machine's menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winebrowser.exe,winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# The Wine server holds a descriptor for every socket of the tests (over
# 2,000 in the slow-clients test): soft file limit up to the hard one.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
# One Wine server for the prefix's set-up and all the test executables,
# stopped on the way out.
trap '"$wineserver" --kill 2>/dev/null || true' EXIT
timeout 300 "$wine" wineboot --init
"$wineserver" --persistent=60 &
# Each test has 180 s (the test programs' own deadline: the stuck test is
# named and its program fails); CTest's limit only backs that up.
export VELDOR_DELAI_ESSAI=180
ctest --test-dir build-windows --output-on-failure --timeout 600
scripts/test-installateur-windows.sh

tours=${1:-0}
for ((tour = 1; tour <= tours; tour++)); do
  debut=$(date +%s%N)
  ctest --test-dir build-windows --output-on-failure --timeout 600 -R '^tests_lan$'
  duree=$((($(date +%s%N) - debut) / 1000000))
  printf 'Tour %d/%d de la suite LAN sous Wine : %d,%03d s\n' "$tour" "$tours" $((duree / 1000)) $((duree % 1000))
done
