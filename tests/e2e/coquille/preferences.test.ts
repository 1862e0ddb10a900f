import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import {
  bancCoquille,
  capturer,
  deverrouiller,
  fermer,
  installerProprietaire,
  LARGE,
  PIN_PROPRIETAIRE,
  TABLETTE,
  TELEPHONE,
  verrouillerSession,
} from "./banc";

const banc = bancCoquille();

const themeAffiche = (page: Page) => page.evaluate(() => document.documentElement.dataset.theme);
const stocke = (page: Page, cle: string) => page.evaluate((c) => localStorage.getItem(c), cle);
const proprieteRacine = (page: Page, nom: string) =>
  page.evaluate((n) => document.documentElement.style.getPropertyValue(n), nom);

async function idCompte(page: Page): Promise<string> {
  const id = await page.evaluate(() => sessionStorage.getItem("veldor-session-uid"));
  if (!id) throw new Error("aucune session ouverte");
  return id;
}

describe("thème par compte", () => {
  it("bascule le thème, le garde pour chaque compte et rend à chacun le sien", async () => {
    const session = await banc.proprietaire({ taille: LARGE }, [{ identifiant: "julie", pin: "424242", role: "operateur", nom_complet: "Julie Nkounkou" }]);
    const { page } = session;
    const proprietaire = await idCompte(page);
    expect(await themeAffiche(page)).toBe("clair");

    await page.getByRole("button", { name: "Changer de thème" }).click();
    expect(await themeAffiche(page)).toBe("sombre");
    expect(await stocke(page, "veldor-theme")).toBe("sombre");
    expect(await stocke(page, `veldor-theme-${proprietaire}`)).toBe("sombre");
    await capturer(page, "preferences-sombre-1280");

    // Julie has no theme of her own: she starts on the device's, then chooses light.
    await verrouillerSession(page);
    await deverrouiller(page, "julie", "424242");
    const julie = await idCompte(page);
    expect(await themeAffiche(page)).toBe("sombre");
    // The modules drawer, with its theme item, is the tablets' and phones' menu.
    await page.setViewportSize(TABLETTE);
    await page.getByRole("button", { name: "Menu principal" }).click();
    await page.getByRole("button", { name: "Mode clair" }).click();
    expect(await page.getByRole("navigation", { name: "Menu principal" }).count()).toBe(0);
    expect(await themeAffiche(page)).toBe("clair");
    expect(await stocke(page, `veldor-theme-${julie}`)).toBe("clair");

    await verrouillerSession(page);
    await deverrouiller(page, "proprietaire", PIN_PROPRIETAIRE);
    expect(await themeAffiche(page)).toBe("sombre");
    expect(await stocke(page, "veldor-theme")).toBe("sombre");
    await fermer(session);
  });
});

describe("affichage des formulaires par compte", () => {
  it("applique les valeurs propres au compte et les bornes", async () => {
    const session = await banc.proprietaire({ taille: LARGE }, [{ identifiant: "julie", pin: "424242", role: "operateur", nom_complet: "Julie Nkounkou" }]);
    const { page } = session;
    expect(await proprieteRacine(page, "--veldor-field-height")).toBe("44px");
    expect(await proprieteRacine(page, "--veldor-label-gap")).toBe("8px");

    await verrouillerSession(page);
    await deverrouiller(page, "julie", "424242");
    const julie = await idCompte(page);
    await page.evaluate((cle) => {
      localStorage.setItem(cle, JSON.stringify({ hauteurChampPx: 70, espacementLibellePx: 1, personnaliseParUtilisateur: true, versionSchema: 2 }));
    }, `veldor-form-affichage-${julie}`);
    await verrouillerSession(page);
    await deverrouiller(page, "proprietaire", PIN_PROPRIETAIRE);
    expect(await proprieteRacine(page, "--veldor-field-height")).toBe("44px");
    await verrouillerSession(page);
    await deverrouiller(page, "julie", "424242");
    expect(await proprieteRacine(page, "--veldor-field-height")).toBe("56px");
    expect(await proprieteRacine(page, "--veldor-label-gap")).toBe("2px");
    await fermer(session);
  });

  it("au téléphone, lit un 44/8 non personnalisé comme 40/2 et le réécrit", async () => {
    const session = await banc.ouvrir({ taille: TELEPHONE });
    const { page } = session;
    await page.evaluate(() =>
      localStorage.setItem("veldor-form-affichage-android", JSON.stringify({ hauteurChampPx: 44, espacementLibellePx: 8 })),
    );
    await installerProprietaire(page);
    expect(await proprieteRacine(page, "--veldor-field-height")).toBe("40px");
    expect(await proprieteRacine(page, "--veldor-label-gap")).toBe("2px");
    const proprietaire = await idCompte(page);
    for (const cle of ["veldor-form-affichage-android", `veldor-form-affichage-android-${proprietaire}`]) {
      expect(JSON.parse((await stocke(page, cle)) ?? "null")).toEqual({
        hauteurChampPx: 40,
        espacementLibellePx: 2,
        personnaliseParUtilisateur: false,
        versionSchema: 2,
      });
    }
    // The wide layout keeps its own values.
    await page.setViewportSize(LARGE);
    await expect.poll(() => proprieteRacine(page, "--veldor-field-height")).toBe("44px");
    expect(await page.evaluate(() => document.documentElement.classList.contains("veldor-apk-phone"))).toBe(false);
    await fermer(session);
  });

  it("repère le clavier ouvert au téléphone seulement", async () => {
    const session = await banc.ouvrir({ taille: TELEPHONE });
    const { page } = session;
    const clavier = () => page.evaluate(() => document.documentElement.classList.contains("veldor-kb-open"));
    await page.getByLabel("Identifiant du Propriétaire *").focus();
    await expect.poll(clavier).toBe(true);
    await page.getByLabel("Identifiant du Propriétaire *").blur();
    await expect.poll(clavier).toBe(false);
    await page.setViewportSize({ width: 640, height: 800 });
    await page.getByLabel("Identifiant du Propriétaire *").focus();
    await page.evaluate(() => window.dispatchEvent(new Event("resize")));
    expect(await clavier()).toBe(false);
    await fermer(session);
  });
});
