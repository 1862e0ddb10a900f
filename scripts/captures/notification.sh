#!/usr/bin/env bash
# The desktop reminder as a Linux desktop shows it, written to
# docs/captures/rappel-bureau.png: the real executable under Xvfb, on a
# session bus of its own where dunst shows notifications.
set -euo pipefail
cd "$(dirname "$0")/../.."

command -v dunst >/dev/null || apt-get install -y dunst
scripts/build.sh
gcc -O1 -o build/capture_ecran scripts/captures/capture_ecran.c $(pkg-config --cflags --libs gtk+-3.0)
xvfb-run -a -s "-screen 0 1280x800x24" dbus-run-session -- \
  bash -c 'dunst -config /dev/null & node scripts/captures/lancer.mjs notification.ts; kill %1'
