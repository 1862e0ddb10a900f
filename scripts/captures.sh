#!/usr/bin/env bash
# Refreshes the README's screenshots in docs/captures/: builds, then drives the
# real executable under Xvfb (new installation with the sample records).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
xvfb-run -a -s "-screen 0 1600x1000x24" node scripts/captures/lancer.mjs
