// On a 390 px phone, everything a finger can press is at least 24 × 24 px, and a
// row's "⋮" and the primary buttons at least 44 × 44 px, screen by screen.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, deverrouiller, fermer, installerProprietaire, LARGE, ouvrirParBarreLaterale, PIN_PROPRIETAIRE, verrouillerSession } from "../coquille/banc";
import { ciblesTropPetites, mesurerCibles } from "./cibles";

const banc = bancCoquille();
const PHONE = { width: 390, height: 844 };

/** Reaches a screen through the wide layout's side bar, then comes back to the phone's width. */
async function ecranLarge(page: Page, nom: string): Promise<void> {
  await page.setViewportSize(LARGE);
  await ouvrirParBarreLaterale(page, nom);
  await page.setViewportSize(PHONE);
  // A module's list is drawn again as the phone's table after the resize.
  await page.waitForFunction(() => !document.querySelector(".veldor-tableau") || document.querySelector(".veldor-tableau-telephone"));
}

const parametres = async (page: Page) => {
  await page.setViewportSize(LARGE);
  await page.getByRole("banner").getByRole("button", { name: "Paramètres", exact: true }).click();
  await page.getByRole("heading", { level: 1, name: /Paramètres/ }).first().waitFor();
  await page.setViewportSize(PHONE);
};

const ouvrirEcran = (nom: string) => (page: Page) => ecranLarge(page, nom);

/** Each state: its name and how to reach it from the state before. */
const ETATS: [string, (page: Page) => Promise<void>][] = [
  ["Accueil", ouvrirEcran("Accueil")],
  ["Vœux (liste)", ouvrirEcran("Vœux")],
  [
    "Outils ouverts",
    async (page) => {
      await page.getByRole("button", { name: "Outils ▾" }).click();
      await page.getByRole("group", { name: "Outils" }).waitFor();
    },
  ],
  [
    "Feuille d'actions",
    async (page) => {
      await page.keyboard.press("Escape");
      await page.getByRole("button", { name: "Actions pour VOEU-ORV-002" }).click();
      await page.getByRole("dialog", { name: "VOEU-ORV-002" }).waitFor();
    },
  ],
  [
    "Fiche détaillée",
    async (page) => {
      await page.getByRole("dialog", { name: "VOEU-ORV-002" }).getByRole("button", { name: "Ouvrir la fiche détaillée" }).click();
      await page.getByRole("dialog", { name: "VOEU-ORV-002" }).waitFor({ state: "detached" });
    },
  ],
  [
    "Formulaire",
    async (page) => {
      // Back from the record sheet to the list, then "+".
      await page.evaluate(() => window.dispatchEvent(new Event("veldor-back")));
      await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
      await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).waitFor();
    },
  ],
  [
    "Calendrier",
    async (page) => {
      await page.getByRole("button", { name: "Ouvrir le calendrier pour Date limite dépôt" }).click();
      await page.getByRole("dialog", { name: "Calendrier Date limite dépôt" }).waitFor();
    },
  ],
  [
    "Menu principal",
    async (page) => {
      await page.keyboard.press("Escape");
      await page.getByRole("button", { name: "Menu principal" }).click();
      await page.getByRole("navigation", { name: "Menu principal" }).waitFor();
    },
  ],
  [
    "Dossier EEF",
    async (page) => {
      // Chosen in the phone's menu, which closes it.
      await page.getByRole("navigation", { name: "Menu principal" }).getByRole("button").filter({ hasText: "Pièces justificatives" }).click();
      await page.getByRole("heading", { level: 1, name: "Pièces justificatives et diplômes" }).waitFor();
    },
  ],
  ["Entretien & TCF", ouvrirEcran("Entretien & TCF")],
  ["Visa & AVI", ouvrirEcran("Visa & AVI")],
  ["Budget", ouvrirEcran("Budget")],
  ["Équipe", ouvrirEcran("Équipe")],
  ["Audit", ouvrirEcran("Audit")],
  ["Formation", ouvrirEcran("Formation")],
  ["Aide", ouvrirEcran("Aide")],
  ["À propos", ouvrirEcran("À propos")],
  ["Paramètres", parametres],
  [
    "Verrouillage",
    async (page) => {
      await page.setViewportSize(LARGE);
      await verrouillerSession(page);
      await page.setViewportSize(PHONE);
    },
  ],
];

describe("cibles tactiles sur un téléphone de 390 px", () => {
  it("rien sous 24 × 24 px, le « ⋮ » des lignes et les boutons principaux à 44 × 44 px au moins, sur chaque écran", async () => {
    const session = await banc.ouvrir({ taille: PHONE });
    const { page } = session;
    const releves = await ciblesTropPetites(page, "Assistant");
    await page.setViewportSize(LARGE);
    await installerProprietaire(page);
    await page.getByRole("button", { name: "Charger des exemples (5 modules)" }).click();
    await page.setViewportSize(PHONE);
    let majeuresMesurees = 0;
    for (const [etat, atteindre] of ETATS) {
      await atteindre(page);
      releves.push(...(await ciblesTropPetites(page, etat)));
      majeuresMesurees += (await mesurerCibles(page)).filter((cible) => cible.majeure).length;
    }
    // The rows' "⋮" and the primary buttons were found and measured, not skipped.
    expect(majeuresMesurees).toBeGreaterThan(10);
    expect(releves).toEqual([]);
    await page.setViewportSize(LARGE);
    await deverrouiller(page, "proprietaire", PIN_PROPRIETAIRE);
    await fermer(session);
  }, 600000);
});
