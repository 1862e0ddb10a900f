// A benchmark page in Debian's Chromium: the given entry bundled with Vite's
// build API into a temporary folder, served on 127.0.0.1, opened headless.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { build } from "vite";

/**
 * Opens the page once `window[pret]` is a function; `fermer` ends the browser, the server and the folder.
 * `marque` goes on the browser's command line, so that its processes can be told from others'.
 */
export async function ouvrirPageBanc(entree, pret, marque = "") {
  const dossier = mkdtempSync(join(tmpdir(), "veldor-banc-"));
  await build({
    configFile: false,
    logLevel: "warn",
    define: { "process.env.NODE_ENV": '"production"' },
    build: { outDir: dossier, emptyOutDir: true, lib: { entry: entree, formats: ["es"], fileName: "banc" } },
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
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync", ...(marque ? [`--veldor-banc=${marque}`] : [])],
  });
  const fermer = async () => {
    await navigateur.close();
    serveur.close();
    rmSync(dossier, { recursive: true, force: true });
  };
  try {
    const page = await navigateur.newPage();
    page.on("pageerror", (e) => console.error("erreur de la page :", e.message));
    page.on("console", (m) => m.type() === "error" && console.error("console :", m.text()));
    await page.goto(`http://127.0.0.1:${serveur.address().port}/`);
    await page.waitForFunction((nom) => typeof window[nom] === "function", pret);
    return { page, fermer };
  } catch (erreur) {
    await fermer();
    throw erreur;
  }
}
