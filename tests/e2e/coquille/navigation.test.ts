import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, capturer, fermer, LARGE, TABLETTE, TELEPHONE } from "./banc";

const banc = bancCoquille();

const MODULE1 = "Vœux d'universités et admissions";
const MODULE2 = "Pièces justificatives et diplômes";

const titre = (page: Page) => page.getByRole("heading", { level: 1 }).first().innerText();
const barreLaterale = (page: Page) => page.getByRole("navigation", { name: "Navigation principale" });
const dialogueShell = (page: Page) => page.getByRole("dialog", { name: "Quitter le formulaire en cours" });
const retourEnTete = (page: Page) => page.getByRole("banner").getByRole("button", { name: "Retour" });

async function ouvrirLateral(page: Page, libelle: string) {
  await barreLaterale(page).getByRole("button", { name: libelle, exact: true }).click();
}

/** Opens module 1's creation form and types into it: the module screen reports unsaved changes. */
async function formulaireModifie(page: Page) {
  await ouvrirLateral(page, MODULE1);
  await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
  await page.getByLabel(/^Université & Ville/).fill("Université de Lille");
}

describe("retours", () => {
  it("dépile l'historique réel jusqu'au tableau de bord, puis ne fait plus rien", async () => {
    const session = await banc.proprietaire({ taille: TABLETTE });
    const { page } = session;
    expect(await retourEnTete(page).count()).toBe(0);
    await barreLaterale(page).getByTitle(MODULE2).click();
    await page.getByRole("heading", { level: 1, name: MODULE2 }).waitFor();
    await ouvrirLateral(page, "Aide");
    await ouvrirLateral(page, "Audit");
    await page.getByRole("heading", { name: /^Journal d'audit chaîné/ }).waitFor();

    await retourEnTete(page).click();
    await expect.poll(() => titre(page)).toMatch(/^Aide interactive hors ligne/);
    await retourEnTete(page).click();
    await expect.poll(() => titre(page)).toBe(MODULE2);
    expect(await barreLaterale(page).locator("[aria-current=page]").getAttribute("title")).toBe(MODULE2);
    await retourEnTete(page).click();
    await expect.poll(() => titre(page)).toBe("Tableau de bord — Mon Entreprise");
    expect(await retourEnTete(page).count()).toBe(0);
    // A back request on the dashboard with an empty history changes nothing.
    await page.evaluate(() => window.dispatchEvent(new Event("veldor-back")));
    expect(await titre(page)).toBe("Tableau de bord — Mon Entreprise");
    await fermer(session);
  });

  it("ferme d'abord un tiroir ouvert, et au téléphone revient par la barre contextuelle", async () => {
    const session = await banc.proprietaire({ taille: TELEPHONE });
    const { page } = session;
    await page.getByRole("navigation", { name: "Navigation mobile" }).getByRole("button", { name: "Plus" }).click();
    await page.getByRole("navigation", { name: "Menu Plus" }).getByRole("button", { name: "À propos" }).click();
    await page.getByRole("button", { name: "Menu principal" }).click();
    await page.getByRole("navigation", { name: "Menu principal" }).waitFor();
    // The drawer covers the bar: the request comes as the window event that every back button raises.
    await page.evaluate(() => window.dispatchEvent(new Event("veldor-back")));
    await page.getByRole("navigation", { name: "Menu principal" }).waitFor({ state: "detached" });
    expect(await page.locator(".veldor-barre-contextuelle-titre").innerText()).toBe("À propos");
    await page.locator(".veldor-barre-contextuelle").getByRole("button", { name: "Retour" }).click();
    await expect.poll(() => titre(page)).toBe("Tableau de bord — Mon Entreprise");
    await fermer(session);
  });
});

describe("garde des modifications non enregistrées", () => {
  it("retient la navigation derrière le dialogue, garde le formulaire ou quitte sans enregistrer", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    await formulaireModifie(page);

    await ouvrirLateral(page, MODULE2);
    await dialogueShell(page).waitFor();
    expect(await dialogueShell(page).getByRole("heading").innerText()).toBe("Modifications non enregistrées");
    expect(await dialogueShell(page).locator("p").innerText()).toBe(
      "Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou quitter sans enregistrer ?",
    );
    expect(await dialogueShell(page).getByRole("button").allInnerTexts()).toEqual(["Continuer la saisie", "Quitter sans enregistrer"]);
    await capturer(page, "garde-dialogue-1280");
    await page.getByRole("button", { name: "Continuer la saisie" }).click();
    expect(await dialogueShell(page).count()).toBe(0);
    expect(await page.getByLabel(/^Université & Ville/).inputValue()).toBe("Université de Lille");

    await ouvrirLateral(page, MODULE2);
    await page.getByRole("button", { name: "Quitter sans enregistrer" }).click();
    await page.getByRole("heading", { level: 1, name: MODULE2 }).waitFor();
    expect(await dialogueShell(page).count()).toBe(0);

    // The clean list of a module does not hold anything back.
    await ouvrirLateral(page, "Aide");
    await page.getByRole("heading", { name: /^Aide interactive hors ligne/ }).waitFor();
    await fermer(session);
  });

  it("laisse passer une demande de retour sans le dialogue du shell", async () => {
    const session = await banc.proprietaire({ taille: TABLETTE });
    const { page } = session;
    await barreLaterale(page).getByTitle(MODULE1).click();
    await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
    await page.getByLabel(/^Université & Ville/).fill("Université de Lille");
    await retourEnTete(page).click();
    // The module screen answers the back request itself (its own confirmation), the shell stays put.
    await page.getByRole("dialog").first().waitFor();
    expect(await dialogueShell(page).count()).toBe(0);
    expect(await page.getByRole("heading", { level: 1 }).first().innerText()).not.toBe("Tableau de bord — Mon Entreprise");
    await fermer(session);
  });

  it("cache la barre inférieure du téléphone hors de la liste du module", async () => {
    const session = await banc.proprietaire({ taille: TELEPHONE });
    const { page } = session;
    const barre = page.getByRole("navigation", { name: "Navigation mobile" });
    await barre.getByRole("button", { name: "Vœux" }).click();
    await page.getByRole("heading", { level: 1, name: MODULE1 }).waitFor();
    expect(await barre.isVisible()).toBe(true);
    await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
    await page.getByLabel(/^Université & Ville/).waitFor();
    await expect.poll(() => barre.count()).toBe(0);
    await capturer(page, "garde-formulaire-375");
    await fermer(session);
  });
});
