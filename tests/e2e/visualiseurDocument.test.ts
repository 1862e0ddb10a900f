// The document viewer in Chromium, opened from a module list: sheets page by
// page, orientation, zoom and fit, full screen, closing. Pictures of the
// viewer go to test-artefacts/ to be looked at.
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer } from "./coquille/banc";
import { ajouterFiches, LARGE, ouvrirModule, ouvrirModuleTelephone, TELEPHONE } from "./ecranModuleOutils";

const banc = bancCoquille();
const VOEUX = "Vœux d'universités et admissions";
const dossierCaptures = resolve(import.meta.dirname, "../../test-artefacts");

const trenteTroisVoeux = Array.from({ length: 33 }, (_, i) => ({
  code_voeu: `V-${String(i + 1).padStart(2, "0")}`,
  etablissement_ville: `Université ${i + 1}`,
  date_limite: "15/12/2026",
  montant_attendu: 1000,
  montant_verse: 0,
  reste_a_payer: 1000,
  statut: "Accepté",
}));

const visualiseur = (page: Page) => page.getByRole("dialog", { name: `Visualiseur PDF A4 : État — ${VOEUX}` });
const bouton = (zone: Locator, nom: string) => zone.getByRole("button", { name: nom, exact: true });

/** What the current sheet shows: its page counter, rows, totals and signature. */
async function feuilleCourante(zone: Locator) {
  return {
    page: await zone.locator(".veldor-visu-page").innerText(),
    lignes: await zone.locator(".veldor-visu-tableau tbody tr").count(),
    totaux: (await zone.locator(".veldor-visu-tableau tfoot").count()) > 0,
    signature: (await zone.locator(".veldor-visu-signature").count()) > 0,
    precedente: await bouton(zone, "Préc.").isEnabled(),
    suivante: await bouton(zone, "Suiv.").isEnabled(),
  };
}

async function ouvrirApercu(page: Page): Promise<Locator> {
  await ajouterFiches(page, "voeux_universites", trenteTroisVoeux);
  await ouvrirModule(page, VOEUX);
  await page.getByRole("button", { name: "Aperçu", exact: true }).click();
  const zone = visualiseur(page);
  await zone.waitFor();
  return zone;
}

async function capturer(page: Page, nom: string): Promise<void> {
  await mkdir(dossierCaptures, { recursive: true });
  await page.screenshot({ path: resolve(dossierCaptures, `${nom}.png`) });
}

/** Zoom text, and the sheet's frame against the stage that holds it. */
const mesures = (zone: Locator) =>
  zone.evaluate((dialogue) => {
    const scene = dialogue.querySelector<HTMLElement>(".veldor-visu-scene");
    const cadre = dialogue.querySelector<HTMLElement>(".veldor-visu-cadre");
    return {
      zoom: dialogue.querySelector(".veldor-visu-zoom")?.textContent ?? "",
      scene: { largeur: scene?.clientWidth ?? 0, hauteur: scene?.clientHeight ?? 0 },
      cadre: { largeur: cadre?.offsetWidth ?? 0, hauteur: cadre?.offsetHeight ?? 0 },
      dialogue: dialogue.getBoundingClientRect().width,
    };
  });

