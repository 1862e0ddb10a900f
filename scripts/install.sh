#!/usr/bin/env bash
# Installs what the build and the tests need and is missing: Debian packages
# (as root; otherwise prints the exact apt-get line and stops), then the npm
# packages of the lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

paquets=(
  g++ cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev zlib1g-dev nlohmann-json3-dev libgtest-dev
  xvfb xauth webkit2gtk-driver chromium poppler-utils zbar-tools librsvg2-bin unzip dbus-daemon
  dpkg-dev lintian desktop-file-utils appstream x11-utils
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 googletest
  nsis icoutils
  clang libclang-rt-14-dev llvm
)

manquants=()
for paquet in "${paquets[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$paquet" 2>/dev/null | grep -q "install ok installed"; then
    manquants+=("$paquet")
  fi
done

if ((${#manquants[@]})); then
  ligne="apt-get install -y --no-install-recommends ${manquants[*]}"
  if [[ $(id -u) -ne 0 ]]; then
    echo "Paquets Debian manquants. Installez-les en root puis relancez :" >&2
    echo "  apt-get update && $ligne" >&2
    exit 1
  fi
  echo "Installation des paquets Debian : ${manquants[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi

if ! command -v node >/dev/null || ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)'; then
  echo "Node.js 20.19 ou plus récent est nécessaire (trouvé : $(node --version 2>/dev/null || echo aucun))." >&2
  exit 1
fi

# Sources for the Windows build (scripts/test-windows.sh); the Linux suites do not need them.
scripts/install-windows.sh || echo "Sources de Brotli indisponibles : la construction Windows échouera." >&2

# npm packages exactly as locked; skipped when the lock file has not changed.
if ! cmp -s package-lock.json node_modules/.veldor-lock 2>/dev/null; then
  npm ci --no-audit --no-fund
  cp package-lock.json node_modules/.veldor-lock
fi
