#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install.sh
scripts/build.sh
exec build/veldor-orvanel