describe("visualiseur de documents", () => {
  it("pagine 33 fiches par 10 en paysage et par 16 en portrait, totaux et signature sur la dernière feuille", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    const zone = await ouvrirApercu(page);

    // A list opens in its recommended orientation.
    expect(await zone.getByRole("radiogroup", { name: "Orientation A4" }).getByRole("radio", { checked: true }).innerText()).toBe("Paysage");
    expect(await feuilleCourante(zone)).toEqual({ page: "Page 1 / 4", lignes: 10, totaux: false, signature: false, precedente: false, suivante: true });
    expect(await zone.locator(".veldor-visu-pied").innerText()).toMatch(/Mon Entreprise\s+A4 Paysage · Page 1 \/ 4/);
    await capturer(page, "visualiseur-paysage-page1");
    for (let i = 0; i < 3; i += 1) await bouton(zone, "Suiv.").click();
    expect(await feuilleCourante(zone)).toEqual({ page: "Page 4 / 4", lignes: 3, totaux: true, signature: true, precedente: true, suivante: false });
    expect(await zone.locator(".veldor-visu-tableau tfoot").innerText()).toMatch(/^TOTAL \(33\)/);
    expect(await zone.locator(".veldor-visu-signature").innerText()).toMatch(/^Fait à Brazzaville, le \d\d\/\d\d\/\d{4}\n.+\nSignature et cachet$/);
    await capturer(page, "visualiseur-paysage-page4");

    // Another orientation: back to the first sheet, remembered for lists.
    await zone.getByRole("radio", { name: "Portrait" }).click();
    expect(await feuilleCourante(zone)).toEqual({ page: "Page 1 / 3", lignes: 16, totaux: false, signature: false, precedente: false, suivante: true });
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem("veldor-doc-orientation-v1") ?? "{}").liste)).toBe("portrait");
    await bouton(zone, "Suiv.").click();
    expect(await feuilleCourante(zone)).toMatchObject({ page: "Page 2 / 3", lignes: 16, totaux: false, signature: false });
    await bouton(zone, "Suiv.").click();
    expect(await feuilleCourante(zone)).toEqual({ page: "Page 3 / 3", lignes: 1, totaux: true, signature: true, precedente: true, suivante: false });
    await capturer(page, "visualiseur-portrait-page3");

    // Escape closes the viewer and goes no further: the module stays on screen.
    await page.keyboard.press("Escape");
    await zone.waitFor({ state: "detached" });
    await page.getByRole("heading", { level: 1, name: VOEUX }).waitFor();
    // The list selector follows the orientation chosen in the viewer.
    expect(await page.locator(".veldor-module-entete").getByRole("radio", { checked: true }).innerText()).toBe("Portrait");
    await fermer(session);
  });

  it("zoome par pas de 12 %, entre 20 % et 200 %, ajuste à la largeur ou à la page, passe en plein écran", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    const zone = await ouvrirApercu(page);
    await zone.getByRole("radio", { name: "Portrait" }).click();

    // Wider than the sheet: width mode stays at 100 %.
    expect((await mesures(zone)).zoom).toBe("100 %");
    for (let i = 0; i < 5; i += 1) await zone.getByRole("button", { name: "Zoom avant" }).click();
    expect((await mesures(zone)).zoom).toBe("160 %");
    expect(await bouton(zone, "Largeur").getAttribute("aria-pressed")).toBe("false");
    for (let i = 0; i < 20; i += 1) await zone.getByRole("button", { name: "Zoom arrière" }).click();
    expect((await mesures(zone)).zoom).toBe("20 %");

    // The whole page fits the stage's height.
    await bouton(zone, "Page").click();
    const page1 = await mesures(zone);
    expect(page1.cadre.hauteur).toBeLessThanOrEqual(page1.scene.hauteur - 20 + 1);
    expect(Number.parseInt(page1.zoom)).toBe(Math.round(((page1.scene.hauteur - 20) / 1123) * 100));

    // Narrower than the sheet: width mode makes it fit, and follows the window.
    await bouton(zone, "Largeur").click();
    await page.setViewportSize({ width: 700, height: 860 });
    await expect.poll(async () => (await mesures(zone)).dialogue).toBe(700);
    const etroit = await mesures(zone);
    expect(Number.parseInt(etroit.zoom)).toBe(Math.round(((etroit.scene.largeur - 20) / 794) * 100));
    expect(etroit.cadre.largeur).toBeLessThanOrEqual(etroit.scene.largeur - 20 + 1);
    await capturer(page, "visualiseur-etroit");

    await page.setViewportSize(LARGE);
    await bouton(zone, "Plein écran").click();
    await expect.poll(async () => (await mesures(zone)).dialogue).toBe(LARGE.width);
    expect(await bouton(zone, "Réduire").getAttribute("aria-pressed")).toBe("true");
    await bouton(zone, "Réduire").click();
    await expect.poll(async () => (await mesures(zone)).dialogue).toBe(1180);

    await zone.getByRole("button", { name: "Fermer le visualiseur documentaire" }).click();
    await zone.waitFor({ state: "detached" });
    await fermer(session);
  });

  it("sur téléphone, occupe toute la fenêtre ; « Retour » le ferme", async () => {
    const session = await banc.proprietaire({ taille: TELEPHONE });
    const { page } = session;
    await ajouterFiches(page, "voeux_universites", trenteTroisVoeux.slice(0, 3));
    await ouvrirModuleTelephone(page, "Vœux", VOEUX);
    await page.getByRole("button", { name: "Actions pour V-02" }).click();
    await page.getByRole("dialog", { name: "V-02" }).getByRole("button", { name: "Consulter / PDF A4 interne" }).click();
    const zone = page.getByRole("dialog", { name: "Visualiseur PDF A4 : Vœu universitaire" });
    await zone.waitFor();
    const boite = await zone.boundingBox();
    expect(boite).toMatchObject({ x: 0, y: 0, width: TELEPHONE.width, height: TELEPHONE.height });
    // One record: a record sheet, with its labels and values side by side.
    expect(await zone.locator(".veldor-visu-tableau thead").innerText()).toMatch(/Rubrique\s+Information enregistrée/);
    expect(await zone.locator(".veldor-visu-meta").innerText()).toContain("Réf. : V-02");
    expect(await zone.locator(".veldor-visu-page").innerText()).toBe("Page 1 / 1");
    await capturer(page, "visualiseur-telephone");
    await zone.getByRole("button", { name: "Retour à l'écran précédent" }).click();
    await zone.waitFor({ state: "detached" });
    await fermer(session);
  });
});
