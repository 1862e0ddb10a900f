// Debian's Chromium driven by playwright-core, and a static server for dist/
// on 127.0.0.1. No browser is ever downloaded.
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, resolve } from "node:path";
import { chromium, type Browser, type Page } from "playwright-core";
import { build } from "vite";

export const dossierDist = resolve(import.meta.dirname, "../../dist");

const types: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "application/javascript; charset=utf-8",
  ".mjs": "application/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".json": "application/json; charset=utf-8",
};

export async function lancerChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

/** Gathers the page's script errors and what its content policy refused (inline script, eval, a foreign address). */
export function suivreErreurs(page: Page, erreurs: string[]): void {
  page.on("pageerror", (erreur) => erreurs.push(erreur.message));
  page.on("console", (message) => {
    if (message.type() === "error" && message.text().includes("Content Security Policy")) erreurs.push(message.text());
  });
}

/** Serves dist/ as the owner's window would see it; unknown paths get index.html. */
export function servirDist(): Promise<{ url: string; fermer: () => Promise<void> }> {
  return servirDossier(dossierDist);
}

/** Serves a built interface folder on 127.0.0.1; unknown paths get its index.html. */
export async function servirDossier(dossier: string): Promise<{ url: string; fermer: () => Promise<void> }> {
  const serveur: Server = createServer(async (requete, reponse) => {
    const chemin = decodeURIComponent(new URL(requete.url ?? "/", "http://127.0.0.1").pathname);
    const relatif = normalize(chemin === "/" ? "/index.html" : chemin).replace(/^(\.\.[/\\])+/, "");
    let fichier = join(dossier, relatif);
    let contenu: Buffer;
    try {
      contenu = await readFile(fichier);
    } catch {
      fichier = join(dossier, "index.html");
      contenu = await readFile(fichier);
    }
    reponse.writeHead(200, { "Content-Type": types[extname(fichier)] ?? "application/octet-stream" });
    reponse.end(contenu);
  });
  await new Promise<void>((ok) => serveur.listen(0, "127.0.0.1", ok));
  const adresse = serveur.address();
  const port = typeof adresse === "object" && adresse ? adresse.port : 0;
  return {
    url: `http://127.0.0.1:${port}/`,
    fermer: () => new Promise((ok) => serveur.close(() => ok())),
  };
}

/** Replaces every print dialog, the hidden frame's included, by an entry in a log. */
export function remplacerImpression(page: Page): Promise<void> {
  return page.evaluate(() => {
    const journal: string[] = [];
    Object.assign(window, { journalImpression: journal });
    window.print = () => journal.push("fenetre");
    new MutationObserver((changements) => {
      for (const noeud of changements.flatMap((c) => [...c.addedNodes])) {
        if (noeud instanceof HTMLIFrameElement && noeud.contentWindow) {
          noeud.contentWindow.print = () => journal.push(`cadre:${noeud.contentDocument?.title}`);
        }
      }
    }).observe(document.body, { childList: true });
  });
}

/**
 * A test page that runs the application's own code: `entree` bundled by Vite
 * into a temporary folder, with an index.html that loads it as `/essai.js`.
 */
export async function construirePageEssai(entree: string): Promise<{ dossier: string; nettoyer: () => void }> {
  const dossier = mkdtempSync(join(tmpdir(), "veldor-page-essai-"));
  await build({
    configFile: false,
    logLevel: "warn",
    build: { outDir: dossier, emptyOutDir: true, lib: { entry: entree, formats: ["es"], fileName: "essai" } },
  });
  writeFileSync(join(dossier, "index.html"), '<!doctype html><meta charset="utf-8"><script type="module" src="/essai.js"></script>');
  return { dossier, nettoyer: () => rmSync(dossier, { recursive: true, force: true }) };
}
