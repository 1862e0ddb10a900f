// PDF benchmark in Chromium: a 500-row landscape list and a certificate made
// by the application's own code, plus the size of the start-up bundle with and
// without the PDF writer's chunks. Usage: node bench/documents/mesurer.mjs [runs]
// (run `npm run build` first for the bundle figures).
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { chromium } from "playwright-core";
import { build } from "vite";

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

const dossier = mkdtempSync(join(tmpdir(), "veldor-banc-pdf-"));
await build({
  configFile: false,
  logLevel: "warn",
  define: { "process.env.NODE_ENV": '"production"' },
  build: { outDir: dossier, emptyOutDir: true, lib: { entry: join(import.meta.dirname, "entree.ts"), formats: ["es"], fileName: "banc" } },
});
const fichiers = Object.fromEntries(readdirSync(dossier).map((nom) => [`/${nom}`, readFileSync(join(dossier, nom))]));
const serveur = createServer((requete, reponse) => {
  const corps = fichiers[requete.url ?? ""];
  if (corps) {
    reponse.writeHead(200, { "Content-Type": "application/javascript" });
    reponse.end(corps);
    return;
  }
  reponse.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
  reponse.end('<!doctype html><meta charset="utf-8"><script type="module" src="/banc.js"></script>');
});
await new Promise((ok) => serveur.listen(0, "127.0.0.1", ok));
const navigateur = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"],
});
try {
  const page = await navigateur.newPage();
  page.on("pageerror", (e) => console.error("erreur de la page :", e.message));
  page.on("console", (m) => m.type() === "error" && console.error("console :", m.text()));
  await page.goto(`http://127.0.0.1:${serveur.address().port}/`);
  await page.waitForFunction(() => typeof window.mesurer === "function");
  const r = await page.evaluate((n) => window.mesurer(n), tours);
  const mediane = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
  console.log(`liste paysage de 500 lignes : premier PDF ${r.premier[0].toFixed(0)} ms (chargement du moteur compris), ensuite ${mediane(r.liste).toFixed(0)} ms (médiane sur ${tours})`);
  console.log(`certificat : ${mediane(r.titres).toFixed(0)} ms (médiane sur ${tours}, moteur déjà chargé)`);
  const b = tailleBundle();
  const ko = (n) => `${(n / 1024).toFixed(0)} Kio`;
  console.log(`bundle de démarrage : ${ko(b.demarrage)} ; tous les fichiers de assets/ : ${ko(b.tout)} dont moteur PDF ${ko(b.pdf)} ; moteur PDF au démarrage : ${b.pdfAuDemarrage ? "OUI (à corriger)" : "non"}`);
} finally {
  await navigateur.close();
  serveur.close();
  rmSync(dossier, { recursive: true, force: true });
}
