#!/usr/bin/env bash
# Load benchmark of the LAN server on loopback, with wrk (Debian package
# "wrk"): requests per second and latency for the information route, a
# static asset (the interface's script bundle, decompressed on every request)
# and the guest snapshot of 5 tables × 1,000 records, each with 1 connection
# then with several at once. The information route is the baseline of the
# run; the other two are given as ratios to it.
# Usage: bench/lan/charge.sh [seconds per route, default 10] [connections, default 16]
set -euo pipefail
cd "$(dirname "$0")/../.."
duree=${1:-10}
connexions=${2:-16}

command -v wrk >/dev/null || { echo "wrk manque : apt-get install wrk" >&2; exit 1; }
cmake -S . -B build -G Ninja -DVELDOR_BENCH=ON >/dev/null
cmake --build build --target serveur_banc_lan >/dev/null

travail=$(mktemp -d)
export LOCALAPPDATA=$travail  # the state file of this run only
coproc SERVEUR { build/bench/lan/serveur_banc_lan; }
trap 'exec {SERVEUR[1]}>&-; wait; rm -rf "$travail"' EXIT
read -r port jeton script <&"${SERVEUR[0]}"

# Each route alone (1 connection: latency without queueing), then under
# load ($connexions connections at once: throughput, queueing included).
mesurer() {
  local nom=$1 chemin=$2
  shift 2
  for c in 1 "$connexions"; do
    wrk -t"$((c < 2 ? 1 : 2))" -c"$c" -d"${duree}s" --timeout 30s --latency "$@" "http://127.0.0.1:$port$chemin" \
      >"$travail/$nom-$c.txt"
  done
  echo "$nom $chemin" >>"$travail/routes.txt"
}
mesurer info /api/wifi/info
mesurer statique "$script"
mesurer snapshot /api/wifi/snapshot -H "Authorization: Bearer $jeton"
taille_snapshot=$(curl -s -H "Authorization: Bearer $jeton" "http://127.0.0.1:$port/api/wifi/snapshot" | wc -c)

python3 - "$travail" "$taille_snapshot" "$connexions" <<'PY'
import re, sys, pathlib
dossier, taille, connexions = pathlib.Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def ms(texte):
    valeur, unite = re.fullmatch(r"([\d.]+)(us|ms|s)", texte).groups()
    return float(valeur) * {"us": 0.001, "ms": 1, "s": 1000}[unite]
def lire(fichier):
    sortie = fichier.read_text()
    debit = float(re.search(r"Requests/sec:\s+([\d.]+)", sortie).group(1))
    pc = {p: ms(v) for p, v in re.findall(r"^\s+(50|90|99)%\s+(\S+)", sortie, re.M)}
    non_2xx = re.search(r"Non-2xx or 3xx responses: (\d+)", sortie)
    socket = re.search(r"Socket errors: connect (\d+), read (\d+), write (\d+), timeout (\d+)", sortie)
    erreurs = (int(non_2xx.group(1)) if non_2xx else 0) + (sum(map(int, socket.groups())) if socket else 0)
    return debit, pc, erreurs
routes = [ligne.split(" ", 1) for ligne in (dossier / "routes.txt").read_text().splitlines()]
print(f"snapshot de {taille} octets ; une requête par connexion")
for c in ("1", connexions):
    resultats = {nom: lire(dossier / f"{nom}-{c}.txt") for nom, _ in routes}
    base = resultats["info"][0]
    print(f"\n{c} connexion(s) à la fois")
    print(f"{'route':<10} {'req/s':>8} {'p50 ms':>8} {'p90 ms':>8} {'p99 ms':>8} {'/ info':>7}  erreurs  chemin")
    for nom, chemin in routes:
        debit, pc, erreurs = resultats[nom]
        print(f"{nom:<10} {debit:>8.0f} {pc['50']:>8.2f} {pc['90']:>8.2f} {pc['99']:>8.2f} {debit/base:>7.3f}  {erreurs:>7}  {chemin}")
PY
