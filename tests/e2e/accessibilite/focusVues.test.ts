// A new view puts the focus on its heading; a dialog gives it back to what
// opened it; a field's error goes once the field is right.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer } from "../coquille/banc";
import { compteur, LARGE, messageModule, ouvrirModule, ouvrirModuleTelephone, sessionProprietaire } from "../ecranModuleOutils";
import { focusActif, type FocusActif } from "./focusActif";

const banc = bancCoquille();
const TELEPHONE = { width: 390, height: 844 };
const VOEUX = "Vœux d'universités et admissions";
const BUDGET = "Budget projet études et caution AVI";
const titre = (balise: string, nom: string): FocusActif => ({ balise, nom, dialogue: "" });
const bouton = (nom: string): FocusActif => ({ balise: "button", nom, dialogue: "" });
const focusSur = (page: Page, attendu: FocusActif) => expect.poll(() => focusActif(page)).toEqual(attendu);
const champ = (page: Page, libelle: string) => page.getByLabel(libelle, { exact: true });

describe("focus après un changement de vue ou la fermeture d'un dialogue", () => {
  it("Ouvrir, Modifier, Retour, +, Enregistrer : chaque nouvelle vue prend le focus sur son titre", async () => {
    const session = await sessionProprietaire(banc, LARGE, true);
    const { page } = session;
    await ouvrirModule(page, VOEUX);
    await focusSur(page, titre("h1", VOEUX));

    const etapes: [string, () => Promise<void>, FocusActif][] = [
      ["Ouvrir", () => page.getByRole("button", { name: "Ouvrir", exact: true }).first().click(), titre("h2", "Fiche Vœu universitaire — VOEU-ORV-001")],
      ["Modifier", () => page.getByRole("button", { name: "Modifier", exact: true }).click(), titre("h2", "Modifier — Vœu universitaire")],
      ["Retour à la liste", () => page.getByRole("button", { name: "Retour à la liste" }).click(), titre("h1", VOEUX)],
      ["+", () => page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click(), titre("h2", "Enregistrer — Vœu universitaire")],
    ];
    for (const [, action, attendu] of etapes) {
      await action();
      await focusSur(page, attendu);
    }
    await champ(page, "Université & Ville *").fill("Université de Nantes");
    await champ(page, "Formation visée *").fill("Licence 3");
    await champ(page, "Frais scolarité / CVEC (FCFA) *").fill("90000");
    await champ(page, "Acompte versé (FCFA) *").fill("0");
    await page.getByRole("button", { name: "Enregistrer", exact: true }).click();
    await expect.poll(() => messageModule(page)).toBe("Enregistrement créé avec succès.");
    await focusSur(page, titre("h1", VOEUX));
    await fermer(session);
  });

  it("visualiseur, confirmation de suppression et modifications non enregistrées rendent le focus à ce qui les a ouverts", async () => {
    const session = await sessionProprietaire(banc, LARGE, true);
    const { page } = session;
    await ouvrirModule(page, VOEUX);

    const apercu = page.getByRole("button", { name: "Aperçu", exact: true });
    await apercu.focus();
    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: `Visualiseur PDF A4 : État — ${VOEUX}` }).waitFor();
    expect((await focusActif(page)).dialogue).toBe(`Visualiseur PDF A4 : État — ${VOEUX}`);
    await page.keyboard.press("Escape");
    await focusSur(page, bouton("Aperçu"));

    // From the record sheet: "Annuler" gives the focus back to "Supprimer"; a confirmed delete, to the list's heading.
    await page.getByRole("button", { name: "Ouvrir", exact: true }).first().click();
    const supprimer = page.getByRole("button", { name: "Supprimer", exact: true });
    await supprimer.click();
    await page.getByRole("dialog", { name: "Confirmer la suppression" }).getByRole("button", { name: "Annuler" }).click();
    await focusSur(page, bouton("Supprimer"));
    await supprimer.click();
    await page.getByRole("dialog", { name: "Confirmer la suppression" }).getByRole("button", { name: "Confirmer la suppression" }).click();
    await expect.poll(() => compteur(page)).toBe("2 éléments (exemples)");
    await focusSur(page, titre("h1", VOEUX));

    // A form with something typed, then another module from the side bar.
    await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
    await champ(page, "Université & Ville *").fill("Université de Rennes");
    const versBudget = page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: "Budget" });
    await versBudget.focus();
    await page.keyboard.press("Enter");
    const dialogue = page.getByRole("dialog", { name: "Quitter le formulaire en cours" });
    await dialogue.waitFor();
    expect(await focusActif(page)).toEqual({ balise: "button", nom: "Continuer la saisie", dialogue: "Quitter le formulaire en cours" });
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    expect(await focusActif(page)).toMatchObject({ nom: "Continuer la saisie", dialogue: "Quitter le formulaire en cours" });
    await page.keyboard.press("Escape");
    await dialogue.waitFor({ state: "detached" });
    expect(await focusActif(page)).toMatchObject({ nom: BUDGET, dialogue: "" });
    expect(await champ(page, "Université & Ville *").inputValue()).toBe("Université de Rennes");
    await page.keyboard.press("Enter");
    await dialogue.getByRole("button", { name: "Quitter sans enregistrer" }).click();
    await focusSur(page, titre("h1", BUDGET));
    await fermer(session);
  });

  it("paramètres : le dialogue de sauvegarde garde le focus, Échap le ferme et le rend au bouton qui l'a ouvert", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await page.getByRole("banner").getByRole("button", { name: "Paramètres", exact: true }).click();
    const exporter = page.getByRole("button", { name: "Exporter sauvegarde AES-256-GCM" });
    await exporter.focus();
    await page.keyboard.press("Enter");
    const nom = "Sauvegarde chiffrée AES-256-GCM";
    await page.getByRole("dialog", { name: nom }).waitFor();
    expect(await focusActif(page)).toEqual({ balise: "input", nom: "Phrase secrète *", dialogue: nom });
    for (const attendu of ["Annuler", "Chiffrer et enregistrer", "Phrase secrète *"]) {
      await page.keyboard.press("Tab");
      expect(await focusActif(page)).toMatchObject({ nom: attendu, dialogue: nom });
    }
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: nom }).waitFor({ state: "detached" });
    expect(await focusActif(page)).toEqual(bouton("Exporter sauvegarde AES-256-GCM"));
    await fermer(session);
  });

  it("formation : l'évaluation ouverte prend le focus sur son titre, puis le rend au titre de l'écran", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button").filter({ hasText: "Formation" }).first().click();
    await focusSur(page, titre("h1", "Formation officielle — VELDOR Orvanel Pro"));
    await page.getByRole("listitem", { name: VOEUX }).getByRole("button", { name: "Passer l'évaluation (/20)" }).click();
    await focusSur(page, titre("h2", `Évaluation vérifiée — ${VOEUX} (notée sur 20)`));
    await page.getByRole("button", { name: "Annuler", exact: true }).click();
    await focusSur(page, titre("h1", "Formation officielle — VELDOR Orvanel Pro"));
    await fermer(session);
  });

  it("au téléphone, le menu principal garde le focus et Échap le rend au bouton « Modules »", async () => {
    const session = await sessionProprietaire(banc, TELEPHONE);
    const { page } = session;
    const modules = page.getByRole("button", { name: "Modules, menu principal" });
    await modules.focus();
    await page.keyboard.press("Enter");
    await page.getByRole("navigation", { name: "Menu principal" }).waitFor();
    const dansLeMenu = () => page.evaluate(() => document.getElementById("veldor-tiroir-modules")?.contains(document.activeElement) ?? false);
    expect(await dansLeMenu()).toBe(true);
    const nombreEntrees = await page.locator("#veldor-tiroir-modules button").count();
    for (let pas = 0; pas <= nombreEntrees; pas += 1) {
      await page.keyboard.press("Tab");
      expect(await dansLeMenu()).toBe(true);
    }
    await page.keyboard.press("Escape");
    await page.getByRole("navigation", { name: "Menu principal" }).waitFor({ state: "detached" });
    expect(await focusActif(page)).toEqual(bouton("Modules, menu principal"));
    await fermer(session);
  });

  it("au téléphone, la liste « Outils » ouverte ne couvre pas le tableau, et un toucher ailleurs la ferme", async () => {
    const session = await sessionProprietaire(banc, TELEPHONE, true);
    const { page } = session;
    await ouvrirModuleTelephone(page, "Vœux", VOEUX);
    const outils = page.getByRole("button", { name: /^Outils/ });
    await outils.click();
    const liste = await page.locator("#veldor-menu-outils-liste").boundingBox();
    const premiereLigne = page.locator(".veldor-tableau tbody tr").first();
    await premiereLigne.scrollIntoViewIfNeeded();
    const ligne = await premiereLigne.boundingBox();
    const listeApres = await page.locator("#veldor-menu-outils-liste").boundingBox();
    expect(liste && ligne && listeApres).toBeTruthy();
    if (!ligne || !listeApres) return;
    // Nothing of the list lies over the row.
    expect(listeApres.y + listeApres.height).toBeLessThanOrEqual(ligne.y);
    // A tap on the row opens its record, and the list closes.
    await page.mouse.click(ligne.x + ligne.width / 2 - 40, ligne.y + ligne.height / 2);
    await page.getByRole("heading", { name: /^Fiche Vœu universitaire — / }).waitFor();
    expect(await page.getByText(/Fiche vierge .*enregistr/).count()).toBe(0);

    await page.getByRole("button", { name: "Retour", exact: true }).click();
    await outils.click();
    expect(await outils.getAttribute("aria-expanded")).toBe("true");
    await page.getByRole("heading", { level: 1, name: VOEUX }).click();
    expect(await outils.getAttribute("aria-expanded")).toBe("false");
    expect(await page.locator("#veldor-menu-outils-liste").count()).toBe(0);
    await fermer(session);
  });
});

