// A guest's steps in Chromium: joining with an invitation at the first
// access, opening module 1 and saving a new record there; and the owner's
// step before them, a team member with an invitation.
import type { Page } from "playwright-core";
import { expect } from "vitest";

export const VOEUX = "Vœux d'universités et admissions";

/** The owner's team screen status line. */
export const message = (page: Page) => page.locator(".veldor-partage-message").innerText();

export async function soumettreCollaborateur(page: Page, nom: string, identifiant: string, role: string): Promise<void> {
  const carte = page.locator(".veldor-collaborateurs");
  await carte.getByLabel("Nom complet *").fill(nom);
  await carte.getByLabel("Identifiant *").fill(identifiant);
  await carte.getByLabel("Mot de passe *").fill("initial1");
  await carte.getByLabel("PIN (6 chiffres) *").fill("111111");
  await carte.getByLabel("Rôle").selectOption(role);
  await carte.getByRole("button", { name: "Créer collaborateur & invitation 15 min" }).click();
}

/** Creates the member with the initial secrets "initial1" / 111111; the invitation's code. */
export async function creerCollaborateur(page: Page, nom: string, identifiant: string, role: string): Promise<string> {
  await soumettreCollaborateur(page, nom, identifiant, role);
  await expect.poll(() => message(page), { timeout: 60000 }).toMatch(/^Collaborateur créé \(premier accès protégé\)\. Invitation \d{6} valable 15 minutes prête\.$/);
  return (await message(page)).match(/Invitation (\d{6})/)![1]!;
}

/** Joins with the code taken from the link, then signs in with the first-access personalisation. */
export async function rejoindre(page: Page, base: string, code: string, nom: string): Promise<void> {
  await page.goto(`${base}/rejoindre-equipe?invite=${code}`);
  await page.getByRole("heading", { name: "Rejoindre l'équipe" }).waitFor();
  expect(await page.getByLabel("Code d'invitation à 6 chiffres *").inputValue()).toBe(code);
  await page.getByRole("button", { name: "Valider le code d'invitation" }).click();
  await page.getByText(`Invitation validée pour ${nom}. Connectez-vous et personnalisez immédiatement votre mot de passe et votre PIN.`).waitFor();
  // The code's form gave way to the sign-in one: its heading holds the focus the button had.
  await expect.poll(() => titreFocalise(page)).toBe("Connexion collaborateur");
  await page.getByLabel("Mot de passe initial (remis par le Propriétaire) *").fill("initial1");
  await page.getByLabel("Code PIN initial à 6 chiffres *").fill("111111");
  await page.getByLabel("Nouveau mot de passe personnel (6+ car.) *").fill("personnel");
  await page.getByLabel("Confirmer le nouveau mot de passe *").fill("personnel");
  await page.getByLabel("Nouveau PIN (6 chiffres) *").fill("222222");
  await page.getByLabel("Confirmer le nouveau PIN *").fill("222222");
  await page.getByRole("button", { name: "Enregistrer mes accès et ouvrir l'application" }).click();
  await page.getByText("Connecté au Wi-Fi équipe").waitFor({ timeout: 60000 });
  await expect.poll(() => titreFocalise(page)).toMatch(/^Tableau de bord — /);
}

/** The text of the focused heading, or "" when the focus is elsewhere. */
const titreFocalise = (page: Page) =>
  page.evaluate(() => (document.activeElement?.matches("h1, h2") ? (document.activeElement.textContent ?? "").trim() : ""));

export async function ouvrirModule(page: Page): Promise<void> {
  await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: VOEUX }).click();
  await page.getByRole("heading", { level: 1, name: VOEUX }).waitFor();
}

export async function nouveauVoeu(page: Page, universite: string): Promise<void> {
  await page.getByRole("button", { name: /Ajouter Vœu universitaire|Créer le premier élément/ }).first().click();
  await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).waitFor();
  await page.getByLabel("Université & Ville *", { exact: true }).fill(universite);
  await page.getByLabel("Formation visée *", { exact: true }).fill("Licence 3");
  await page.getByLabel("Frais scolarité / CVEC (FCFA) *", { exact: true }).fill("90000");
  await page.getByLabel("Acompte versé (FCFA) *", { exact: true }).fill("10000");
  await page.getByRole("button", { name: "Enregistrer", exact: true }).click();
}

export const lignes = (page: Page) => page.locator(".veldor-tableau tbody tr").allInnerTexts();

