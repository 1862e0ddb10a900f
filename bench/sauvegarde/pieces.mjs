// Backup benchmark with attachments in Chromium: 5 records carrying 5 × N MB
// of scans, exported then restored from the file, with the longest
// main-thread task and the browser's peak memory (all its processes) in each
// phase. Usage: node bench/sauvegarde/pieces.mjs [MB per file, default 10]
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { ouvrirPageBanc } from "../pageBanc.mjs";

const megaOctets = Number(process.argv[2] ?? 10);

/** Resident memory of every Chromium process, in MB. */
function memoireChromium() {
  const sortie = execFileSync("ps", ["-C", "chromium", "-o", "rss="], { encoding: "utf8" });
  return sortie.split("\n").reduce((somme, ligne) => somme + (Number(ligne.trim()) || 0), 0) / 1024;
}

const { page, fermer } = await ouvrirPageBanc(join(import.meta.dirname, "entree.ts"), "mesurerPieces");
try {
  const repos = memoireChromium();
  let pic = repos;
  const releve = setInterval(() => (pic = Math.max(pic, memoireChromium())), 100);
  const r = await page.evaluate((mo) => window.mesurerPieces(mo), megaOctets);
  clearInterval(releve);
  if (r.lignes !== 5) throw new Error(`restauration incomplète : ${r.lignes} fiches sur 5`);
  const phase = (nom, m) =>
    `${nom} ${m.duree.toFixed(0)} ms, plus longue tâche ${m.plusLongueTache.toFixed(0)} ms (${m.tachesLongues} tâche(s) ≥ 50 ms), plus long écart entre deux images ${m.plusLongEcart.toFixed(0)} ms`;
  console.log(`5 fiches, 5 × ${megaOctets} Mo de pièces jointes, fichier de ${(r.octets / 1e6).toFixed(1)} Mo`);
  console.log(phase("export :", r.exportation));
  console.log(phase("restauration :", r.restauration));
  console.log(`mémoire de Chromium (tous processus) : ${repos.toFixed(0)} Mo au repos, pic ${pic.toFixed(0)} Mo (+${(pic - repos).toFixed(0)} Mo)`);
} finally {
  await fermer();
}