describe("erreurs des champs", () => {
  it("l'erreur d'un champ part dès qu'il est corrigé ; les autres restent jusqu'à la prochaine validation", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await ouvrirModule(page, VOEUX);
    await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
    await champ(page, "Date limite dépôt *").fill("31022026");
    await page.getByRole("button", { name: "Enregistrer", exact: true }).click();
    const universite = champ(page, "Université & Ville *");
    const formation = champ(page, "Formation visée *");
    const date = champ(page, "Date limite dépôt *");
    const etat = async () => ({
      universite: await universite.getAttribute("aria-invalid"),
      formation: await formation.getAttribute("aria-invalid"),
      date: await date.getAttribute("aria-invalid"),
      erreurs: await page.locator(".veldor-formulaire-fiche .veldor-field-erreur").allInnerTexts(),
    });
    expect(await etat()).toMatchObject({ universite: "true", formation: "true", date: "true" });
    expect((await etat()).erreurs).toContain("Le champ « Université & Ville » est obligatoire.");

    await universite.fill("Université de Tours");
    await date.fill("15/12/2026");
    const apres = await etat();
    expect(apres).toMatchObject({ universite: null, formation: "true", date: null });
    expect(apres.erreurs).toContain("Le champ « Formation visée » est obligatoire.");
    expect(apres.erreurs.join(" ")).not.toMatch(/Université & Ville|n'existe pas/);
    // Emptied again: no new error before the next save.
    await universite.fill("");
    expect(await universite.getAttribute("aria-invalid")).toBeNull();
    await fermer(session);
  });
});
