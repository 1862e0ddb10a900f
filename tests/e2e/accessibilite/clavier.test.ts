// Keyboard-only steps: where the focus is after each one.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer, installerProprietaire, LARGE, ouvrirConnexionInvite, TELEPHONE, verrouillerSession } from "../coquille/banc";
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

  it("connexion d'un invité : les flèches, Début et Fin parcourent les deux onglets, chacun relié à son panneau", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await ouvrirConnexionInvite(page);
    // Each tab: its name, whether it has the focus, is selected, and is the one Tab reaches; the panel it names.
    const onglets = () =>
      page.evaluate(() =>
        [...document.querySelectorAll<HTMLElement>('[role="tablist"] > [role="tab"]')].map((onglet) => {
          const panneau = document.getElementById(onglet.getAttribute("aria-controls") ?? "");
          return {
            nom: onglet.textContent?.trim() ?? "",
            focus: onglet === document.activeElement,
            choisi: onglet.getAttribute("aria-selected") === "true",
            tabindex: onglet.tabIndex,
            panneauDeCetOnglet: panneau?.getAttribute("role") === "tabpanel" && panneau.getAttribute("aria-labelledby") === onglet.id,
          };
        }),
      );
    const CODE = "Code d'invitation (15 min)";
    const DIRECTE = "Connexion directe";
    await page.getByRole("tab", { name: CODE }).focus();
    for (const [touche, attendu, titre] of [
      ["ArrowRight", DIRECTE, "Connexion collaborateur"],
      ["ArrowRight", CODE, "Rejoindre l'équipe"],
      ["ArrowLeft", DIRECTE, "Connexion collaborateur"],
      ["Home", CODE, "Rejoindre l'équipe"],
      ["End", DIRECTE, "Connexion collaborateur"],
    ] as const) {
      await page.keyboard.press(touche);
      expect(await onglets(), touche).toEqual(
        [CODE, DIRECTE].map((nom) => ({
          nom,
          focus: nom === attendu,
          choisi: nom === attendu,
          tabindex: nom === attendu ? 0 : -1,
          panneauDeCetOnglet: nom === attendu,
        })),
      );
      expect(await page.getByRole("heading", { level: 1 }).innerText()).toBe(titre);
    }
    // Tab leaves the row for the chosen tab's panel.
    await page.keyboard.press("Tab");
    expect(await page.getByRole("tabpanel").evaluate((panneau) => panneau.contains(document.activeElement))).toBe(true);
    expect(await violationsAxe(page)).toEqual([]);
    await fermer(session);
  });
});
