#!/usr/bin/env bash
# Builds the interface into dist/, then the executable and the C++ tests into
# build/ (the asset table is regenerated whenever dist/ changes).
# VELDOR_SERVEUR_DEV=ON makes the window load Vite's dev server instead.
set -euo pipefail
cd "$(dirname "$0")/.."

npm run build --silent
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELDOR_SERVEUR_DEV="${VELDOR_SERVEUR_DEV:-OFF}" >/dev/null
cmake --build build
