// Backup benchmark with attachments in Chromium: F records carrying F × N MB
// of scans, exported then restored from the file, with the longest
// main-thread task and the peak memory of the benchmark's browser (all its
// processes). Usage: node bench/sauvegarde/pieces.mjs [MB per file, default 10] [files, default 5]
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { ouvrirPageBanc } from "../pageBanc.mjs";

const megaOctets = Number(process.argv[2] ?? 10);
const fichiers = Number(process.argv[3] ?? 5);

const marque = `pieces-${process.pid}`;

/** Proportional memory (PSS, shared pages split between their users) of a process, in kB; 0 once it is gone. */
function pss(pid) {
  try {
    return Number(/^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, "utf8"))?.[1] ?? 0);
  } catch {
    return 0;
  }
}

/** Memory of this benchmark's browser and all its child processes, in MB (other browsers on the machine left out). */
function memoireNavigateur() {
  const processus = execFileSync("ps", ["-eo", "pid=,ppid=,rss=,args="], { encoding: "utf8" })
    .split("\n")
    .map((ligne) => /^\s*(\d+)\s+(\d+)\s+(\d+)\s+(.*)$/.exec(ligne))
    .filter(Boolean)
    .map(([, pid, ppid, , args]) => ({ pid, ppid, args }));
  const membres = new Set(processus.filter((p) => p.args.includes(`--veldor-banc=${marque}`)).map((p) => p.pid));
  for (let ajoute = true; ajoute; ) {
    ajoute = false;
    for (const p of processus) if (membres.has(p.ppid) && !membres.has(p.pid)) (membres.add(p.pid), (ajoute = true));
  }
  return [...membres].reduce((somme, pid) => somme + pss(pid), 0) / 1024;
}

const { page, fermer } = await ouvrirPageBanc(join(import.meta.dirname, "entree.ts"), "mesurerPieces", marque);
try {
  const repos = memoireNavigateur();
  let pic = repos;
  const releve = setInterval(() => (pic = Math.max(pic, memoireNavigateur())), 100);
  const r = await page.evaluate(([mo, n]) => window.mesurerPieces(mo, n), [megaOctets, fichiers]);
  clearInterval(releve);
  if (r.lignes !== fichiers) throw new Error(`restauration incomplète : ${r.lignes} fiches sur ${fichiers}`);
  const phase = (nom, m) =>
    `${nom} ${m.duree.toFixed(0)} ms, plus longue tâche ${m.plusLongueTache.toFixed(0)} ms (${m.tachesLongues} tâche(s) ≥ 50 ms), plus long écart entre deux images ${m.plusLongEcart.toFixed(0)} ms`;
  console.log(`${fichiers} fiches, ${fichiers} × ${megaOctets} Mo de pièces jointes, fichier de ${(r.octets / 1e6).toFixed(1)} Mo`);
  console.log(phase("export :", r.exportation));
  console.log(phase("restauration :", r.restauration));
  console.log(`mémoire (PSS) du navigateur du banc, tous ses processus : ${repos.toFixed(0)} Mo au repos, pic ${pic.toFixed(0)} Mo (+${(pic - repos).toFixed(0)} Mo)`);
} finally {
  await fermer();
}
