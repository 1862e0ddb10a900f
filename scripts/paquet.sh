#!/usr/bin/env bash
# Builds the Debian package (interface, executable, then CPack) into
# build/paquet/ and prints the package's path on the standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install.sh >&2
scripts/build.sh >&2
rm -f build/paquet/*.deb
(cd build && cpack -G DEB) >&2
ls build/paquet/*.deb
