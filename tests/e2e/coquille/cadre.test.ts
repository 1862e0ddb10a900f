import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import {
  bancCoquille,
  capturer,
  deverrouiller,
  fermer,
  LARGE,
  TABLETTE,
  TELEPHONE,
  verrouillerSession,
} from "./banc";

const banc = bancCoquille();

const visible = (page: Page, selecteur: string) => page.locator(selecteur).isVisible();
const largeur = (page: Page, selecteur: string) =>
  page.locator(selecteur).evaluate((element) => Math.round(element.getBoundingClientRect().width));
const barreLaterale = (page: Page) => page.getByRole("navigation", { name: "Navigation principale" });
const barreInferieure = (page: Page) => page.getByRole("navigation", { name: "Navigation mobile" });

describe("cadre aux trois largeurs", () => {
  it("place la barre inférieure au téléphone, la barre latérale de 80 px en tablette et de 248 px en grand écran", async () => {
    const session = await banc.proprietaire({ taille: { width: 639, height: 800 } });
    const { page } = session;

    expect(await barreInferieure(page).isVisible()).toBe(true);
    expect(await barreLaterale(page).isVisible()).toBe(false);
    expect(await barreInferieure(page).getByRole("button").allInnerTexts()).toEqual(["Vœux", "Dossier EEF", "Entretien & TCF", "Plus"]);
    await capturer(page, "cadre-accueil-639");
    // A secondary screen trades the bottom bar for the context bar.
    await page.getByRole("button", { name: "Guide interactif" }).click();
    await page.locator(".veldor-barre-contextuelle").waitFor();
    expect(await page.locator(".veldor-barre-contextuelle").innerText()).toMatch(/Retour\s+Aide interactive\s+Accueil/);
    expect(await barreInferieure(page).count()).toBe(0);
    await capturer(page, "cadre-aide-639");

    await page.setViewportSize({ width: 640, height: 800 });
    await barreLaterale(page).waitFor();
    expect(await largeur(page, ".veldor-barre-laterale")).toBe(80);
    expect(await visible(page, ".veldor-barre-contextuelle")).toBe(false);
    expect(await barreLaterale(page).getByRole("button").allInnerTexts()).toContain("Vœux");
    await capturer(page, "cadre-aide-640");

    await page.setViewportSize({ width: 1024, height: 800 });
    await expect.poll(() => largeur(page, ".veldor-barre-laterale")).toBe(248);
    expect(await barreLaterale(page).getByRole("button").allInnerTexts()).toContain("Vœux d'universités et admissions");
    await page.getByRole("button", { name: "Masquer menu" }).click();
    expect(await barreLaterale(page).isVisible()).toBe(false);
    await page.getByRole("button", { name: "Afficher menu" }).click();
    expect(await barreLaterale(page).isVisible()).toBe(true);
    await capturer(page, "cadre-aide-1024");
    await fermer(session);
  });

  it("ajuste le titre d'en-tête au téléphone et le rend au style ailleurs", async () => {
    const session = await banc.proprietaire({ taille: TELEPHONE });
    const { page } = session;
    const titre = page.locator(".veldor-entete .veldor-entete-titre");
    const mesure = () =>
      titre.evaluate((element) => ({
        taille: parseFloat(element.style.fontSize),
        deborde: element.scrollWidth - element.clientWidth > 0.5,
      }));
    const auTelephone = await mesure();
    expect(auTelephone.taille).toBeLessThanOrEqual(16.5);
    expect(auTelephone.taille).toBeGreaterThanOrEqual(10);
    expect(auTelephone.deborde).toBe(false);
    await capturer(page, "cadre-accueil-375");
    await page.setViewportSize(LARGE);
    await expect.poll(() => titre.evaluate((element) => element.style.fontSize)).toBe("");
    // Back to a phone: fitted again in the phone layout.
    await page.setViewportSize(TELEPHONE);
    await expect.poll(mesure).toEqual(auTelephone);
    await fermer(session);
  });
});

