// The store and the journal inside real Chromium, on the browser's own
// IndexedDB (the unit tests use an in-memory one).
import { resolve } from "node:path";
import type { Browser } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";
import { construirePageEssai, lancerChromium, servirDossier } from "./navigateur";

let navigateur: Browser;
let pageEssai: Awaited<ReturnType<typeof construirePageEssai>>;
let serveur: Awaited<ReturnType<typeof servirDossier>>;

beforeAll(async () => {
  pageEssai = await construirePageEssai(resolve(import.meta.dirname, "magasin/entree.ts"));
  [serveur, navigateur] = await Promise.all([servirDossier(pageEssai.dossier), lancerChromium()]);
});

afterAll(async () => {
  await navigateur?.close();
  await serveur?.fermer();
  pageEssai?.nettoyer();
});

it("écrit, relit et vérifie la chaîne du journal dans IndexedDB de Chromium", async () => {
  const page = await navigateur.newPage();
  await page.goto(serveur.url);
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
