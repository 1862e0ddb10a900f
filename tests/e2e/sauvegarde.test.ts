import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { NOM_BASE } from "../../ui/store/base";
import { bancNavigateur, capturer, lireEntreeBase, ouvrirOutil, terminer } from "./ecransOutils";

const banc = bancNavigateur();

const PHRASE = "Horizon-Lyon-2027";
const message = (page: Page) => page.locator(".veldor-parametres .veldor-message p").innerText();
const dialogue = (page: Page) => page.getByRole("dialog", { name: "Sauvegarde chiffrée AES-256-GCM" });
const total = (page: Page) => page.getByTestId("total-enregistrements").innerText();
const champRestauration = (page: Page) =>
  page.locator("label", { hasText: "Restaurer sauvegarde" }).locator('input[type="file"]');

async function confirmer(page: Page, phrase: string, bouton: string): Promise<void> {
  await dialogue(page).getByLabel("Phrase secrète *").fill(phrase);
  await dialogue(page).getByRole("button", { name: bouton }).click();
}

async function retourTableauDeBord(page: Page): Promise<void> {
  await page.getByRole("navigation", { name: "Navigation principale" }).getByText("Accueil", { exact: true }).click();
}

describe("sauvegarde chiffrée", () => {
  it("exporte, efface, puis restaure les fiches et l'identité, compteurs à jour", async () => {
    const session = await banc.sessionProprietaire();
    const { page } = session;
    await ouvrirOutil(page, "Paramètres");
    await page.getByRole("button", { name: "Générer des exemples" }).click();
    await expect.poll(() => message(page)).toBe("15 exemples créés.");
    await page.locator("#param-identite").getByLabel("Entreprise *").fill("Bureau Horizon Campus");
    await page.getByRole("button", { name: "Enregistrer l'identité" }).click();
    await expect.poll(() => message(page)).toBe("Identité et préférences documentaires enregistrées.");

    await page.getByRole("button", { name: "Exporter sauvegarde AES-256-GCM" }).click();
    await dialogue(page).getByRole("heading", { name: "Exporter une sauvegarde chiffrée" }).waitFor();
    expect(await dialogue(page).innerText()).toContain(
      "Chiffrement local AES-256-GCM (PBKDF2 600 000 itérations). Conservez soigneusement cette phrase secrète.",
    );
    expect(await dialogue(page).getByLabel("Phrase secrète *").getAttribute("placeholder")).toBe("6 caractères minimum");
    await confirmer(page, "12345", "Chiffrer et enregistrer");
    await dialogue(page).getByText("La phrase secrète doit contenir au moins 6 caractères.").waitFor();
    // Typing clears the error.
    await dialogue(page).getByLabel("Phrase secrète *").press("6");
    expect(await dialogue(page).getByRole("alert").count()).toBe(0);
    await capturer(page, "sauvegarde-export");

    const telechargement = page.waitForEvent("download");
    await confirmer(page, PHRASE, "Chiffrer et enregistrer");
    const fichier = await telechargement;
    const nom = fichier.suggestedFilename();
    expect(nom).toMatch(/^orv-sauvegarde-\d{13}\.veldor\.json$/);
    await expect.poll(() => message(page)).toBe(`Sauvegarde chiffrée AES-256-GCM créée. Fichier « ${nom} » téléchargé.`);
    expect(await dialogue(page).count()).toBe(0);
    const texte = await readFile(await fichier.path(), "utf8");
    expect(JSON.parse(texte)).toMatchObject({ version: 1, algorithme: "AES-256-GCM", kdf: "PBKDF2-SHA-256", iterations: 600000 });
    expect(texte).not.toContain("Bureau Horizon Campus");

    await page.getByRole("button", { name: "Effacer les exemples" }).click();
    await expect.poll(() => message(page)).toBe("15 exemples supprimés (vos fiches réelles sont préservées).");
    await page.locator("#param-identite").getByLabel("Entreprise *").fill("Nom provisoire");
    await page.getByRole("button", { name: "Enregistrer l'identité" }).click();
    await retourTableauDeBord(page);
    await expect.poll(() => total(page)).toBe("0");
    await ouvrirOutil(page, "Paramètres");

    const sauvegarde = { name: nom, mimeType: "application/json", buffer: Buffer.from(texte) };
    await champRestauration(page).setInputFiles(sauvegarde);
    await dialogue(page).getByRole("heading", { name: "Restaurer une sauvegarde chiffrée" }).waitFor();
    await confirmer(page, `${PHRASE}x`, "Déchiffrer et restaurer");
    await dialogue(page).getByText("Phrase secrète incorrecte ou fichier de sauvegarde invalide.").waitFor();
    expect(await lireEntreeBase(page, NOM_BASE, "parametres", "structure")).toMatchObject({ nomOrganisme: "Nom provisoire" });
    await dialogue(page).getByRole("button", { name: "Annuler" }).click();
    expect(await dialogue(page).count()).toBe(0);

    // The same file again: the picker was emptied, so choosing it opens the dialog once more.
    await champRestauration(page).setInputFiles(sauvegarde);
    await confirmer(page, PHRASE, "Déchiffrer et restaurer");
    await expect.poll(() => message(page)).toBe("Sauvegarde restaurée : 5 module(s), 15 fiche(s).");
    expect(await dialogue(page).count()).toBe(0);
    expect(await page.locator("#param-identite").getByLabel("Entreprise *").inputValue()).toBe("Bureau Horizon Campus");
    await retourTableauDeBord(page);
    await page.getByRole("heading", { name: "Tableau de bord — Bureau Horizon Campus" }).waitFor();
    expect(await total(page)).toBe("15");
    await terminer(session);
  });

  it("se ferme par la demande de retour, et refuse un fichier qui n'est pas une sauvegarde", async () => {
    const session = await banc.sessionProprietaire();
    const { page } = session;
    await ouvrirOutil(page, "Paramètres");
    await page.getByRole("button", { name: "Exporter sauvegarde AES-256-GCM" }).click();
    await dialogue(page).waitFor();
    await page.evaluate(() => window.dispatchEvent(new Event("veldor-back")));
    await expect.poll(() => dialogue(page).count()).toBe(0);
    expect(await page.getByRole("heading", { name: "Paramètres" }).count()).toBe(1);

    await champRestauration(page).setInputFiles({
      name: "autre.json",
      mimeType: "application/json",
      buffer: Buffer.from(JSON.stringify({ application: "autre" })),
    });
    await confirmer(page, PHRASE, "Déchiffrer et restaurer");
    await dialogue(page).getByText("Phrase secrète incorrecte ou fichier de sauvegarde invalide.").waitFor();
    await page.keyboard.press("Escape");
    await expect.poll(() => dialogue(page).count()).toBe(0);
    await terminer(session);
  });
});
