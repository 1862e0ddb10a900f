// PDF benchmark in Chromium: a 500-row landscape list and a certificate made
// by the application's own code, plus the size of the start-up bundle with and
// without the PDF writer's chunks. Usage: node bench/documents/mesurer.mjs [runs]
// (run `npm run build` first for the bundle figures).
import { readFileSync, readdirSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { ouvrirPageBanc } from "../pageBanc.mjs";

const racine = resolve(import.meta.dirname, "../..");
const tours = Number(process.argv[2] ?? 5);

function tailleBundle() {
  const dist = join(racine, "dist");
  const html = readFileSync(join(dist, "index.html"), "utf8");
  const demarrage = [...html.matchAll(/(?:src|href)="\.\/(assets\/[^"]+\.(?:js|css))"/g)].map((m) => m[1]);
  const tous = readdirSync(join(dist, "assets")).map((nom) => `assets/${nom}`);
  const taille = (fichiers) => fichiers.reduce((somme, f) => somme + statSync(join(dist, f)).size, 0);
  const pdf = tous.filter((f) => /pdfmake|vfs_fonts/.test(f));
  return { demarrage: taille(demarrage), tout: taille(tous), pdf: taille(pdf), pdfAuDemarrage: demarrage.some((f) => pdf.includes(f)) };
}

const { page, fermer } = await ouvrirPageBanc(join(import.meta.dirname, "entree.ts"), "mesurer");
try {
  const r = await page.evaluate((n) => window.mesurer(n), tours);
  const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  console.log(`liste paysage de 500 lignes : premier PDF ${r.premier[0].toFixed(0)} ms (chargement du moteur compris), ensuite ${mediane(r.liste).toFixed(0)} ms (médiane sur ${tours})`);
  console.log(`certificat : ${mediane(r.titres).toFixed(0)} ms (médiane sur ${tours}, moteur déjà chargé)`);
  const b = tailleBundle();
  const ko = (n) => `${(n / 1024).toFixed(0)} Kio`;
  console.log(`bundle de démarrage : ${ko(b.demarrage)} ; tous les fichiers de assets/ : ${ko(b.tout)} dont moteur PDF ${ko(b.pdf)} ; moteur PDF au démarrage : ${b.pdfAuDemarrage ? "OUI (à corriger)" : "non"}`);
} finally {
  await fermer();
}
