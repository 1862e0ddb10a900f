// Keyboard-only steps: where the focus is after each one.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer, installerProprietaire, LARGE, TELEPHONE, verrouillerSession } from "../coquille/banc";
import { violationsAxe } from "./axe";

const banc = bancCoquille();

const focus = (page: Page) =>
  page.evaluate(() => {
    const actif = document.activeElement;
    return { id: actif?.id ?? "", texte: actif?.textContent?.trim() ?? "", libelle: actif?.getAttribute("aria-label") ?? "" };
  });

describe("au clavier", () => {
  it.each([
    ["en grand écran", LARGE],
    ["au téléphone", TELEPHONE],
  ])("le premier arrêt de Tab mène au contenu de l'écran, %s", async (_cas, taille) => {
    const session = await banc.ouvrir({ taille });
    const { page } = session;
    await installerProprietaire(page);
    // A freshly loaded page: the assistant's end leaves the focus on the dashboard's heading.
    await page.reload();
    await page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
    await page.keyboard.press("Tab");
    expect((await focus(page)).texte).toBe("Aller au contenu");
    // Visible once reached, and within the page.
    const boite = await page.getByRole("link", { name: "Aller au contenu" }).boundingBox();
    expect(boite?.y ?? -1).toBeGreaterThanOrEqual(0);
    await page.keyboard.press("Enter");
    expect((await focus(page)).id).toBe("veldor-ecran-courant");
    // The next Tab lands inside the screen, not back in the header.
    await page.keyboard.press("Tab");
    expect(await page.evaluate(() => document.getElementById("veldor-ecran-courant")?.contains(document.activeElement))).toBe(true);
    await fermer(session);
  });

  it("l'écran de verrouillage place le curseur dans le code PIN, et Entrée déverrouille", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await installerProprietaire(page);
    await verrouillerSession(page);
    expect((await focus(page)).id).toMatch(/-pin$/);
    expect(await violationsAxe(page)).toEqual([]);
    await page.keyboard.type("246810");
    await page.keyboard.press("Enter");
    await page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
    await fermer(session);
  });
});
