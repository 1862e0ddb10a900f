import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { dateDuJourFr } from "../../ui/catalogue";
import { bancCoquille, fermer } from "./coquille/banc";
import {
  ajouterFiches,
  capturerTroisLargeurs,
  compteur,
  LARGE,
  lireJournal,
  messageModule,
  ouvrirModule,
  premiereColonne,
  retourShell,
  sessionProprietaire,
  TABLETTE,
} from "./ecranModuleOutils";

const banc = bancCoquille();

const VOEUX = "Vœux d'universités et admissions";
const PIECES = "Pièces justificatives et diplômes";
const champ = (page: Page, libelle: string) => page.getByLabel(libelle, { exact: true });
const erreurs = (page: Page) => page.locator(".veldor-formulaire-fiche .veldor-field-erreur").allInnerTexts();

async function nouveauVoeu(page: Page): Promise<void> {
  await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
  await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).waitFor();
}

describe("formulaire d'une fiche", () => {
  it("crée, refuse les saisies fautives, calcule en direct, modifie et supprime avec les messages exacts", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await ouvrirModule(page, VOEUX);
    await page.getByRole("button", { name: "Créer le premier élément" }).click();
    await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).waitFor();

    // A new record starts with a code, today's date and the first options.
    expect(await champ(page, "Code vœu *").inputValue()).toMatch(/^VOE-\d{4}-\d{4}$/);
    expect(await champ(page, "Date limite dépôt *").inputValue()).toBe(dateDuJourFr());
    expect(await champ(page, "Procédure EEF *").inputValue()).toBe("Hors DAP (L2/L3/Master)");
    expect(await champ(page, "Statut vœu *").inputValue()).toBe("Soumis EEF");
    await capturerTroisLargeurs(page, "formulaire-nouveau");

    await champ(page, "Université & Ville *").fill("   ");
    await champ(page, "Date limite dépôt *").fill("31022026");
    await champ(page, "Acompte versé (FCFA) *").fill("-5");
    await page.getByRole("button", { name: "Enregistrer", exact: true }).click();
    expect(await erreurs(page)).toEqual([
      "Le champ « Université & Ville » est obligatoire.",
      "Le champ « Formation visée » est obligatoire.",
      "La date 31/02/2026 n'existe pas dans le calendrier.",
      "Le champ « Frais scolarité / CVEC » est obligatoire.",
      "Le champ « Acompte versé » ne peut pas être négatif.",
    ]);
    expect(await lireJournal(page)).not.toContainEqual(expect.objectContaining({ action: "CREATION" }));

    await champ(page, "Université & Ville *").fill("Université Étudiante de Lyon");
    await champ(page, "Formation visée *").fill("Master Informatique");
    await champ(page, "Date limite dépôt *").fill("15/12/2026");
    await champ(page, "Frais scolarité / CVEC (FCFA) *").fill("1 250 000");
    await champ(page, "Acompte versé (FCFA) *").fill("250000");
    // The remainder follows the amounts while they are typed.
    expect(await champ(page, "Reste scolarité (FCFA)").inputValue()).toBe("1 000 000 FCFA");
    await champ(page, "Acompte versé (FCFA) *").blur();
    expect(await champ(page, "Acompte versé (FCFA) *").inputValue()).toBe("250 000");
    const code = await champ(page, "Code vœu *").inputValue();
    await page.getByRole("button", { name: "Enregistrer", exact: true }).click();
    await expect.poll(() => messageModule(page)).toBe("Enregistrement créé avec succès.");
    await expect.poll(() => compteur(page)).toBe("1 élément");
    await expect.poll(() => premiereColonne(page)).toEqual([code]);

    await page.getByRole("button", { name: "Modifier", exact: true }).click();
    await page.getByRole("heading", { name: "Modifier — Vœu universitaire" }).waitFor();
    expect(await champ(page, "Frais scolarité / CVEC (FCFA) *").inputValue()).toBe("1 250 000");
    await champ(page, "Formation visée *").fill("Master Systèmes d'information");
    await page.getByRole("button", { name: "Mettre à jour" }).click();
    await expect.poll(() => messageModule(page)).toBe("Modifications enregistrées.");

    await page.getByRole("button", { name: "Ouvrir" }).click();
    await page.getByRole("heading", { name: `Fiche Vœu universitaire — ${code}` }).waitFor();
    expect(await page.locator(".veldor-fiche").innerText()).toContain("Version 2");
    expect(await page.locator(".veldor-fiche").innerText()).toContain("Master Systèmes d'information");
    await page.locator(".veldor-fiche-actions").getByRole("button", { name: "Supprimer" }).click();
    expect(await page.getByRole("dialog").innerText()).toContain(
      "Voulez-vous supprimer définitivement cette fiche (Vœu universitaire) ?",
    );
    await page.getByRole("button", { name: "Confirmer la suppression" }).click();
    await expect.poll(() => messageModule(page)).toBe("1 élément(s) supprimé(s) définitivement.");
    await page.getByText(`Aucun élément enregistré dans ${VOEUX}.`).waitFor();
    expect((await lireJournal(page)).slice(-3).map((entree) => entree.action)).toEqual([
      "CREATION",
      "MODIFICATION",
      "SUPPRESSION_GROUPEE",
    ]);
    await fermer(session);
  });

  it("garde le brouillon d'une nouvelle fiche après un rechargement et protège la saisie en cours", async () => {
    const session = await sessionProprietaire(banc, TABLETTE);
    const { page } = session;
    await ouvrirModule(page, VOEUX);
    await nouveauVoeu(page);
    await champ(page, "Université & Ville *").fill("Université de Rennes");
    await champ(page, "Frais scolarité / CVEC (FCFA) *").fill("42000");

    await page.reload();
    await page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
    await ouvrirModule(page, VOEUX);
    await nouveauVoeu(page);
    expect(await champ(page, "Université & Ville *").inputValue()).toBe("Université de Rennes");
    expect(await champ(page, "Frais scolarité / CVEC (FCFA) *").inputValue()).toBe("42 000");
    expect(await champ(page, "Statut vœu *").inputValue()).toBe("Soumis EEF");

    // The shell's guard stops a change of module while the form holds changes.
    await champ(page, "Formation visée *").fill("Licence");
    await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: "Dossier EEF" }).click();
    const garde = page.getByRole("dialog", { name: "Quitter le formulaire en cours" });
    expect(await garde.innerText()).toContain("Un formulaire en cours comporte des modifications non enregistrées.");
    await garde.getByRole("button", { name: "Continuer la saisie" }).click();
    expect(await champ(page, "Formation visée *").inputValue()).toBe("Licence");

    // The back action asks the form, which offers to save or give up.
    await retourShell(page);
    const confirmation = page.getByRole("dialog", { name: "Modifications non enregistrées" });
    expect(await confirmation.innerText()).toContain(
      "Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos modifications ?",
    );
    await retourShell(page);
    expect(await confirmation.count()).toBe(0);
    await page.getByRole("button", { name: "Annuler", exact: true }).click();
    await confirmation.getByRole("button", { name: "Abandonner" }).click();
    await page.getByText(`Aucun élément enregistré dans ${VOEUX}.`).waitFor();
    await nouveauVoeu(page);
    expect(await champ(page, "Formation visée *").inputValue()).toBe("Licence");

    // Saved from the leave confirmation: the draft goes with the save.
    await champ(page, "Acompte versé (FCFA) *").fill("0");
    await retourShell(page);
    await confirmation.getByRole("button", { name: "Enregistrer" }).click();
    await expect.poll(() => messageModule(page)).toBe("Enregistrement créé avec succès.");
    await nouveauVoeu(page);
    expect(await champ(page, "Université & Ville *").inputValue()).toBe("");
    await fermer(session);
  });

  it("revient à la hauteur de la liste quittée, après la fiche comme après sa modification", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    const voeux = Array.from({ length: 60 }, (_, n) => ({
      code_voeu: `V-${String(n).padStart(2, "0")}`,
      type_procedure: "Hors DAP (L2/L3/Master)",
      date_limite: "15/12/2026",
      statut: "En attente",
    }));
    await ajouterFiches(page, "voeux_universites", voeux);
    await ouvrirModule(page, VOEUX);
    await page.getByRole("checkbox", { name: "Sélectionner V-45" }).scrollIntoViewIfNeeded();
    const hauteur = await page.evaluate(() => window.scrollY);
    expect(hauteur).toBeGreaterThan(300);
    const ligne = page.locator(".veldor-tableau tbody tr", { hasText: "V-45" });

    await ligne.getByRole("button", { name: "Ouvrir" }).click();
    await page.getByRole("heading", { name: "Fiche Vœu universitaire — V-45" }).waitFor();
    await page.getByRole("button", { name: "Retour à la liste" }).click();
    await expect.poll(() => page.evaluate(() => window.scrollY)).toBe(hauteur);

    await ligne.getByRole("button", { name: "Ouvrir" }).click();
    await page.locator(".veldor-fiche-actions").getByRole("button", { name: "Modifier" }).click();
    await champ(page, "Université & Ville *").fill("Université de Tours");
    await champ(page, "Formation visée *").fill("Licence 2");
    await champ(page, "Frais scolarité / CVEC (FCFA) *").fill("100");
    await champ(page, "Acompte versé (FCFA) *").fill("0");
    await page.getByRole("button", { name: "Mettre à jour" }).click();
    await expect.poll(() => messageModule(page)).toBe("Modifications enregistrées.");
    await expect.poll(() => page.evaluate(() => window.scrollY)).toBe(hauteur);
    await fermer(session);
  });

  it("crée un vœu depuis le champ de référence d'une pièce et le sélectionne", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await ouvrirModule(page, PIECES);
    await page.getByRole("button", { name: "Ajouter Pièce dossier EEF" }).click();
    await page.getByRole("button", { name: "Créer rapidement : Vœu universitaire" }).click();
    const rapide = page.getByRole("dialog", { name: "Création rapide — Vœu universitaire" });
    expect(await rapide.locator("label").allInnerTexts()).toEqual([
      "Code vœu *",
      "Université & Ville *",
      "Formation visée *",
      "Procédure EEF *",
      "Date limite dépôt *",
      "Frais scolarité / CVEC (FCFA) *",
      "Acompte versé (FCFA) *",
      "Statut vœu *",
    ]);
    await capturerTroisLargeurs(page, "creation-rapide");
    await rapide.getByRole("button", { name: "Créer et sélectionner" }).click();
    expect(await rapide.getByRole("alert").innerText()).toBe("Le champ « Université & Ville » est obligatoire.");
    await rapide.getByLabel("Université & Ville *").fill("Université de Nantes");
    await rapide.getByLabel("Formation visée *").fill("Licence 3");
    await rapide.getByLabel("Date limite dépôt *").fill("30022027");
    await rapide.getByLabel("Frais scolarité / CVEC (FCFA) *").fill("90000");
    await rapide.getByLabel("Acompte versé (FCFA) *").fill("10000");
    await rapide.getByRole("button", { name: "Créer et sélectionner" }).click();
    expect(await rapide.getByRole("alert").last().innerText()).toBe(
      "Date limite dépôt : La date 30/02/2027 n'existe pas dans le calendrier.",
    );
    await rapide.getByLabel("Date limite dépôt *").fill("28022027");
    const code = await rapide.getByLabel("Code vœu *").inputValue();
    await rapide.getByRole("button", { name: "Créer et sélectionner" }).click();
    await expect.poll(() => messageModule(page)).toBe(`Vœu universitaire « ${code} » créé et sélectionné.`);
    expect(await rapide.count()).toBe(0);
    expect(await champ(page, "Vœu lié *").inputValue()).toBe(code);
    // The suggestions come from the lists read again after the creation.
    await expect.poll(() => page.locator(`datalist option[value="${code}"]`).count()).toBe(1);

    await champ(page, "Document exact *").fill("Relevé de notes L2");
    await champ(page, "Frais légalisation (FCFA) *").fill("5000");
    await champ(page, "Déjà payé (FCFA) *").fill("5000");
    await page.getByRole("button", { name: "Enregistrer", exact: true }).click();
    await expect.poll(() => messageModule(page)).toBe("Enregistrement créé avec succès.");
    await ouvrirModule(page, VOEUX);
    await expect.poll(() => premiereColonne(page)).toEqual([code]);
    await fermer(session);
  });

  it("champ date : masque de saisie, date ISO collée, sélection d'un segment et calendrier", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await ouvrirModule(page, VOEUX);
    await nouveauVoeu(page);
    const date = champ(page, "Date limite dépôt *");
    const erreurDate = page.locator(".veldor-champ-date .veldor-field-erreur");

    await date.fill("");
    await date.pressSequentially("32");
    expect(await erreurDate.innerText()).toBe("Le jour doit être compris entre 01 et 31.");
    await date.fill("");
    await date.pressSequentially("12135");
    expect(await date.inputValue()).toBe("12/13/5");
    expect(await erreurDate.innerText()).toBe("Le mois doit être compris entre 01 et 12.");
    await date.fill("");
    await date.pressSequentially("2011a2026999");
    expect(await date.inputValue()).toBe("20/11/2026");
    expect(await erreurDate.count()).toBe(0);
    await date.fill("");
    await date.blur();
    expect(await erreurDate.innerText()).toBe("La date est obligatoire (format JJ/MM/AAAA).");

    await date.focus();
    await page.keyboard.insertText("2026-11-20");
    expect(await date.inputValue()).toBe("20/11/2026");

    // Double click on the day, the month and then the year: the whole segment is selected.
    const selection = () => date.evaluate((element: HTMLInputElement) => [element.selectionStart, element.selectionEnd]);
    const { width, height } = (await date.boundingBox()) ?? { width: 0, height: 0 };
    for (const [x, segment] of [[20, [0, 2]], [40, [3, 5]], [width - 8, [6, 10]]] as const) {
      await date.dblclick({ position: { x, y: height / 2 } });
      expect(await selection()).toEqual(segment);
    }

    await page.getByRole("button", { name: "Ouvrir le calendrier pour Date limite dépôt" }).click();
    const calendrier = page.getByRole("dialog", { name: "Calendrier Date limite dépôt" });
    expect(await calendrier.getByRole("combobox", { name: "Année" }).inputValue()).toBe("2026");
    expect(await calendrier.getByRole("combobox", { name: "Mois" }).locator("option:checked").innerText()).toBe("Novembre");
    expect(await calendrier.locator("[role=columnheader]").allInnerTexts()).toEqual(["Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"]);
    expect(await calendrier.locator("[role=gridcell][aria-selected=true]").innerText()).toBe("20");
    await calendrier.getByRole("button", { name: "+10a : 10 ans plus tard" }).click();
    await calendrier.getByRole("button", { name: "+10a : 10 ans plus tard" }).click();
    await calendrier.getByRole("button", { name: "+10a : 10 ans plus tard" }).click();
    expect(await calendrier.getByRole("combobox", { name: "Année" }).inputValue()).toBe("2050");
    await calendrier.getByRole("combobox", { name: "Année" }).selectOption("2027");
    await calendrier.getByRole("combobox", { name: "Mois" }).selectOption({ label: "Mars" });
    // 1 March 2027 is a Monday: no empty cell before it.
    expect(await calendrier.getByRole("gridcell").first().innerText()).toBe("1");
    await calendrier.getByRole("button", { name: "vendredi 5 mars 2027" }).click();
    expect(await date.inputValue()).toBe("05/03/2027");
    expect(await calendrier.count()).toBe(0);

    await page.getByRole("button", { name: "Ouvrir le calendrier pour Date limite dépôt" }).click();
    await page.keyboard.press("Escape");
    expect(await calendrier.count()).toBe(0);
    expect(await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).isVisible()).toBe(true);
    await page.getByRole("button", { name: "Ouvrir le calendrier pour Date limite dépôt" }).click();
    await retourShell(page);
    // The back event comes from outside React: the calendar closes at the next render.
    await calendrier.waitFor({ state: "detached", timeout: 5000 }).catch(() => undefined);
    expect(await calendrier.count()).toBe(0);
    expect(await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).isVisible()).toBe(true);
    await page.getByRole("button", { name: "Ouvrir le calendrier pour Date limite dépôt" }).click();
    await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).click();
    expect(await calendrier.count()).toBe(0);
    await page.getByRole("button", { name: "Ouvrir le calendrier pour Date limite dépôt" }).click();
    await capturerTroisLargeurs(page, "champ-date-calendrier");
    await calendrier.getByRole("button", { name: "Aujourd'hui" }).click();
    expect(await date.inputValue()).toBe(dateDuJourFr());
    await fermer(session);
  });
});
