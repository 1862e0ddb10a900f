// Backup benchmark in Chromium: export then restore of 5 × 2,000 records
// against 5 × 100 in the same run, with the restore's longest main-thread task.
// Usage: node bench/sauvegarde/mesurer.mjs [runs]
import { join } from "node:path";
import { ouvrirPageBanc } from "../pageBanc.mjs";

const tours = Number(process.argv[2] ?? 3);
const tailles = [100, 2000];

const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const { page, fermer } = await ouvrirPageBanc(join(import.meta.dirname, "entree.ts"), "mesurer");
try {
  const resultats = Object.fromEntries(tailles.map((n) => [n, []]));
  // One warm-up round of each size, left out; then the sizes alternate.
  for (let tour = -1; tour < tours; tour += 1) {
    for (const n of tailles) {
      const r = await page.evaluate((parTable) => window.mesurer(parTable), n);
      if (r.lignes !== 5 * n) throw new Error(`restauration incomplète : ${r.lignes} fiches sur ${5 * n}`);
      if (tour >= 0) resultats[n].push(r);
    }
  }
  for (const n of tailles) {
    const liste = resultats[n];
    const m = (choix) => mediane(liste.map(choix)).toFixed(0);
    console.log(
      `5 × ${n} fiches (${(liste[0].octets / 1e6).toFixed(1)} Mo chiffrés) : export ${m((r) => r.exportation.duree)} ms, ` +
        `restauration ${m((r) => r.restauration.duree)} ms ; pendant la restauration, plus longue tâche ` +
        `${m((r) => r.restauration.plusLongueTache)} ms (pire ${Math.max(...liste.map((r) => r.restauration.plusLongueTache)).toFixed(0)} ms, ` +
        `${m((r) => r.restauration.tachesLongues)} tâche(s) ≥ 50 ms), plus long écart entre deux images ${m((r) => r.restauration.plusLongEcart)} ms ` +
        `(médianes sur ${tours})`,
    );
  }
} finally {
  await fermer();
}
