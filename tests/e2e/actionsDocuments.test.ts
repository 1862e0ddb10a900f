// The module screen's documents in Chromium, without the host: PDF files
// downloaded under their names and read back with poppler, printing through
// the hidden frame, the blank sheet, the viewer's own save and share buttons.
import { execFileSync } from "node:child_process";
import { mkdirSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import type { Download, Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { bancCoquille, fermer } from "./coquille/banc";
import { ajouterFiches, LARGE, liensOuverts, messageModule, noterLiensOuverts, ouvrirModule, ouvrirModuleTelephone, TELEPHONE } from "./ecranModuleOutils";
import { remplacerImpression } from "./navigateur";

const banc = bancCoquille();
const VOEUX = "Vœux d'universités et admissions";
const dossierPdf = resolve(import.meta.dirname, "../../test-artefacts/actions-documents");
// Each run keeps only its own files to look at.
beforeAll(() => rmSync(dossierPdf, { recursive: true, force: true }));

const voeux = ["V-A", "V-B", "V-C"].map((code, i) => ({
  code_voeu: code,
  etablissement_ville: `Université ${code}`,
  date_limite: `0${i + 1}/12/2026`,
  montant_attendu: 10000 * (i + 1),
  montant_verse: 0,
  reste_a_payer: 10000 * (i + 1),
  statut: code === "V-B" ? "Refusé" : "Accepté",
}));

async function installer(page: Page): Promise<void> {
  await ajouterFiches(page, "voeux_universites", voeux);
  await ouvrirModule(page, VOEUX);
}


const journalImpression = (page: Page) => page.evaluate(() => (window as unknown as { journalImpression: string[] }).journalImpression);

/** Runs the action and answers the file it downloads, kept for poppler. */
async function telecharger(page: Page, action: () => Promise<void>): Promise<{ nom: string; texte: string }> {
  const [telechargement] = await Promise.all([page.waitForEvent("download"), action()]);
  return lire(telechargement);
}

async function lire(telechargement: Download): Promise<{ nom: string; texte: string }> {
  mkdirSync(dossierPdf, { recursive: true });
  const nom = telechargement.suggestedFilename();
  const chemin = join(dossierPdf, nom);
  await telechargement.saveAs(chemin);
  const texte = execFileSync("pdftotext", ["-layout", chemin, "-"], { encoding: "utf8" }).replace(/[ \t]+/g, " ");
  return { nom, texte };
}

const outils = (page: Page) => page.locator(".veldor-module-entete");

describe("documents de la liste", () => {
  it("exporte la sélection affichée en portrait sous « module1-portrait-{ms}.pdf »", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    await installer(page);

    await outils(page).getByRole("radio", { name: "Portrait" }).click();
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem("veldor-doc-orientation-v1") ?? "{}"))).toMatchObject({
      liste: "portrait",
      derniere: "portrait",
    });
    for (const code of ["V-A", "V-B", "V-C"]) await page.getByRole("checkbox", { name: `Sélectionner ${code}` }).check();
    // A selected record hidden by the filter stays out of the document.
    await page.getByRole("combobox", { name: "Filtrer par statut" }).selectOption("Accepté");

    const avant = Date.now();
    const { nom, texte } = await telecharger(page, () => page.getByRole("button", { name: "Exporter PDF sélection" }).click());
    const [, ms] = /^module1-portrait-(\d+)\.pdf$/.exec(nom) ?? [];
    expect(Number(ms)).toBeGreaterThanOrEqual(avant);
    await expect.poll(() => messageModule(page)).toBe(`Fichier « ${nom} » téléchargé. (Portrait (A4 vertical))`);
    expect(texte).toContain(`${VOEUX.toLocaleUpperCase("fr-FR")} — SÉLECTION`);
    expect(texte).toContain("V-A");
    expect(texte).toContain("V-C");
    expect(texte).not.toContain("V-B");
    expect(texte).toContain("TOTAL (2)");
    expect(texte).toContain("A4 Portrait · Page 1 sur 1");
    await fermer(session);
  });

  it("la fiche vierge prend l'orientation des fiches vierges, puis celle de la liste changée pendant la visite", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    await installer(page);

    const paysage = await telecharger(page, () => outils(page).getByRole("button", { name: "Fiche vierge" }).click());
    expect(paysage.nom).toBe("fiche-vierge-module1-landscape.pdf");
    await expect.poll(() => messageModule(page)).toBe("Fichier « fiche-vierge-module1-landscape.pdf » téléchargé. (Paysage (A4 horizontal))");
    expect(paysage.texte).toContain(`FICHE DE SAISIE VIERGE — ${VOEUX.toLocaleUpperCase("fr-FR")}`);

    await outils(page).getByRole("radio", { name: "Portrait" }).click();
    const portrait = await telecharger(page, () => outils(page).getByRole("button", { name: "Fiche vierge" }).click());
    expect(portrait.nom).toBe("fiche-vierge-module1-portrait.pdf");
    await expect.poll(() => messageModule(page)).toBe("Fichier « fiche-vierge-module1-portrait.pdf » téléchargé. (Portrait (A4 vertical))");
    await fermer(session);
  });

  it("le visualiseur enregistre, ouvre en externe et partage le PDF de la liste", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    await installer(page);
    await outils(page).getByRole("button", { name: "Aperçu" }).click();
    const zone = page.getByRole("dialog", { name: `Visualiseur PDF A4 : État — ${VOEUX}` });

    const enregistre = await telecharger(page, () => zone.getByRole("button", { name: "Enregistrer PDF" }).click());
    expect(enregistre.nom).toMatch(/^module1-landscape-\d+\.pdf$/);
    await expect.poll(() => zone.getByRole("status").innerText()).toBe(`Fichier « ${enregistre.nom} » téléchargé. (Paysage (A4 horizontal))`);
    expect(enregistre.texte).toContain("TOTAL (3)");

    const externe = await telecharger(page, () => zone.getByRole("button", { name: "Externe" }).click());
    expect(externe.nom).toMatch(/^module1-landscape-\d+\.pdf$/);

    const partage = await telecharger(page, () => zone.getByRole("button", { name: "Partager" }).click());
    expect(partage.nom).toBe("module1-landscape.pdf");
    await expect.poll(() => zone.getByRole("status").innerText()).toBe("Fichier prêt à partager : module1-landscape.pdf");

    await remplacerImpression(page);
    await zone.getByRole("button", { name: "Imprimer" }).click();
    await expect.poll(() => journalImpression(page)).toEqual([`cadre:État — ${VOEUX}`]);
    await expect.poll(() => zone.getByRole("status").innerText()).toBe(
      "Aperçu d'impression A4 envoyé vers l'imprimante. (Paysage (A4 horizontal))",
    );
    await fermer(session);
  });
});

