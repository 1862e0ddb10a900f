#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first paint of the page,
# and the proportional memory (PSS) of the process with its web processes,
# for the application and for a minimal WebKitGTK window (the floor), side by
# side under one Xvfb. Usage: bench/demarrage/mesurer.sh [runs, default 10]
# APPLICATION=path measures another build of the executable (an older interface, say).
set -euo pipefail
cd "$(dirname "$0")/../.."
tours=${1:-10}
application=${APPLICATION:-build/veldor-orvanel}

cmake -S . -B build -G Ninja -DVELDOR_BENCH=ON >/dev/null
cmake --build build --target veldor-orvanel fenetre_minimale sonde_premiere_peinture >/dev/null

maison=$(mktemp -d)
trap 'rm -rf "$maison"' EXIT
export HOME=$maison XDG_DATA_HOME=$maison/.local/share
unset LOCALAPPDATA

# Background colour of both pages (#f6f7f9), settle time before reading PSS.
sonde="build/bench/demarrage/sonde_premiere_peinture f6f7f9 2000"
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
  for i in \$(seq $tours); do
    echo \"plancher \$($sonde build/bench/demarrage/fenetre_minimale)\"
    echo \"application \$($sonde $application)\"
  done" | tee "$maison/mesures.txt"

python3 - "$maison/mesures.txt" <<'PY'
import re, statistics, sys
mesures = {}
for ligne in open(sys.argv[1]):
    nom, reste = ligne.split(" ", 1)
    valeurs = dict(re.findall(r"(\w+)=(-?\d+)", reste))
    mesures.setdefault(nom, []).append((int(valeurs["premiere_peinture_ms"]), int(valeurs["pss_ko"])))
med = {nom: (statistics.median(t for t, _ in v), statistics.median(p for _, p in v)) for nom, v in mesures.items()}
(tp, mp), (ta, ma) = med["plancher"], med["application"]
print(f"plancher    : première peinture {tp:.0f} ms, PSS {mp/1024:.0f} Mo (médianes sur {len(mesures['plancher'])} lancements)")
print(f"application : première peinture {ta:.0f} ms, PSS {ma/1024:.0f} Mo")
print(f"rapport démarrage {ta/tp:.2f} (objectif ≤ 1,20) ; écart mémoire {(ma-mp)/1024:+.0f} Mo (objectif ≤ +40 Mo)")
PY
