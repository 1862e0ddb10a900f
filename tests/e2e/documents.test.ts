// The documents in real Chromium: the PDF writer loaded on first use from its
// own chunk and kept, the download without the host, the WebP logo, printing
// through the hidden frame.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import type { Browser, Page } from "playwright-core";
import { build } from "vite";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { dossierArtefacts as artefacts, ecrirePdf, nombreImages } from "../documents/outilsPdf";
import { lancerChromium, remplacerImpression, servirDossier } from "./navigateur";

// Texts that only the PDF writer's code and its font files hold.
const MARQUE_MOTEUR = "Malformed table row";
const MARQUE_POLICES = "Roboto-MediumItalic.ttf\":";

type Essais = {
  genererPdf(): Promise<string>;
  exporter(nom: string): Promise<{ ok: boolean; chemin?: string; message: string }>;
  imprimer(titre: string): { ok: boolean; message: string };
  logoWebp(): Promise<{ webp: string; converti?: string; base64: string }>;
};

let dossier: string;
let navigateur: Browser;
let serveur: { url: string; fermer: () => Promise<void> };
const morceaux: Record<"entree" | "moteur" | "polices", { nom: string; octets: number }> = {
  entree: { nom: "", octets: 0 },
  moteur: { nom: "", octets: 0 },
  polices: { nom: "", octets: 0 },
};

beforeAll(async () => {
  dossier = mkdtempSync(join(tmpdir(), "veldor-documents-"));
  await build({
    configFile: false,
    logLevel: "warn",
    root: resolve(import.meta.dirname, "documents"),
    base: "./",
    build: { outDir: dossier, emptyOutDir: true, chunkSizeWarningLimit: 3000 },
  });
  const html = readFileSync(join(dossier, "index.html"), "utf8");
  const entree = /src="\.\/(assets\/[^"]+\.js)"/.exec(html)?.[1] ?? "";
  for (const fichier of readdirSync(join(dossier, "assets")).filter((f) => f.endsWith(".js"))) {
    const chemin = `assets/${fichier}`;
    const texte = readFileSync(join(dossier, chemin), "utf8");
    const morceau = { nom: chemin, octets: statSync(join(dossier, chemin)).size };
    if (chemin === entree) morceaux.entree = morceau;
    else if (texte.includes(MARQUE_MOTEUR)) morceaux.moteur = morceau;
    else if (texte.includes(MARQUE_POLICES)) morceaux.polices = morceau;
  }
  serveur = await servirDossier(dossier);
  navigateur = await lancerChromium();
});

afterAll(async () => {
  await navigateur?.close();
  await serveur?.fermer();
  rmSync(dossier, { recursive: true, force: true });
});

async function ouvrir(options: { telechargements?: boolean } = {}): Promise<Page> {
  const contexte = await navigateur.newContext({ acceptDownloads: options.telechargements ?? false });
  const page = await contexte.newPage();
  await page.goto(serveur.url);
  await page.waitForFunction(() => "essais" in window);
  return page;
}

const chargesDepuis = (page: Page, chemin: string) =>
  page.evaluate(
    (fin) => performance.getEntriesByType("resource").filter((r) => r.name.endsWith(fin)).length,
    chemin,
  );

function lireTexte(chemin: string): string {
  return execFileSync("pdftotext", ["-layout", chemin, "-"], { encoding: "utf8" }).replace(/[ \t]+/g, " ");
}