describe("documents d'une fiche", () => {
  it("exporte, imprime et montre la fiche ; « Partager » envoie le récapitulatif par WhatsApp", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    await installer(page);
    await page.getByRole("row", { name: /V-B/ }).getByRole("button", { name: "Ouvrir" }).click();
    await page.getByRole("heading", { name: "Fiche Vœu universitaire — V-B" }).waitFor();
    const actions = page.locator(".veldor-fiche-actions");

    const { nom, texte } = await telecharger(page, () => actions.getByRole("button", { name: "Exporter PDF" }).click());
    expect(nom).toMatch(/^module1-portrait-\d+\.pdf$/);
    await expect.poll(() => messageModule(page)).toBe(`Fichier « ${nom} » téléchargé. (Portrait (A4 vertical))`);
    expect(texte).toContain("Réf. : V-B");
    expect(texte).toMatch(/Rubrique\s+Information enregistrée/);

    await remplacerImpression(page);
    await actions.getByRole("button", { name: "Imprimer" }).click();
    await expect.poll(() => journalImpression(page)).toEqual(["cadre:Vœu universitaire"]);
    await expect.poll(() => messageModule(page)).toBe("Aperçu d'impression A4 envoyé vers l'imprimante. (Portrait (A4 vertical))");

    // Landscape for record sheets: remembered, and the viewer opens in it.
    await actions.getByRole("radio", { name: "Paysage" }).click();
    await actions.getByRole("button", { name: "Aperçu" }).click();
    const zone = page.getByRole("dialog", { name: "Visualiseur PDF A4 : Vœu universitaire" });
    expect(await zone.locator(".veldor-visu-tableau thead").innerText()).toMatch(/Rubrique\s+Information\s+Rubrique\s+Information/);
    await noterLiensOuverts(page);
    await zone.getByRole("button", { name: "Partager" }).click();
    await expect.poll(() => zone.getByRole("status").innerText()).toBe("WhatsApp ouvert avec le récapitulatif de la fiche.");
    const [lien] = await liensOuverts(page);
    expect(lien).toContain("*Mon Entreprise — Vœu universitaire*\n- Code vœu : V-B");
    // The shell's back action closes the viewer before leaving the record.
    await page.evaluate(() => window.dispatchEvent(new Event("veldor-back")));
    await zone.waitFor({ state: "detached" });
    await page.getByRole("heading", { name: "Fiche Vœu universitaire — V-B" }).waitFor();
    await fermer(session);
  });

  it("sur téléphone : « PDF interne » ouvre le visualiseur, « Imprimer A4 » imprime depuis la liste", async () => {
    const session = await banc.proprietaire({ taille: TELEPHONE });
    const { page } = session;
    await ajouterFiches(page, "voeux_universites", voeux);
    await ouvrirModuleTelephone(page, "Vœux", VOEUX);

    await remplacerImpression(page);
    await page.getByRole("button", { name: "Actions pour V-C" }).click();
    await page.getByRole("dialog", { name: "V-C" }).getByRole("button", { name: "Imprimer A4" }).click();
    await expect.poll(() => journalImpression(page)).toEqual(["cadre:Vœu universitaire"]);
    await expect.poll(() => messageModule(page)).toBe("Aperçu d'impression A4 envoyé vers l'imprimante. (Portrait (A4 vertical))");

    await page.getByRole("button", { name: "Actions pour V-A" }).click();
    await page.getByRole("dialog", { name: "V-A" }).getByRole("button", { name: "Ouvrir la fiche détaillée" }).click();
    await page.locator(".veldor-fiche-actions").getByRole("button", { name: "PDF interne" }).click();
    const zone = page.getByRole("dialog", { name: "Visualiseur PDF A4 : Vœu universitaire" });
    expect(await zone.locator(".veldor-visu-meta").innerText()).toContain("Réf. : V-A");
    await page.keyboard.press("Escape");
    await zone.waitFor({ state: "detached" });
    await fermer(session);
  });
});
