#!/usr/bin/env bash
# Sources that the Windows build of the portable core compiles itself:
# Brotli from Debian's own source package (checked by apt against the signed
# archive), unpacked into build-sources/brotli. GoogleTest's sources come with
# the Debian package "googletest" (/usr/src/googletest), listed in install.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

cible=build-sources/brotli
[[ -f $cible/c/include/brotli/decode.h ]] && exit 0

if ! apt-cache showsrc brotli 2>/dev/null | grep -q '^Package: brotli'; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Les sources Debian de brotli sont introuvables : ajoutez une ligne deb-src (en root) puis relancez." >&2
    exit 1
  fi
  cat >/etc/apt/sources.list.d/veldor-sources-debian.sources <<'LISTE'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LISTE
  apt-get update -qq
fi

telechargement=$(mktemp -d)
trap 'rm -rf "$telechargement"' EXIT
(cd "$telechargement" && apt-get source --download-only -qq brotli 2>/dev/null)
archive=$(ls "$telechargement"/brotli_*.orig.tar.*)
mkdir -p "$cible"
tar -xf "$archive" -C "$cible" --strip-components=1
echo "Sources de Brotli prêtes : $(basename "$archive") → $cible"
