#!/usr/bin/env bash
# Régénère les PNG du logo et le favicon à partir du SVG source.
# À lancer depuis la racine du dépôt : bash scripts/generer-logos.sh
set -euo pipefail

SOURCE="assets/medias/logos/logo-orvanel-hdr.svg"
DOSSIER="assets/medias/logos"

if [[ ! -f "$SOURCE" ]]; then
  echo "Introuvable : $SOURCE (lancer le script depuis la racine du dépôt)" >&2
  exit 1
fi
if ! command -v rsvg-convert >/dev/null 2>&1; then
  echo "rsvg-convert est requis (paquet Debian librsvg2-bin)" >&2
  exit 1
fi

for taille in 256 512 1024; do
  rsvg-convert --width="$taille" --height="$taille" --format=png \
    --output="$DOSSIER/logo-orvanel-$taille.png" "$SOURCE"
  echo "écrit : $DOSSIER/logo-orvanel-$taille.png"
done

cp "$SOURCE" assets/favicon.svg
echo "écrit : assets/favicon.svg"