describe("menus selon le rôle", () => {
  const equipe = [
    { identifiant: "gabriel", pin: "111111", role: "gestionnaire", nom_complet: "Gabriel Okemba" },
    { identifiant: "lea", pin: "222222", role: "lecteur", nom_complet: "Léa Mavoungou" },
  ];

  async function menuModules(page: Page) {
    await page.getByRole("button", { name: "Menu principal" }).click();
    const tiroir = page.getByRole("navigation", { name: "Menu principal" });
    const entrees = await tiroir.getByRole("button").allInnerTexts();
    await page.keyboard.press("Escape");
    await tiroir.waitFor({ state: "detached" });
    return entrees;
  }

  it("montre au propriétaire, au gestionnaire et au lecteur exactement leurs entrées", async () => {
    const session = await banc.proprietaire({ taille: TABLETTE }, equipe);
    const { page } = session;

    const modules = ["Vœux d'universités et admissions", "Pièces justificatives et diplômes"];
    const proprietaire = await menuModules(page);
    expect(proprietaire.slice(0, 3)).toEqual(["Tableau de bord", ...modules]);
    expect(proprietaire.slice(6)).toEqual([
      "Paramètres",
      "Équipe & Wi-Fi",
      "Journal SHA-256",
      "Formation",
      "Aide interactive",
      "À propos",
      "Mode sombre",
      "Verrouiller la session",
    ]);
    expect(await barreLaterale(page).getByRole("button").allInnerTexts()).toEqual([
      "Accueil", "Vœux", "Dossier EEF", "Entretien & TCF", "Visa & AVI", "Budget", "Équipe", "Audit", "Formation", "Aide", "À propos",
    ]);
    expect(await page.getByRole("banner").getByRole("button", { name: "Paramètres" }).count()).toBe(1);
    expect(await page.getByRole("button", { name: "Charger des exemples (5 modules)" }).count()).toBe(1);
    await capturer(page, "cadre-tiroir-proprietaire-800");

    await verrouillerSession(page);
    await deverrouiller(page, "gabriel", "111111");
    expect((await menuModules(page)).slice(6)).toEqual([
      "Journal SHA-256", "Formation", "Aide interactive", "À propos", "Mode sombre", "Verrouiller la session",
    ]);
    expect((await barreLaterale(page).getByRole("button").allInnerTexts()).slice(6)).toEqual(["Audit", "Formation", "Aide", "À propos"]);
    expect(await page.getByRole("banner").getByRole("button", { name: "Paramètres" }).count()).toBe(0);
    expect(await page.getByText("Session : Gabriel Okemba (Gestionnaire)").count()).toBe(1);

    await verrouillerSession(page);
    await deverrouiller(page, "lea", "222222");
    expect((await menuModules(page)).slice(6)).toEqual(["Formation", "Aide interactive", "À propos", "Mode sombre", "Verrouiller la session"]);
    expect((await barreLaterale(page).getByRole("button").allInnerTexts()).slice(6)).toEqual(["Formation", "Aide", "À propos"]);
    expect(await page.getByRole("button", { name: "Charger des exemples (5 modules)" }).count()).toBe(0);
    await fermer(session);
  });

  it("ouvre le tiroir Plus au téléphone avec les autres modules, et un tiroir ferme l'autre", async () => {
    const session = await banc.proprietaire({ taille: TELEPHONE });
    const { page } = session;
    await page.getByRole("button", { name: "Menu principal" }).click();
    await barreInferieure(page).getByRole("button", { name: "Plus" }).click();
    const plus = page.getByRole("navigation", { name: "Menu Plus" });
    expect(await page.getByRole("navigation", { name: "Menu principal" }).count()).toBe(0);
    expect(await plus.getByRole("button").allInnerTexts()).toEqual([
      "Visa VLS-TS, garant et logement", "Budget projet études et caution AVI", "Tableau de bord", "Paramètres", "Équipe & Wi-Fi", "Audit SHA-256",
      "Formation", "Aide", "À propos", "Mode sombre", "Verrouiller",
    ]);
    await capturer(page, "cadre-plus-375");
    await plus.getByRole("button", { name: "À propos" }).click();
    await plus.waitFor({ state: "detached" });
    expect(await page.locator(".veldor-barre-contextuelle-titre").innerText()).toBe("À propos");
    await fermer(session);
  });
});
