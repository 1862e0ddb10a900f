// Training mode in Chromium: practice records beside the real ones, the
// evaluation, the certificate and the diploma with their PDF files.
import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { catalogueModules, dateDuJourFr } from "../../ui/catalogue";
import { module3 } from "../../ui/catalogue/modules/module3";
import { NOM_BASE } from "../../ui/store/base";
import { ecrirePdf, infosPdf, textePdf } from "../documents/outilsPdf";
import { bancCoquille, fermer } from "./coquille/banc";
import {
  capturerTroisLargeurs,
  chargerExemples,
  compteur,
  LARGE,
  lireJournal,
  ouvrirModule,
  premiereColonne,
  retourShell,
  sessionProprietaire,
} from "./ecranModuleOutils";
import { carteFormation, lireMagasin, ouvrirFormation, repondreEvaluation, texteCarteFormation } from "./formationOutils";

const banc = bancCoquille();
const APPRENANT = "proprietaire";

const barreLaterale = (page: Page) => page.getByRole("navigation", { name: "Navigation principale" });
const message = (page: Page) => page.locator(".veldor-formation .veldor-message p").innerText();
const champ = (page: Page, libelle: string) => page.getByLabel(libelle, { exact: true });

async function nouvelleFicheEntrainement(page: Page, centre: string): Promise<void> {
  await page.getByRole("button", { name: `Ajouter ${module3.objetCentral}` }).click();
  await page.getByRole("heading", { name: `Enregistrer — ${module3.objetCentral}` }).waitFor();
  await champ(page, "Vœu lié *").fill("VOEU-ESSAI");
  await champ(page, "Centre / Espace CF *").fill(centre);
  await champ(page, "Niveau / Score *").fill("B2");
  await champ(page, "Frais officiels (FCFA) *").fill("75000");
  await champ(page, "Déjà réglé (FCFA) *").fill("25000");
  await page.getByRole("button", { name: "Enregistrer", exact: true }).click();
  await page.locator(".veldor-mod-message").getByText("Enregistrement créé avec succès.").waitFor();
  await page.locator(".veldor-tableau tbody").getByText(centre).waitFor();
}

/** The PDF that the button downloads, kept beside the other artefacts with a PNG of its page; its text. */
async function telechargerTitre(page: Page, nom: string): Promise<{ fichier: string; texte: string }> {
  const [telechargement] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("button", { name: "Télécharger en PDF officiel" }).click(),
  ]);
  const chemin = await telechargement.path();
  const pdf = ecrirePdf(nom, (await readFile(chemin)).toString("base64"));
  expect(infosPdf(pdf)).toEqual({ pages: 1, largeur: 595, hauteur: 842 });
  return { fichier: telechargement.suggestedFilename(), texte: textePdf(pdf).replace(/\s+/g, " ") };
}

