import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { NOM_BASE } from "../../ui/store/base";
import { bancNavigateur, capturer, lireEntreeBase, ouvrirOutil, terminer } from "./ecransOutils";

const banc = bancNavigateur();

// A 2×2 PNG, small enough to read in the test output.
const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEklEQVR4nGOQtZ/4YgUHA4QCACIrBQsNy4cRAAAAAElFTkSuQmCC",
  "base64",
);

const message = (page: Page) => page.locator(".veldor-parametres .veldor-message p").innerText();
const carte = (page: Page, id: string) => page.locator(`#${id}`);

async function ouvrirParametres() {
  const session = await banc.sessionProprietaire();
  await ouvrirOutil(session.page, "Paramètres");
  await carte(session.page, "param-identite").waitFor();
  return session;
}

describe("écran des paramètres", () => {
  it("garde l'identité, le pays, l'orientation et l'affichage après un rechargement", async () => {
    const session = await ouvrirParametres();
    const { page } = session;
    const identite = carte(page, "param-identite");
    await identite.getByLabel("Entreprise *").fill("Bureau Horizon Campus");
    await identite.getByLabel("Mentions en-tête A4").fill("Texte saisi à la main");
    await identite.getByLabel("Pays & devise").selectOption("CD");
    expect(await identite.getByLabel("Mentions en-tête A4").inputValue()).toBe(
      "République démocratique du Congo\nDevise : CDF (CDF)",
    );
    await identite.getByRole("button", { name: "Enregistrer l'identité" }).click();
    await expect.poll(() => message(page)).toBe("Identité et préférences documentaires enregistrées.");

    const orientation = carte(page, "param-orientation");
    await orientation.locator("li", { hasText: "Fiches individuelles" }).getByRole("radio", { name: "Paysage" }).click();
    await expect.poll(() => message(page)).toBe("Orientation des fiches individuelles enregistrée : Paysage.");

    const hauteur = carte(page, "param-affichage").getByRole("slider").first();
    await hauteur.focus();
    for (let pas = 0; pas < 4; pas += 1) await page.keyboard.press("ArrowRight");
    await expect.poll(() => carte(page, "param-affichage").getByText("Hauteur (48 px)").count()).toBe(1);
    await capturer(page, "parametres");

    await page.reload();
    await page.getByRole("heading", { name: "Tableau de bord — Bureau Horizon Campus" }).waitFor();
    await ouvrirOutil(page, "Paramètres");
    expect(await carte(page, "param-identite").getByLabel("Entreprise *").inputValue()).toBe("Bureau Horizon Campus");
    expect(await carte(page, "param-identite").getByLabel("Pays & devise").inputValue()).toBe("CD");
    const ligneFiche = carte(page, "param-orientation").locator("li", { hasText: "Fiches individuelles" });
    expect(await ligneFiche.getByRole("radio", { name: "Paysage" }).getAttribute("aria-checked")).toBe("true");
    expect(await carte(page, "param-affichage").getByRole("slider").first().inputValue()).toBe("48");
    expect(await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue("--veldor-field-height"))).toBe(
      "48px",
    );
    expect(await lireEntreeBase(page, NOM_BASE, "parametres", "structure")).toMatchObject({ paysCode: "CD", devise: "CDF" });

    await carte(page, "param-orientation").getByRole("button", { name: "Rétablir les recommandations (Portrait / Paysage)" }).click();
    await expect.poll(() => message(page)).toBe(
      "Orientations recommandées rétablies (Portrait pour fiches, Paysage pour états et fiches vierges).",
    );
    expect(await ligneFiche.getByRole("radio", { name: "Portrait" }).getAttribute("aria-checked")).toBe("true");
    await terminer(session);
  });

  it("importe les visuels, refuse un fichier illisible et revient au manuscrit", async () => {
    const session = await ouvrirParametres();
    const { page } = session;
    const visuels = carte(page, "param-visuels");
    const importer = (bouton: string, fichier: { name: string; mimeType: string; buffer: Buffer }) =>
      visuels.locator("li", { hasText: bouton }).locator('input[type="file"]').setInputFiles(fichier);

    await importer("Importer mon logo", { name: "faux.png", mimeType: "image/png", buffer: Buffer.from("pas une image") });
    await expect.poll(() => message(page)).toBe("Impossible de charger ce fichier image.");
    expect(await visuels.getByLabel("Afficher mon logo sur les PDF").isChecked()).toBe(false);

    for (const bouton of ["Importer mon logo", "Importer ma signature", "Importer mon cachet"]) {
      await page.getByRole("button", { name: "Fermer" }).click();
      await importer(bouton, { name: "visuel.png", mimeType: "image/png", buffer: PNG });
      await expect.poll(() => message(page)).toBe("Visuel importé et activé pour vos documents A4.");
    }
    for (const caseACocher of ["Afficher mon logo sur les PDF", "Apposer ma signature", "Apposer mon cachet"]) {
      expect(await visuels.getByLabel(caseACocher).isChecked()).toBe(true);
    }
    expect(await visuels.locator("img").count()).toBe(3);

    await visuels.getByRole("button", { name: "Retour au manuscrit" }).click();
    await expect.poll(() => message(page)).toBe(
      "Retour au manuscrit activé : vos documents laissent un espace libre pour signature manuelle.",
    );
    expect(await visuels.getByLabel("Apposer ma signature").isChecked()).toBe(false);
    expect(await visuels.getByLabel("Apposer mon cachet").isChecked()).toBe(false);
    expect(await visuels.getByLabel("Afficher mon logo sur les PDF").isChecked()).toBe(true);

    await visuels.getByLabel("Afficher mon logo sur les PDF").uncheck();
    await expect.poll(() => lireEntreeBase(page, NOM_BASE, "parametres", "structure")).toMatchObject({
      afficherLogo: false,
      apposerSignature: false,
      apposerCachet: false,
      logoDataUrl: `data:image/png;base64,${PNG.toString("base64")}`,
    });
    await capturer(page, "parametres-visuels");
    await terminer(session);
  });

  it("crée puis efface les exemples et annonce leur nombre", async () => {
    const session = await ouvrirParametres();
    const { page } = session;
    const affichage = carte(page, "param-affichage");
    await affichage.getByRole("button", { name: "Générer des exemples" }).click();
    await expect.poll(() => message(page)).toMatch(/^[1-9]\d* exemples créés\.$/);
    const crees = Number((await message(page)).split(" ")[0]);

    await affichage.getByRole("button", { name: "Effacer les exemples" }).click();
    await expect.poll(() => message(page)).toBe(`${crees} exemples supprimés (vos fiches réelles sont préservées).`);
    await terminer(session);
  });
});