describe("moteur PDF", () => {
  it("vit dans ses propres morceaux, hors du script de départ", () => {
    expect(morceaux.entree.nom).not.toBe("");
    expect(morceaux.moteur.nom).not.toBe("");
    expect(morceaux.polices.nom).not.toBe("");
    const entree = readFileSync(join(dossier, morceaux.entree.nom), "utf8");
    expect(entree).not.toContain(MARQUE_MOTEUR);
    expect(entree).not.toContain(MARQUE_POLICES);
    // Figures for the record of bundle sizes.
    console.info(
      Object.entries(morceaux)
        .map(([role, { nom, octets }]) => `${role}: ${nom} ${(octets / 1024).toFixed(0)} Kio`)
        .join(" · "),
    );
  });

  it("n'est chargé qu'au premier document, puis gardé", async () => {
    const page = await ouvrir();
    expect(await chargesDepuis(page, morceaux.moteur.nom)).toBe(0);
    expect(await chargesDepuis(page, morceaux.polices.nom)).toBe(0);
    const premier = await page.evaluate(() => (window as unknown as { essais: Essais }).essais.genererPdf());
    const second = await page.evaluate(() => (window as unknown as { essais: Essais }).essais.genererPdf());
    for (const base64 of [premier, second]) expect(Buffer.from(base64, "base64").subarray(0, 5).toString()).toBe("%PDF-");
    expect(await chargesDepuis(page, morceaux.moteur.nom)).toBe(1);
    expect(await chargesDepuis(page, morceaux.polices.nom)).toBe(1);
    await page.context().close();
  });
});

it("sans hôte, l'export télécharge le PDF sous le nom donné, « .pdf » ajouté", async () => {
  const page = await ouvrir({ telechargements: true });
  const [telechargement, resultat] = await Promise.all([
    page.waitForEvent("download"),
    page.evaluate(() => (window as unknown as { essais: Essais }).essais.exporter("module1-portrait-1767225600000")),
  ]);
  expect(resultat).toEqual({
    ok: true,
    chemin: "module1-portrait-1767225600000.pdf",
    message: "Fichier « module1-portrait-1767225600000.pdf » téléchargé.",
  });
  expect(telechargement.suggestedFilename()).toBe("module1-portrait-1767225600000.pdf");
  mkdirSync(artefacts, { recursive: true });
  const chemin = join(artefacts, "telechargement-chromium.pdf");
  await telechargement.saveAs(chemin);
  const texte = lireTexte(chemin);
  expect(texte).toContain("ÉTAT — VŒUX");
  expect(texte).toContain("TOTAL (3)");
  await page.context().close();
});

it("un logo WebP est redessiné en PNG et paraît dans le PDF", async () => {
  const page = await ouvrir();
  const { webp, converti, base64 } = await page.evaluate(() => (window as unknown as { essais: Essais }).essais.logoWebp());
  expect(webp).toBe("data:image/webp;");
  expect(converti).toBe("data:image/png;base64,");
  expect(nombreImages(ecrirePdf("logo-webp-chromium", base64))).toBe(1);
  await page.context().close();
});

it("l'impression passe par un cadre caché qui porte la page échappée, puis le retire", async () => {
  const page = await ouvrir();
  // The frame's print dialog is replaced, as soon as the frame exists, by a call log.
  await remplacerImpression(page);
  const resultat = await page.evaluate(() =>
    (window as unknown as { essais: Essais }).essais.imprimer("Vœux <b>urgents</b>"),
  );
  expect(resultat).toEqual({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante." });
  const cadre = await page.evaluate(() => {
    const element = document.querySelector("iframe");
    const style = element ? getComputedStyle(element) : null;
    return {
      visibilite: style?.visibility,
      largeur: style?.width,
      h1: element?.contentDocument?.querySelector("h1")?.innerHTML,
      gras: element?.contentDocument?.querySelectorAll("b").length,
    };
  });
  expect(cadre).toEqual({ visibilite: "hidden", largeur: "0px", h1: "Vœux &lt;b&gt;urgents&lt;/b&gt;", gras: 0 });
  await page.waitForFunction(() => (window as unknown as { journalImpression: string[] }).journalImpression.length > 0);
  expect(await page.evaluate(() => (window as unknown as { journalImpression: string[] }).journalImpression)).toEqual([
    "cadre:Vœux <b>urgents</b>",
  ]);
  await page.waitForFunction(() => document.querySelector("iframe") === null);
  await page.context().close();
});