describe("mode formation", () => {
  it("s'entraîne sur le module 3 sans toucher aux vraies fiches, réussit l'évaluation et ouvre le certificat", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await chargerExemples(page);
    const total = page.getByTestId("total-enregistrements");
    await total.filter({ hasNotText: /^0$/ }).waitFor();
    const totalAvant = await total.innerText();
    await ouvrirModule(page, module3.nom);
    await page.locator(".veldor-tableau tbody tr").first().waitFor();
    const reelles = await premiereColonne(page);
    const compteurReel = await compteur(page);
    expect(reelles.length).toBeGreaterThan(0);
    const journalAvant = await lireJournal(page);

    await ouvrirFormation(page);
    expect(await page.locator(".veldor-formation-entete-ecran p").innerText()).toBe(
      `Apprenant : ${APPRENANT} · Progression : 0 module(s) réussi(s) sur 5 (seuil de réussite : 14/20).`,
    );
    expect(await page.locator(".veldor-formation-entete-ecran strong").allInnerTexts()).toEqual([APPRENANT, "0 module(s) réussi(s) sur 5"]);
    expect(await page.locator(".veldor-formation-carte-entete strong").allInnerTexts()).toEqual(catalogueModules.map((m) => m.nom));
    expect(await carteFormation(page, module3.nom).innerText()).toContain(
      `Exercice guidé sur « ${module3.objetCentral} » · Fiches d'entraînement créées : 0 · Note : À évaluer`,
    );
    expect(await carteFormation(page, module3.nom).locator(".veldor-badge").innerText()).toBe("À commencer");
    await capturerTroisLargeurs(page, "formation-depart");

    // Practice: training mode on, module 3 open on its (empty) practice list.
    await carteFormation(page, module3.nom).getByRole("button", { name: "S'entraîner en mode formation" }).click();
    await page.getByRole("heading", { level: 1, name: module3.nom }).waitFor();
    const banniere = page.getByRole("status").filter({ hasText: "Mode formation — Données fictives isolées" });
    await banniere.waitFor();
    await page.getByText(`Aucun élément enregistré dans ${module3.nom}.`).waitFor();
    await nouvelleFicheEntrainement(page, "Centre d'essai A");
    await nouvelleFicheEntrainement(page, "Centre d'essai B");
    expect(await compteur(page)).toBe("2 éléments");

    // Leaving training mode shows the real list as it was; nothing was journalled.
    await banniere.getByRole("button", { name: "Revenir au mode opérationnel" }).click();
    await banniere.waitFor({ state: "detached" });
    await page.locator(".veldor-tableau tbody tr").first().waitFor();
    expect(await premiereColonne(page)).toEqual(reelles);
    expect(await compteur(page)).toBe(compteurReel);
    expect(await page.locator(".veldor-tableau tbody").innerText()).not.toContain("Centre d'essai");
    expect(await lireJournal(page)).toEqual(journalAvant);
    await barreLaterale(page).getByText("Accueil", { exact: true }).click();
    await page.getByRole("heading", { name: /^Tableau de bord/ }).waitFor();
    expect(await total.innerText()).toBe(totalAvant);

    // The evaluation: four answers are refused, then four right out of five pass.
    await ouvrirFormation(page);
    const attendu = "Fiches d'entraînement créées : 2 · Note : À évaluer";
    expect(await texteCarteFormation(page, module3.nom, attendu)).toContain(attendu);
    await carteFormation(page, module3.nom).getByRole("button", { name: "Passer l'évaluation (/20)" }).click();
    await page.getByRole("heading", { name: `Évaluation vérifiée — ${module3.nom} (notée sur 20)` }).waitFor();
    await repondreEvaluation(page, module3, 4, 4);
    await page.getByRole("button", { name: "Corriger et noter (/20)" }).click();
    expect(await message(page)).toBe("Répondez à l'ensemble des 5 questions avant de valider votre évaluation.");
    await repondreEvaluation(page, module3, 4);
    await capturerTroisLargeurs(page, "formation-evaluation");
    await page.getByRole("button", { name: "Corriger et noter (/20)" }).click();
    await page.getByRole("heading", { name: /^Évaluation vérifiée/ }).waitFor({ state: "detached" });
    expect(await message(page)).toBe(
      `Évaluation réussie pour « ${module3.nom} » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !`,
    );
    expect(await carteFormation(page, module3.nom).innerText()).toContain("Fiches d'entraînement créées : 2 · Note : 16/20");
    expect(await carteFormation(page, module3.nom).locator(".veldor-badge").innerText()).toBe("Réussi");
    expect(await page.locator(".veldor-formation-entete-ecran strong").nth(1).innerText()).toBe("1 module(s) réussi(s) sur 5");
    expect(await page.getByText("Diplôme officiel VELDOR de fin de formation acquis").count()).toBe(0);

    // The certificate: its preview, then its PDF.
    await carteFormation(page, module3.nom).getByRole("button", { name: "Certificat officiel" }).click();
    const titre = page.getByRole("dialog", { name: "Titre officiel VELDOR" });
    await titre.getByRole("heading", { name: "Certificat de réussite VELDOR" }).waitFor();
    const apercu = await titre.innerText();
    const reference = /Réf\. : (CERT-ORV-MODULE3-\d{4})/.exec(apercu)?.[1] ?? "";
    expect(reference).not.toBe("");
    const aujourdhui = dateDuJourFr();
    for (const attendu of [
      "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE",
      `Réussite : ${aujourdhui}`,
      `Délivré le : ${aujourdhui}`,
      `VELDOR certifie que ${APPRENANT} a réussi le module « ${module3.nom} » de VELDOR Orvanel Pro avec la note vérifiée de 16/20.`,
      `Fait à Brazzaville, le ${aujourdhui}`,
      "POUR VELDOR",
      "Le Manager",
    ]) {
      expect(apercu).toContain(attendu);
    }
    await capturerTroisLargeurs(page, "formation-certificat");
    const { fichier, texte } = await telechargerTitre(page, "formation-certificat");
    expect(fichier).toBe(`Certificat-VELDOR-${reference}.pdf`);
    expect(await message(page)).toBe(`Fichier « ${fichier} » téléchargé.`);
    for (const attendu of [
      APPRENANT,
      `le module « ${module3.nom} »`,
      "avec la note vérifiée de 16/20 (seuil requis : 14/20).",
      `${module3.nom} — Note 16/20`,
      `Réf. : ${reference}`,
      `Réussite : ${aujourdhui}`,
      `Délivré le : ${aujourdhui}`,
      `${aujourdhui} / ${aujourdhui}`,
    ]) {
      expect(texte).toContain(attendu);
    }
    await titre.getByRole("button", { name: "Fermer", exact: true }).click();
    await titre.waitFor({ state: "detached" });
    await fermer(session);
  }, 240000);

  it("« S'entraîner sur ce formulaire » passe en mode formation sur le même module, qui le reste d'un écran à l'autre", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    const voeux = catalogueModules[0]!;
    await ouvrirModule(page, voeux.nom);
    await page.getByRole("button", { name: `Ajouter ${voeux.objetCentral}` }).click();
    await page.getByRole("heading", { name: `Enregistrer — ${voeux.objetCentral}` }).waitFor();
    await page.getByRole("button", { name: "S'entraîner sur ce formulaire" }).click();
    const banniere = page.getByRole("status").filter({ hasText: "Mode formation — Données fictives isolées" });
    await banniere.waitFor();
    await page.getByText(`Aucun élément enregistré dans ${voeux.nom}.`).waitFor();
    expect(await page.getByRole("heading", { level: 1 }).innerText()).toBe(voeux.nom);
    // The practice form offers no way into training: it is there already.
    await page.getByRole("button", { name: `Ajouter ${voeux.objetCentral}` }).click();
    await page.getByRole("heading", { name: `Enregistrer — ${voeux.objetCentral}` }).waitFor();
    expect(await page.getByRole("button", { name: "S'entraîner sur ce formulaire" }).count()).toBe(0);
    await page.getByRole("button", { name: "Annuler", exact: true }).click();

    await barreLaterale(page).getByText("Accueil", { exact: true }).click();
    await page.getByRole("heading", { name: /^Tableau de bord/ }).waitFor();
    expect(await banniere.isVisible()).toBe(true);
    await banniere.getByRole("button", { name: "Revenir au mode opérationnel" }).click();
    await banniere.waitFor({ state: "detached" });
    await fermer(session);
  }, 240000);

  it("un 8/20 ensuite garde 16/20 et la référence ; le diplôme après cinq réussites, daté du jour, nouvelle référence à chaque ouverture", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await page.getByLabel("Identifiant du Propriétaire *").fill(APPRENANT);
    await page.getByLabel("Code PIN personnel (6 chiffres) *").fill("246810");
    await page.getByRole("button", { name: "Créer le compte et démarrer" }).click();
    await page.getByRole("heading", { name: /^Tableau de bord/ }).waitFor();
    // Four modules passed earlier, as the store keeps them; module 3 still to pass.
    await stockerProgressions(
      page,
      catalogueModules
        .filter((module) => module.id !== "module3")
        .map((module) => ({
          id: `${APPRENANT}::${module.id}`,
          apprenant_id: APPRENANT,
          module_id: module.id,
          etat: "reussi",
          note: 20,
          date_reussite: "02/03/2026",
          date_delivrance: "02/03/2026",
          reference: `CERT-ORV-${module.id.toUpperCase()}-0001`,
        })),
    );
    await ouvrirFormation(page);
    expect(await page.locator(".veldor-formation-entete-ecran strong").nth(1).innerText()).toBe("4 module(s) réussi(s) sur 5");
    expect(await page.getByText("Diplôme officiel VELDOR de fin de formation acquis").count()).toBe(0);

    await carteFormation(page, module3.nom).getByRole("button", { name: "Passer l'évaluation (/20)" }).click();
    await repondreEvaluation(page, module3, 4);
    await page.getByRole("button", { name: "Corriger et noter (/20)" }).click();
    await page.getByText("Diplôme officiel VELDOR de fin de formation acquis").waitFor();
    expect(await page.getByText("Tous les 5 modules ont atteint le seuil de 14/20.").count()).toBe(1);
    const progressionModule3 = async () => (await lireMagasin(page, "formation")).find((e) => e.id === `${APPRENANT}::module3`);
    const certificat = await progressionModule3();
    expect(certificat).toMatchObject({ note: 16, etat: "reussi" });

    await carteFormation(page, module3.nom).getByRole("button", { name: "Passer l'évaluation (/20)" }).click();
    await repondreEvaluation(page, module3, 2);
    await page.getByRole("button", { name: "Corriger et noter (/20)" }).click();
    await page.getByRole("heading", { name: /^Évaluation vérifiée/ }).waitFor({ state: "detached" });
    expect(await message(page)).toBe("Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.");
    expect(await carteFormation(page, module3.nom).innerText()).toContain("Note : 16/20");
    expect(await progressionModule3()).toEqual(certificat);

    // Each opening of the diploma: today's date and a new reference.
    const titre = page.getByRole("dialog", { name: "Titre officiel VELDOR" });
    const ouvrirDiplome = async (instant: string) => {
      await page.clock.setFixedTime(new Date(instant));
      await page.getByRole("button", { name: "Ouvrir le diplôme officiel VELDOR" }).click();
      await titre.getByRole("heading", { name: "Diplôme officiel VELDOR", exact: true }).waitFor();
      return titre.innerText();
    };
    const premier = await ouvrirDiplome("2026-03-05T12:00:01.234Z");
    expect(premier).toContain("Réf. : DIPL-ORV-1234");
    expect(premier).toContain("Réussite : 05/03/2026");
    expect(premier).toContain("DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION");
    expect(premier).toContain(
      `VELDOR certifie que ${APPRENANT} a réussi l'intégralité des 5 modules de formation à l'utilisation de VELDOR Orvanel Pro.`,
    );
    await page.keyboard.press("Escape");
    await titre.waitFor({ state: "detached" });
    const second = await ouvrirDiplome("2026-03-06T12:00:05.678Z");
    expect(second).toContain("Réf. : DIPL-ORV-5678");
    expect(second).toContain("Délivré le : 06/03/2026");
    await capturerTroisLargeurs(page, "formation-diplome");
    const { fichier, texte } = await telechargerTitre(page, "formation-diplome");
    expect(fichier).toBe("Diplome-VELDOR-DIPL-ORV-5678.pdf");
    for (const attendu of [
      "DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION",
      APPRENANT,
      "Intégralité des 5 modules métier",
      "Réf. : DIPL-ORV-5678",
      "Réussite : 06/03/2026",
      "Délivré le : 06/03/2026",
      "Fait à Brazzaville, le 06/03/2026",
    ]) {
      expect(texte).toContain(attendu);
    }
    // The back action closes the preview first and stays on the screen.
    await retourShell(page);
    await titre.waitFor({ state: "detached" });
    expect(await page.getByRole("heading", { level: 1 }).innerText()).toBe("Formation officielle — VELDOR Orvanel Pro");
    await fermer(session);
  }, 240000);
});

async function stockerProgressions(page: Page, enregistrements: object[]): Promise<void> {
  await page.evaluate(
    ({ nomBase, enregistrements }) =>
      new Promise<void>((resoudre, rejeter) => {
        const ouverture = indexedDB.open(nomBase);
        ouverture.onerror = () => rejeter(ouverture.error);
        ouverture.onsuccess = () => {
          const transaction = ouverture.result.transaction("formation", "readwrite");
          for (const enregistrement of enregistrements) transaction.objectStore("formation").put(enregistrement);
          transaction.oncomplete = () => {
            ouverture.result.close();
            resoudre();
          };
          transaction.onerror = () => rejeter(transaction.error);
        };
      }),
    { nomBase: NOM_BASE, enregistrements },
  );
}
