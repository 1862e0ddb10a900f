// A guest's changes pulled from the Wi-Fi land in the record's history under
// the guest's identifier, beside the owner's own.
import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { installerProprietaire } from "../coquille/banc";
import { ajouterFiches } from "../ecranModuleOutils";
import { bancPartage } from "./bancPartage";
import { creerCollaborateur, lignes, nouveauVoeu, ouvrirModule, rejoindre } from "./etapesInvite";
import { adresseBoucle } from "./hotePartage";

const dossierCaptures = resolve(import.meta.dirname, "../../../test-artefacts");
const banc = bancPartage();

/** Each entry of the open record's history as its heading, then its changes. */
async function historique(page: Page): Promise<string[]> {
  await page.getByRole("tab", { name: "Historique" }).click();
  const liste = page.locator(".veldor-historique");
  await liste.waitFor();
  return liste.locator(".veldor-historique-entree").evaluateAll((entrees) =>
    entrees.map((e) => (e as HTMLElement).innerText.replace(/^\d\d\/\d\d\/\d{4} à \d\d:\d\d/, "<date>").replace(/\s*\n\s*/g, " | ")),
  );
}

describe("historique d'une fiche partagée", { timeout: 240000 }, () => {
  it("montre la création et la modification d'un invité sous son identifiant, celle du Propriétaire, et la relance notée par l'invité", async () => {
    const proprietaire = await banc.nouvellePage();
    await banc.hote.brancher(proprietaire);
    await proprietaire.goto(banc.urlInterface);
    await installerProprietaire(proprietaire);
    // A vœu unchanged since New Year: due for a follow-up, on the guest's dashboard too.
    await ajouterFiches(proprietaire, "voeux_universites", [
      {
        code_voeu: "VOE-2026-0900",
        etablissement_ville: "Université de Rennes",
        formation_visee: "Master 1",
        type_procedure: "Hors DAP (L2/L3/Master)",
        date_limite: "15/01/2027",
        montant_attendu: 0,
        montant_verse: 0,
        reste_a_payer: 0,
        statut: "Soumis EEF",
      },
    ]);
    await proprietaire.getByRole("navigation", { name: "Navigation principale" }).getByText("Équipe", { exact: true }).click();
    await proprietaire.getByRole("button", { name: "Activer le partage Wi-Fi local" }).click();
    await expect.poll(() => proprietaire.getByTestId("badge-partage").innerText()).toMatch(/^Actif · http:\/\/[\d.]+:\d+$/);
    const base = adresseBoucle((await proprietaire.getByTestId("badge-partage").innerText()).slice("Actif · ".length));
    const code = await creerCollaborateur(proprietaire, "Julie Mabiala", "julie", "operateur");

    const julie = await banc.nouvellePage();
    await rejoindre(julie, base, code, "Julie Mabiala");
    await ouvrirModule(julie);
    await nouveauVoeu(julie, "Université de Nantes");
    await julie.getByText("Enregistrement créé avec succès.").waitFor({ timeout: 60000 });
    await julie.locator(".veldor-tableau tbody tr", { hasText: "Université de Nantes" }).getByRole("button", { name: "Modifier" }).click();
    await julie.getByLabel("Statut vœu *", { exact: true }).selectOption("Accepté");
    await julie.getByRole("button", { name: "Mettre à jour" }).click();
    await julie.getByText("Modifications enregistrées.").waitFor({ timeout: 60000 });

    await ouvrirModule(proprietaire);
    await expect.poll(() => lignes(proprietaire), { timeout: 60000 }).toContainEqual(expect.stringContaining("Université de Nantes"));
    await proprietaire.locator(".veldor-tableau tbody tr", { hasText: "Université de Nantes" }).getByRole("button", { name: "Ouvrir" }).click();
    // The pull may bring the edit a cycle after the record: wait for version 2.
    await expect.poll(() => proprietaire.locator(".veldor-fiche-entete").innerText(), { timeout: 60000 }).toContain("Version 2");
    const [modification, creation] = await historique(proprietaire);
    expect(modification).toBe("<date> · julie · Modification | Statut vœu : Soumis EEF → Accepté");
    expect(creation).toMatch(/^<date> · julie · Création \| Code vœu : — → VOE-\d{4}-\d{4} \| Université & Ville : — → Université de Nantes/);

    // The owner's own edit, with the guest's before it.
    await proprietaire.getByRole("tab", { name: "Détails" }).click();
    await proprietaire.locator(".veldor-fiche-actions").getByRole("button", { name: "Modifier" }).click();
    await proprietaire.getByLabel("Motivation & prérequis", { exact: true }).fill("Lettre d'admission reçue");
    await proprietaire.getByRole("button", { name: "Mettre à jour" }).click();
    await proprietaire.getByText("Modifications enregistrées.").waitFor({ timeout: 60000 });
    await proprietaire.locator(".veldor-tableau tbody tr", { hasText: "Université de Nantes" }).getByRole("button", { name: "Ouvrir" }).click();
    expect((await historique(proprietaire)).slice(0, 2)).toEqual([
      "<date> · proprietaire · Modification | Motivation & prérequis : — → Lettre d'admission reçue",
      modification,
    ]);

    // The guest notes a follow-up from her dashboard: the owner's history shows it under her name.
    await julie.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: "Accueil" }).click();
    const relances = julie.getByTestId("relances");
    await relances.getByRole("button", { name: "Relancer VOE-2026-0900" }).click();
    await relances.getByRole("button", { name: "Marquer relancé aujourd'hui" }).click();
    await julie.getByText("VOE-2026-0900 : relance notée pour aujourd'hui.").waitFor({ timeout: 60000 });
    await proprietaire.getByRole("button", { name: "Retour à la liste" }).click();
    await proprietaire.locator(".veldor-tableau tbody tr", { hasText: "Université de Rennes" }).getByRole("button", { name: "Ouvrir" }).click();
    await expect.poll(() => proprietaire.locator(".veldor-fiche-entete").innerText(), { timeout: 60000 }).toContain("Version 2");
    const aujourdhui = new Date().toLocaleDateString("fr-FR", { day: "2-digit", month: "2-digit", year: "numeric" });
    expect((await historique(proprietaire))[0]).toBe(`<date> · julie · Modification | Relancé le : — → ${aujourdhui}`);
    await proprietaire.getByRole("tab", { name: "Détails" }).click();
    await proprietaire.getByRole("button", { name: "Retour à la liste" }).click();
    await proprietaire.locator(".veldor-tableau tbody tr", { hasText: "Université de Nantes" }).getByRole("button", { name: "Ouvrir" }).click();
    await proprietaire.getByRole("tab", { name: "Historique" }).click();
    await proprietaire.locator(".veldor-historique").waitFor();

    await mkdir(dossierCaptures, { recursive: true });
    await proprietaire.locator(".veldor-fiche").screenshot({ path: resolve(dossierCaptures, "historique-invite-1280.png") });
    expect(await banc.fermerPages()).toEqual([]);
  });
});
