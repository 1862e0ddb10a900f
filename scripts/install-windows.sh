#!/usr/bin/env bash
# What the Windows build takes from outside: the WebView2 SDK from NuGet, and
# sources that it compiles itself: Brotli from Debian's own source package
# (checked by apt against the signed archive), unpacked into
# build-sources/brotli. GoogleTest's sources come with
# the Debian package "googletest" (/usr/src/googletest), listed in install.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

# Microsoft's WebView2 SDK for the window: one pinned version restored and
# checked by NuGet into build-sources/nuget (the header and the loader DLL).
if [[ ! -f build-sources/nuget/microsoft.web.webview2/1.0.2903.40/build/native/include/WebView2.h ]]; then
  if ! command -v dotnet >/dev/null; then
    echo "Le SDK .NET (dotnet) manque : le SDK WebView2 ne peut pas être restauré." >&2
    exit 1
  fi
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 dotnet restore packaging/windows/sdk-webview2.csproj
fi

cible=build-sources/brotli
[[ -f $cible/c/include/brotli/decode.h ]] && exit 0

# The deb-src entries of the machine's own Debian sources (same addresses,
# suites and keys), for the release's main component; not the security
# archive, whose source pool the machine's mirror may not serve.
sources_des_paquets() {
  local version
  version=$(. /etc/os-release && echo "$VERSION_CODENAME")
  local fichier
  for fichier in /etc/apt/sources.list.d/*.sources; do
    [[ -f $fichier ]] || continue
    awk -v version="$version" 'BEGIN { RS = ""; ORS = "\n\n" }
      /(^|\n)Types:[^\n]*deb([ \n]|$)/ && $0 ~ "(^|\n)Suites:[^\n]*" version && /(^|\n)Components:[^\n]*main/ && !/-security/ {
        gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$fichier"
  done
  for fichier in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $fichier ]] || continue
    awk -v version="$version" '$1 == "deb" && index($0, " " version) && / main/ && !/-security/ { $1 = "deb-src"; print }' "$fichier"
  done
}

if ! apt-cache showsrc brotli 2>/dev/null | grep '^Package: brotli' >/dev/null; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "Les sources Debian de brotli sont introuvables : ajoutez une ligne deb-src (en root) puis relancez." >&2
    exit 1
  fi
  sources_des_paquets >/etc/apt/sources.list.d/veldor-sources-debian.sources.tmp
  # One-line entries cannot sit in a .sources file: they get a .list of their own.
  grep '^deb-src ' /etc/apt/sources.list.d/veldor-sources-debian.sources.tmp >/etc/apt/sources.list.d/veldor-sources-debian.list || true
  grep -v '^deb-src ' /etc/apt/sources.list.d/veldor-sources-debian.sources.tmp >/etc/apt/sources.list.d/veldor-sources-debian.sources || true
  rm -f /etc/apt/sources.list.d/veldor-sources-debian.sources.tmp
  find /etc/apt/sources.list.d -name 'veldor-sources-debian.*' -empty -delete
  apt-get update -qq
fi

telechargement=$(mktemp -d)
trap 'rm -rf "$telechargement"' EXIT
(cd "$telechargement" && apt-get source --download-only -qq brotli 2>/dev/null)
archive=$(ls "$telechargement"/brotli_*.orig.tar.*)
mkdir -p "$cible"
tar -xf "$archive" -C "$cible" --strip-components=1
echo "Sources de Brotli prêtes : $(basename "$archive") → $cible"
