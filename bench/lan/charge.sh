#!/usr/bin/env bash
# Load benchmark of the LAN server on loopback, side by side with nginx
# serving the same bytes, with wrk (Debian package "wrk"), one request per
# connection as the server requires: the information route, the interface's
# main script, and the guest snapshot of 5 tables × 1,000 records, plain and
# gzip-encoded. Project and nginx run alternately (A B A B A B) with 1
# connection, then with several at once; the ratio is project / nginx.
# Also: CPU time per snapshot request of each server (from /proc) and the
# server's resident memory before and after the load (peak included).
# nginx is Debian's nginx-light (installed here when missing, without
# starting the system's service), run with its own configuration in a
# temporary folder, on 127.0.0.1 only, keep-alive off, and stopped at the end.
# Usage: bench/lan/charge.sh [seconds per run, default 5] [connections, default 16]
# SERVEUR_BANC=path measures another build of serveur_banc_lan (an older commit, say).
set -euo pipefail
cd "$(dirname "$0")/../.."
duree=${1:-5}
connexions=${2:-16}
tours=3

command -v wrk >/dev/null || { echo "wrk manque : apt-get install wrk" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl manque : apt-get install curl" >&2; exit 1; }

installer_nginx() {
  [[ -x /usr/sbin/nginx ]] && return
  [[ $(id -u) -eq 0 ]] || { echo "nginx manque : apt-get install nginx-light (en root)" >&2; exit 1; }
  # The package must not start a system nginx listening on every interface:
  # invoke-rc.d asks policy-rc.d, and 101 means "do not start".
  local politique=/usr/sbin/policy-rc.d propre=0
  if [[ ! -e $politique ]]; then
    printf '#!/bin/sh\nexit 101\n' >"$politique" && chmod +x "$politique" && propre=1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends nginx-light || true
  ((propre)) && rm -f "$politique"
  [[ -x /usr/sbin/nginx ]] || { echo "Installation de nginx-light impossible" >&2; exit 1; }
  if [[ -s /run/nginx.pid ]] && kill -0 "$(cat /run/nginx.pid)" 2>/dev/null; then
    echo "Un nginx du système s'est lancé à l'installation : arrêt" >&2
    /usr/sbin/nginx -s stop || true
  fi
}
installer_nginx

serveur=${SERVEUR_BANC:-}
if [[ -z $serveur ]]; then
  cmake -S . -B build -G Ninja -DVELDOR_BENCH=ON >/dev/null
  cmake --build build --target serveur_banc_lan >/dev/null
  serveur=build/bench/lan/serveur_banc_lan
fi

travail=$(mktemp -d)
chmod 755 "$travail"  # nginx's workers read the files as another user
export LOCALAPPDATA=$travail  # the state file of this run only
nginx_pid=
arreter() {
  [[ -n $nginx_pid ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  exec {SERVEUR[1]}>&- 2>/dev/null
  wait
  rm -rf "$travail"
}
coproc SERVEUR { exec "$serveur"; }
serveur_pid=$SERVEUR_PID
trap arreter EXIT
read -r port jeton script <&"${SERVEUR[0]}"
base="http://127.0.0.1:$port"
auth="Authorization: Bearer $jeton"

# The very bytes the project answers, as files for nginx (gzip beside them for gzip_static).
www=$travail/www
mkdir -p "$www/api/wifi" "$www$(dirname "$script")" "$travail/temp"
curl -sf "$base/api/wifi/info" -o "$www/api/wifi/info"
curl -sf "$base$script" -o "$www$script"
curl -sf -H "$auth" "$base/api/wifi/snapshot" -o "$www/api/wifi/snapshot"
gzip -6 -n -k "$www/api/wifi/snapshot"
port_nginx=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$travail/nginx.conf" <<EOF
worker_processes 2;
pid $travail/nginx.pid;
error_log $travail/nginx-erreurs.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_timeout 0;
  sendfile on;
  client_body_temp_path $travail/temp;
  proxy_temp_path $travail/temp;
  fastcgi_temp_path $travail/temp;
  uwsgi_temp_path $travail/temp;
  scgi_temp_path $travail/temp;
  types { "application/javascript; charset=utf-8" js; }
  server {
    listen 127.0.0.1:$port_nginx;
    root $www;
    add_header Cache-Control no-store;
    location /api/ { default_type "application/json; charset=utf-8"; gzip_static on; }
  }
}
EOF
/usr/sbin/nginx -p "$travail" -c "$travail/nginx.conf" -g "daemon off;" &
nginx_pid=$!
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port_nginx/api/wifi/info" >/dev/null && break; sleep 0.1; done
for chemin in /api/wifi/info "$script" /api/wifi/snapshot; do
  curl -sf "http://127.0.0.1:$port_nginx$chemin" | cmp -s - "$www$chemin" ||
    { echo "nginx ne sert pas les mêmes octets pour $chemin" >&2; exit 1; }
done

# CPU ticks (user + system) of a process and of its children (nginx's workers).
ticks() {
  local total=0 pid
  for pid in "$1" $(pgrep -P "$1" || true); do
    total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat")))
  done
  echo "$total"
}
memoire() { awk '/^(VmRSS|VmHWM):/ {sub(":", "", $1); printf "%s=%s ", $1, $2}' "/proc/$serveur_pid/status"; echo; }

echo "memoire_avant $(memoire)" >"$travail/mesures.txt"
mesurer() {
  local nom=$1 chemin=$2
  shift 2
  for c in 1 "$connexions"; do
    for tour in $(seq "$tours"); do
      for cote in projet nginx; do
        local url="$base$chemin" pid=$serveur_pid
        [[ $cote == nginx ]] && url="http://127.0.0.1:$port_nginx$chemin" pid=$nginx_pid
        local avant apres
        avant=$(ticks "$pid")
        wrk -t"$((c < 2 ? 1 : 2))" -c"$c" -d"${duree}s" --timeout 30s --latency "$@" "$url" >"$travail/sortie.txt"
        apres=$(ticks "$pid")
        local requetes debit
        requetes=$(awk '/requests in/ {print $1}' "$travail/sortie.txt")
        debit=$(awk '/Requests\/sec/ {print $2}' "$travail/sortie.txt")
        # Answers other than 2xx/3xx, and connect/read/write errors and time-outs.
        local erreurs
        erreurs=$(awk '/Non-2xx/ {e += $NF} /Socket errors/ {gsub(",", ""); e += $4 + $6 + $8 + $10} END {print e + 0}' \
          "$travail/sortie.txt")
        echo "$nom $c $tour $cote $debit $requetes $((apres - avant)) $erreurs" >>"$travail/mesures.txt"
      done
    done
  done
}
mesurer info /api/wifi/info
mesurer script "$script"
mesurer snapshot /api/wifi/snapshot -H "$auth"
mesurer snapshot_gzip /api/wifi/snapshot -H "$auth" -H "Accept-Encoding: gzip"
echo "memoire_apres $(memoire)" >>"$travail/mesures.txt"

taille_gzip=$(curl -s -H "$auth" -H "Accept-Encoding: gzip" "$base/api/wifi/snapshot" | wc -c)
python3 - "$travail/mesures.txt" "$(getconf CLK_TCK)" "$(stat -c %s "$www/api/wifi/snapshot")" "$taille_gzip" \
  "$(stat -c %s "$www$script")" "$script" <<'PY'
import statistics, sys
fichier, tck, taille, taille_gzip, taille_script, script = sys.argv[1], int(sys.argv[2]), *sys.argv[3:]
lignes = [l.split() for l in open(fichier)]
memoire = {l[0]: dict(x.split("=") for x in l[1:]) for l in lignes if l[0].startswith("memoire")}
mesures = [l for l in lignes if not l[0].startswith("memoire")]
print(f"snapshot : {int(taille):,} octets, {int(taille_gzip):,} en gzip ; script {script} : {int(taille_script):,} octets")
print("une requête par connexion ; projet et nginx en alternance, médianes de", max(int(l[2]) for l in mesures), "passes")
print(f"\n{'route':<14} {'conn.':>5} {'projet req/s':>13} {'nginx req/s':>12} {'rapport':>8}  {'CPU/req projet':>15} {'nginx':>9}  erreurs projet/nginx")
for nom in dict.fromkeys(l[0] for l in mesures):
    for c in dict.fromkeys(l[1] for l in mesures if l[0] == nom):
        serie = {cote: [l for l in mesures if l[0] == nom and l[1] == c and l[3] == cote] for cote in ("projet", "nginx")}
        debit = {cote: statistics.median(float(l[4]) for l in s) for cote, s in serie.items()}
        rapports = [float(a[4]) / float(b[4]) for a, b in zip(serie["projet"], serie["nginx"])]
        cpu = {cote: 1000 * sum(int(l[6]) for l in s) / tck / max(1, sum(int(l[5]) for l in s)) for cote, s in serie.items()}
        erreurs = "/".join(str(sum(int(l[7]) for l in s)) for s in serie.values())
        print(f"{nom:<14} {c:>5} {debit['projet']:>13.0f} {debit['nginx']:>12.0f} {statistics.median(rapports):>8.3f}"
              f"  {cpu['projet']:>12.2f} ms {cpu['nginx']:>6.2f} ms  {erreurs}")
mo = lambda ko: f"{int(ko) / 1024:.0f} Mo"
print(f"\nmémoire du serveur : avant la charge RSS {mo(memoire['memoire_avant']['VmRSS'])} ; après RSS "
      f"{mo(memoire['memoire_apres']['VmRSS'])}, pointe (VmHWM) {mo(memoire['memoire_apres']['VmHWM'])}")
PY
