// The store and the journal inside real Chromium, on the browser's own
// IndexedDB (the unit tests use an in-memory one).
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import type { Browser } from "playwright-core";
import { build } from "vite";
import { afterAll, beforeAll, expect, it } from "vitest";
import { lancerChromium } from "./navigateur";

let navigateur: Browser;
let serveur: Server;
let dossier: string;

beforeAll(async () => {
  dossier = mkdtempSync(join(tmpdir(), "veldor-magasin-"));
  await build({
    configFile: false,
    logLevel: "warn",
    build: {
      outDir: dossier,
      emptyOutDir: true,
      lib: { entry: resolve(import.meta.dirname, "magasin/entree.ts"), formats: ["es"], fileName: "essai" },
    },
  });
  const script = readFileSync(join(dossier, "essai.js"));
  serveur = createServer((requete, reponse) => {
    if (requete.url === "/essai.js") {
      reponse.writeHead(200, { "Content-Type": "application/javascript" });
      reponse.end(script);
      return;
    }
    reponse.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    reponse.end('<!doctype html><meta charset="utf-8"><script type="module" src="/essai.js"></script>');
  });
  await new Promise<void>((ok) => serveur.listen(0, "127.0.0.1", ok));
  navigateur = await lancerChromium();
});

afterAll(async () => {
  await navigateur?.close();
  serveur?.close();
  rmSync(dossier, { recursive: true, force: true });
});

it("écrit, relit et vérifie la chaîne du journal dans IndexedDB de Chromium", async () => {
  const adresse = serveur.address();
  const port = typeof adresse === "object" && adresse ? adresse.port : 0;
  const page = await navigateur.newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.waitForFunction(() => typeof (window as unknown as { essai?: unknown }).essai === "function");
  const r = await page.evaluate(() => (window as unknown as { essai: () => Promise<Record<string, unknown>> }).essai());
  expect(r).toMatchObject({
    nom: "veldor_com_veldor_orvanel",
    version: 2,
    version2: 2,
    relueIdentique: true,
    budget: 158 + 3, // 160 written, 2 deleted, 3 samples
    tombstones: 2,
    exemplesVoeux: 3,
    dernier: "GENERATION_EXEMPLES",
    pbkdf2: "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a",
  });
  const chaine = r.chaine as { intact: boolean; total: number };
  expect(chaine.intact).toBe(true);
  expect(chaine.total).toBe(r.entrees);
  // Concurrent writes never share a previous hash.
  expect(r.precedents).toBe(r.entrees);
  // The tampered entry is the bulk deletion, written after 202 others.
  expect(r.alteree).toEqual({ intact: false, total: r.entrees, anomalieIndex: 202 });
  await page.close();
});
