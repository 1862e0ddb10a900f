// axe-core on what the main suite leaves closed: the record form with a
// field's hint and the calendar open, and training mode with its practice list,
// its evaluation and the certificate dialog; both themes, 1280 and 390 px.
import { describe, expect, it } from "vitest";
import { module3 } from "../../../ui/catalogue/modules/module3";
import { bancCoquille, fermer, installerProprietaire, LARGE } from "../coquille/banc";
import { carteFormation, ouvrirFormation, repondreEvaluation } from "../formationOutils";
import { releverAuxDeuxLargeurs } from "./axe";

const banc = bancCoquille();

describe("accessibilité de la saisie et du mode formation (axe-core, WCAG 2.1 A et AA)", () => {
  it("aucune violation dans le formulaire, avec l'aide d'un champ ouverte et avec le calendrier ouvert", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await installerProprietaire(page);
    await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button").filter({ hasText: "Vœux" }).first().click();
    await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
    await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).waitFor();
    const releves = await releverAuxDeuxLargeurs(page, "Formulaire");

    await page.getByRole("button", { name: "Aide : Université & Ville" }).click();
    await page.locator(".veldor-aide-bulle").waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(page, "Aide ouverte")));
    await page.keyboard.press("Escape");

    await page.getByRole("button", { name: "Ouvrir le calendrier pour Date limite dépôt" }).click();
    await page.getByRole("dialog", { name: "Calendrier Date limite dépôt" }).waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(page, "Calendrier")));
    expect(releves).toEqual([]);
    await fermer(session);
  }, 600000);

  it("aucune violation en mode formation : liste d'entraînement, formulaire, évaluation, résultat et certificat", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await installerProprietaire(page);
    await ouvrirFormation(page);
    await carteFormation(page, module3.nom).getByRole("button", { name: "S'entraîner en mode formation" }).click();
    await page.getByRole("status").filter({ hasText: "Mode formation — Données fictives isolées" }).waitFor();
    const releves = await releverAuxDeuxLargeurs(page, "Liste d'entraînement");

    await page.setViewportSize(LARGE);
    await page.getByRole("button", { name: `Ajouter ${module3.objetCentral}` }).click();
    await page.getByRole("heading", { name: `Enregistrer — ${module3.objetCentral}` }).waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(page, "Formulaire d'entraînement")));

    await page.setViewportSize(LARGE);
    await page.locator("form").getByRole("button", { name: "Annuler", exact: true }).click();
    await page.getByRole("status").filter({ hasText: "Mode formation" }).getByRole("button", { name: "Revenir au mode opérationnel" }).click();
    await ouvrirFormation(page);
    await carteFormation(page, module3.nom).getByRole("button", { name: "Passer l'évaluation (/20)" }).click();
    await page.getByRole("heading", { name: `Évaluation vérifiée — ${module3.nom} (notée sur 20)` }).waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(page, "Évaluation")));

    await page.setViewportSize(LARGE);
    await repondreEvaluation(page, module3, 4, 4);
    await page.getByRole("button", { name: "Corriger et noter (/20)" }).click();
    await page.getByText("Répondez à l'ensemble des 5 questions avant de valider votre évaluation.").waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(page, "Évaluation incomplète")));

    await page.setViewportSize(LARGE);
    await repondreEvaluation(page, module3, 5);
    await page.getByRole("button", { name: "Corriger et noter (/20)" }).click();
    await page.getByRole("heading", { name: /^Évaluation vérifiée/ }).waitFor({ state: "detached" });
    releves.push(...(await releverAuxDeuxLargeurs(page, "Évaluation réussie")));

    await page.setViewportSize(LARGE);
    await carteFormation(page, module3.nom).getByRole("button", { name: "Certificat officiel" }).click();
    await page.getByRole("dialog", { name: "Titre officiel VELDOR" }).getByRole("heading", { name: "Certificat de réussite VELDOR" }).waitFor();
    releves.push(...(await releverAuxDeuxLargeurs(page, "Certificat")));
    expect(releves).toEqual([]);
    await fermer(session);
  }, 600000);
});
