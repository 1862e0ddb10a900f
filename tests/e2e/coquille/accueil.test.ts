import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, capturer, fermer, LARGE, TELEPHONE } from "./banc";

const banc = bancCoquille();

const total = (page: Page) => page.getByTestId("total-enregistrements").innerText();
const badges = (page: Page) => page.locator(".veldor-acces-module .veldor-badge").allInnerTexts();

describe("tableau de bord", () => {
  it("charge les exemples, compte chaque module et garde les comptes au rechargement", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    expect(await total(page)).toBe("0");
    expect(await badges(page)).toEqual(["0", "0", "0", "0", "0"]);

    await page.getByRole("button", { name: "Charger des exemples (5 modules)" }).click();
    await expect.poll(() => total(page)).toBe("15");
    expect(await badges(page)).toEqual(["3", "3", "3", "3", "3"]);
    expect(await page.getByRole("button", { name: "Charger des exemples (5 modules)" }).count()).toBe(0);
    await capturer(page, "accueil-exemples-1280");

    await page.reload();
    await expect.poll(() => total(page)).toBe("15");
    await page.setViewportSize(TELEPHONE);
    await expect.poll(() => page.locator(".veldor-puce").allInnerTexts()).toEqual([
      "République du Congo · FCFA",
      "proprietaire (Propriétaire)",
    ]);
    expect(await page.locator(".veldor-acces-module-nom").allInnerTexts()).toEqual([
      "Vœux", "Dossier EEF", "Entretien & TCF", "Visa & AVI", "Budget",
    ]);
    await capturer(page, "accueil-exemples-375");
    await fermer(session);
  });

  it("ouvre un module par l'accès rapide et l'aide par le guide", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    await page.locator(".veldor-acces-module", { hasText: "Budget projet études et caution AVI" }).click();
    await page.getByRole("heading", { name: "Budget projet études et caution AVI" }).waitFor();
    const actif = page.getByRole("navigation", { name: "Navigation principale" }).locator("[aria-current=page]");
    expect(await actif.innerText()).toBe("Budget projet études et caution AVI");
    await page.getByRole("button", { name: "Accueil" }).click();
    await page.getByRole("button", { name: "Guide interactif" }).click();
    await page.getByRole("heading", { name: /^Aide interactive hors ligne/ }).waitFor();
    await fermer(session);
  });
});
