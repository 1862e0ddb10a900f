#!/usr/bin/env bash
# Start-up benchmark: time from process start to the first paint of the page,
# and the proportional memory (PSS) of the process with its web processes,
# for the application and for a minimal WebKitGTK window (the floor), side by
# side under one Xvfb. Usage: bench/demarrage/mesurer.sh [runs, default 10]
# APPLICATION=path measures another build of the executable (an older interface, say);
# AVANT=path adds a third window alternated with the two (the same executable before a change).
# Memory is given twice: PSS, and the distinct physical pages of the process
# group (stable: PSS falls when other processes on the machine, another
# WebKitGTK window say, map the same library pages).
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
    ${AVANT:+echo \"avant \$($sonde $AVANT)\"}
  done" | tee "$maison/mesures.txt"

python3 - "$maison/mesures.txt" <<'PY'
import re, statistics, sys
mesures, ratees = {}, []
for ligne in open(sys.argv[1]):
    nom, reste = ligne.split(" ", 1)
    valeurs = {cle: int(v) for cle, v in re.findall(r"(\w+)=(-?\d+)", reste.split(" |")[0])}
    if "premiere_peinture_ms" not in valeurs:
        ratees.append(nom)  # the probe failed (no display, say): left out
        continue
    mesures.setdefault(nom, []).append(valeurs)
if ratees:
    print(f"lancements sans mesure, laissés de côté : {', '.join(ratees)}")
def mediane(nom, cle):
    return statistics.median(v[cle] for v in mesures[nom])
plancher = {cle: mediane("plancher", cle) for cle in ("premiere_peinture_ms", "pss_ko", "distinctes_ko")}
print(f"plancher    : première peinture {plancher['premiere_peinture_ms']:.0f} ms, PSS {plancher['pss_ko']/1024:.0f} Mo, "
      f"pages distinctes {plancher['distinctes_ko']/1024:.0f} Mo (médianes sur {len(mesures['plancher'])} lancements)")
for nom in ("application", "avant"):
    if nom not in mesures:
        continue
    t, p, d = (mediane(nom, cle) for cle in ("premiere_peinture_ms", "pss_ko", "distinctes_ko"))
    print(f"{nom:11} : première peinture {t:.0f} ms, PSS {p/1024:.0f} Mo, pages distinctes {d/1024:.0f} Mo ({len(mesures[nom])} lancements)")
    print(f"{'':11}   rapport démarrage {t/plancher['premiere_peinture_ms']:.2f} (objectif ≤ 1,20) ; écart mémoire "
          f"{(d-plancher['distinctes_ko'])/1024:+.0f} Mo en pages distinctes, {(p-plancher['pss_ko'])/1024:+.0f} Mo en PSS (objectif ≤ +40 Mo)")
PY
