import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { dateDuJourFr } from "../../ui/catalogue";
import { ajouterComptes, bancCoquille, deverrouiller, fermer, verrouillerSession } from "./coquille/banc";
import {
  ajouterFiches,
  capturerTroisLargeurs,
  chargerExemples,
  compteur,
  LARGE,
  lireJournal,
  messageModule,
  ouvrirModule,
  ouvrirModuleTelephone,
  premiereColonne,
  retourShell,
  sessionProprietaire,
  TELEPHONE,
} from "./ecranModuleOutils";

const banc = bancCoquille();

const VOEUX = "Vœux d'universités et admissions";
const tableau = (page: Page) => page.locator(".veldor-tableau");
const dialogue = (page: Page) => page.getByRole("dialog");

/** How Chromium's accessibility tree exposes the element `selecteur` names. */
async function noeudAccessible(page: Page, selecteur: string): Promise<{ role: unknown; ignore: boolean }> {
  const cdp = await page.context().newCDPSession(page);
  const { root } = await cdp.send("DOM.getDocument");
  const { nodeId } = await cdp.send("DOM.querySelector", { nodeId: root.nodeId, selector: selecteur });
  const { nodes } = await cdp.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
  await cdp.detach();
  return { role: nodes[0]?.role?.value, ignore: nodes[0]?.ignored ?? true };
}

/** Owner's installation with a few vœux of different years, amounts and statuses. */
async function installerAvecVoeux(page: Page): Promise<void> {
  await ajouterFiches(page, "voeux_universites", [
    { code_voeu: "V-A", etablissement_ville: "Université Étudiante de Lyon", date_limite: "15/12/2026", montant_attendu: 9000, montant_verse: 0, reste_a_payer: 9000, statut: "Accepté" },
    { code_voeu: "V-B", etablissement_ville: "Université de Bordeaux", date_limite: "01/01/2027", montant_attendu: 185000, montant_verse: 5000, reste_a_payer: 180000, statut: "Refusé" },
    { code_voeu: "V-C", etablissement_ville: "Université de Lille", date_limite: "20/11/2025", montant_attendu: 25000, montant_verse: 25000, reste_a_payer: 0, statut: "Accepté" },
  ]);
  await ouvrirModule(page, VOEUX);
}

describe("liste d'un module", () => {
  it("cherche sans tenir compte des accents, filtre, trie dates et montants, et supprime plusieurs fiches", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await installerAvecVoeux(page);

    await expect.poll(() => compteur(page)).toBe("3 éléments");
    // The module's default sort: deadline, oldest first, across years.
    expect(await tableau(page).locator("th").nth(5).innerText()).toBe("Date limite dépôt [A-Z]");
    await expect.poll(() => premiereColonne(page)).toEqual(["V-C", "V-A", "V-B"]);
    await tableau(page).getByRole("columnheader", { name: /^Date limite dépôt/ }).click();
    await expect.poll(() => premiereColonne(page)).toEqual(["V-B", "V-A", "V-C"]);
    await tableau(page).getByRole("columnheader", { name: /^Frais scolarité/ }).click();
    expect(await tableau(page).locator("th").nth(6).innerText()).toBe("Frais scolarité / CVEC [A-Z]");
    await expect.poll(() => premiereColonne(page)).toEqual(["V-A", "V-C", "V-B"]);

    const recherche = page.getByRole("searchbox", { name: `Rechercher dans ${VOEUX}` });
    await recherche.fill("etudiante");
    await expect.poll(() => premiereColonne(page)).toEqual(["V-A"]);
    await expect.poll(() => compteur(page)).toBe("1 élément");
    expect(await page.locator(".veldor-mod-indicateur").allInnerTexts()).toEqual([
      "Total encaissé\n0 FCFA",
      "Reste à recouvrer\n9 000 FCFA",
      "Vœux (Soumis EEF)\n0",
      "Total vœux\n1",
    ]);
    await recherche.fill("introuvable");
    await page.getByText("Aucun résultat ne correspond à votre recherche ou à vos filtres.").waitFor();
    await page.getByRole("button", { name: "Effacer les filtres" }).click();
    await expect.poll(() => premiereColonne(page)).toEqual(["V-A", "V-C", "V-B"]);
    expect(await tableau(page).locator("th").nth(6).innerText()).toBe("Frais scolarité / CVEC [A-Z]");

    await page.getByRole("combobox", { name: "Filtrer par statut" }).selectOption("Accepté");
    await expect.poll(() => premiereColonne(page)).toEqual(["V-A", "V-C"]);
    await page.getByRole("combobox", { name: "Filtrer par statut" }).selectOption("TOUS");

    // The view survives a trip through another module for the rest of the session.
    await recherche.fill("BORDEAUX");
    await ouvrirModule(page, "Pièces justificatives et diplômes");
    await ouvrirModule(page, VOEUX);
    expect(await page.getByRole("searchbox", { name: `Rechercher dans ${VOEUX}` }).inputValue()).toBe("BORDEAUX");
    await expect.poll(() => premiereColonne(page)).toEqual(["V-B"]);
    await page.getByRole("searchbox", { name: `Rechercher dans ${VOEUX}` }).fill("");

    // A double click on a header opens alignment mode on that column and leaves the sort as it was.
    await tableau(page).getByRole("columnheader", { name: "Code vœu" }).dblclick();
    const barre = page.getByRole("toolbar", { name: "Alignement et espacement des cellules du tableau" });
    expect(await barre.locator(".veldor-alignement-cible").innerText()).toBe("En-tête · Code vœu");
    expect(await tableau(page).locator("th").nth(6).innerText()).toBe("Frais scolarité / CVEC [A-Z]");
    await barre.getByRole("button", { name: "Droite" }).click();
    expect(await tableau(page).locator("td:nth-child(2)").evaluateAll((cellules) => cellules.map((c) => getComputedStyle(c).textAlign))).toEqual(
      ["right", "right", "right"],
    );
    await page.getByRole("button", { name: "Alignement (1)" }).click();
    expect(await barre.count()).toBe(0);

    // The status line's live region is in the page, empty and seen as such by Chromium, before the first message.
    const region = page.locator(".veldor-mod-annonce");
    expect(await region.evaluate((noeud) => [noeud.getAttribute("role"), noeud.textContent])).toEqual(["status", ""]);
    expect(await noeudAccessible(page, ".veldor-mod-annonce")).toEqual({ role: "status", ignore: false });
    await region.evaluate((noeud) => noeud.setAttribute("data-temoin", ""));

    await page.getByRole("checkbox", { name: "Sélectionner V-A" }).check();
    await page.getByRole("checkbox", { name: "Sélectionner V-B" }).check();
    await page.getByRole("button", { name: "Supprimer (2)" }).click();
    expect(await dialogue(page).innerText()).toContain(
      "Voulez-vous supprimer définitivement 2 élément(s) sélectionné(s) ? Cette opération est enregistrée dans le journal d'audit SHA-256.",
    );
    await dialogue(page).getByRole("button", { name: "Confirmer la suppression" }).click();
    await expect.poll(() => messageModule(page)).toBe("2 élément(s) supprimé(s) définitivement.");
    // The message lands in that same region.
    expect(await page.locator(".veldor-mod-message").evaluate((carte) => carte.closest("[data-temoin]")?.getAttribute("role"))).toBe("status");
    await expect.poll(() => premiereColonne(page)).toEqual(["V-C"]);
    expect(await page.getByRole("button", { name: /^Supprimer \(/ }).count()).toBe(0);
    expect((await lireJournal(page)).at(-1)).toEqual({ action: "SUPPRESSION_GROUPEE", cible: "voeux_universites", details: "nb=2" });
    await fermer(session);
  });

  it("compte les exemples seuls, puis les laisse de côté dès qu'une vraie fiche est affichée", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await ouvrirModule(page, VOEUX);
    await expect.poll(() => compteur(page)).toBe("0 élément");
    await page.getByText(`Aucun élément enregistré dans ${VOEUX}.`).waitFor();
    expect(await page.getByRole("button", { name: "Créer le premier élément" }).isVisible()).toBe(true);

    await page.getByRole("button", { name: "Accueil", exact: true }).click();
    await chargerExemples(page);
    await ouvrirModule(page, VOEUX);
    await expect.poll(() => compteur(page)).toBe("3 éléments (exemples)");
    expect(await tableau(page).locator(".veldor-badge-exemple").allInnerTexts()).toEqual(["EXEMPLE", "EXEMPLE", "EXEMPLE"]);
    expect(await page.locator(".veldor-mod-indicateur-valeur").allInnerTexts()).toEqual(["0 FCFA", "525 000 FCFA", "1", "3"]);
    await capturerTroisLargeurs(page, "module-exemples");

    // Saving a sample turns it into an ordinary record: from then on only it counts.
    await page.getByRole("button", { name: "Modifier", exact: true }).first().click();
    await page.getByRole("button", { name: "Mettre à jour" }).click();
    await expect.poll(() => messageModule(page)).toBe("Modifications enregistrées.");
    await expect.poll(() => compteur(page)).toBe("3 éléments");
    expect(await tableau(page).locator(".veldor-badge-exemple").count()).toBe(2);
    expect(await page.locator(".veldor-mod-indicateur-valeur").allInnerTexts()).toEqual(["0 FCFA", "185 000 FCFA", "1", "1"]);
    await fermer(session);
  });

  it("au téléphone : trois colonnes, ligne de totaux, feuille d'actions, menu Outils et retour arrière", async () => {
    const session = await sessionProprietaire(banc, TELEPHONE, true);
    const { page } = session;
    await ouvrirModuleTelephone(page, "Vœux", VOEUX);

    expect((await tableau(page).locator("thead th").allInnerTexts()).slice(1, 4)).toEqual(["Code vœu", "Université", "Frais"]);
    expect(await tableau(page).locator("tfoot").innerText()).toMatch(/Total \(3\)\s+525 000 FCFA/);

    await page.getByRole("button", { name: "Outils ▾" }).click();
    const outils = page.getByRole("group", { name: "Outils" });
    expect(await outils.getByRole("button").allInnerTexts()).toEqual([
      "Importer CSV",
      "CSV",
      "Alignement",
      "Aperçu",
      "Fiche vierge",
      "Dossier à envoyer",
    ]);
    // Escape closes it and gives focus back to its button.
    await outils.getByRole("button", { name: "CSV", exact: true }).focus();
    await page.keyboard.press("Escape");
    await outils.waitFor({ state: "detached" });
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe("Outils ▾");
    // The shell's back action closes the menu before anything else (once the
    // menu is there, as it is for any hand pressing back).
    await page.getByRole("button", { name: "Outils ▾" }).click();
    await outils.waitFor();
    await retourShell(page);
    await outils.waitFor({ state: "detached" });
    expect(await page.getByRole("button", { name: "Outils ▾" }).isVisible()).toBe(true);

    await page.getByRole("button", { name: "Actions pour VOEU-ORV-002" }).click();
    const feuille = page.getByRole("dialog", { name: "VOEU-ORV-002" });
    expect(await feuille.getByRole("button").allInnerTexts()).toEqual([
      "Retour",
      "Fermer",
      "Ouvrir la fiche détaillée",
      "Modifier l'enregistrement",
      "Consulter / PDF A4 interne",
      "Imprimer A4",
      "Supprimer",
    ]);
    await feuille.getByRole("button", { name: "Ouvrir la fiche détaillée" }).click();
    await page.getByRole("heading", { name: "Fiche Vœu universitaire — VOEU-ORV-002" }).waitFor();
    expect(await page.locator(".veldor-module-contexte").innerText()).toMatch(/Retour\s+Fiche · Vœu universitaire\s+Fermer/);
    await capturerTroisLargeurs(page, "module-fiche");
    await page.setViewportSize(TELEPHONE);
    await page.locator(".veldor-module-contexte").getByRole("button", { name: "Fermer" }).click();
    await page.getByRole("button", { name: "Actions pour VOEU-ORV-003" }).waitFor();

    await page.getByRole("button", { name: "Actions pour VOEU-ORV-003" }).click();
    await page.getByRole("dialog", { name: "VOEU-ORV-003" }).getByRole("button", { name: "Supprimer" }).click();
    expect(await dialogue(page).innerText()).toContain("Voulez-vous supprimer définitivement VOEU-ORV-003 ?");
    await dialogue(page).getByRole("button", { name: "Confirmer la suppression" }).click();
    await expect.poll(() => messageModule(page)).toBe("1 élément(s) supprimé(s) définitivement.");
    await expect.poll(() => tableau(page).locator("tfoot").innerText()).toMatch(/Total \(2\)\s+350 000 FCFA/);

    // A tap on a row opens its record; the back action returns to the list.
    await tableau(page).getByText("VOEU-ORV-001").click();
    await page.getByRole("heading", { name: "Fiche Vœu universitaire — VOEU-ORV-001" }).waitFor();
    await retourShell(page);
    await page.getByRole("button", { name: "Actions pour VOEU-ORV-001" }).waitFor();
    await expect.poll(() => compteur(page)).toBe("2 éléments (exemples)");
    await capturerTroisLargeurs(page, "module-liste");
    await fermer(session);
  });

  it("au téléphone : un texte long passe sur deux lignes puis s'arrête, et la feuille de la ligne le donne en entier", async () => {
    const session = await sessionProprietaire(banc, { width: 390, height: 844 });
    const { page } = session;
    const code = "VOEU-ORV-2027-CAMPUS-FRANCE-BORDEAUX-TALENCE-0042";
    const etablissement = "Université de Bordeaux — Campus de Talence, Faculté d'Économie, de Gestion et d'Administration économique et sociale";
    await ajouterFiches(page, "voeux_universites", [{ code_voeu: code, etablissement_ville: etablissement, montant_attendu: 165000, statut: "Accepté" }]);
    await ouvrirModuleTelephone(page, "Vœux", VOEUX);

    // Both text cells: two lines of text, the rest hidden; the three columns and their short labels stay.
    expect((await tableau(page).locator("thead th").allInnerTexts()).slice(1, 4)).toEqual(["Code vœu", "Université", "Frais"]);
    const cellules = await tableau(page)
      .locator("tbody .veldor-cellule-texte")
      .evaluateAll((textes) =>
        textes.slice(0, 2).map((texte) => ({
          texte: texte.textContent,
          lignes: Math.round(texte.clientHeight / parseFloat(getComputedStyle(texte).lineHeight)),
          coupe: texte.scrollHeight > texte.clientHeight,
        })),
      );
    expect(cellules).toEqual([
      { texte: code, lignes: 2, coupe: true },
      { texte: etablissement, lignes: 2, coupe: true },
    ]);

    // The actions sheet's title shows the whole name, cut nowhere.
    await page.getByRole("button", { name: `Actions pour ${code}` }).click();
    const titre = page.getByRole("dialog", { name: code }).locator(".veldor-feuille-titre");
    expect(await titre.innerText()).toBe(code);
    expect(await titre.evaluate((element) => element.scrollWidth <= element.clientWidth && element.scrollHeight <= element.clientHeight)).toBe(true);
    await page.getByRole("dialog", { name: code }).getByRole("button", { name: "Ouvrir la fiche détaillée" }).click();
    await page.getByRole("heading", { name: `Fiche Vœu universitaire — ${code}` }).waitFor();
    await fermer(session);
  });

  it("exporte la liste affichée en CSV et importe un fichier écrit à la main", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await ajouterFiches(page, "voeux_universites", [
      { code_voeu: "V-1", etablissement_ville: "Lyon; Villeurbanne", formation_visee: 'Master "IA"', montant_attendu: 1200, statut: "Accepté" },
    ]);
    await ouvrirModule(page, VOEUX);

    const [telechargement] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "CSV", exact: true }).click()]);
    expect(telechargement.suggestedFilename()).toBe(`module1-${dateDuJourFr().replaceAll("/", "-")}.csv`);
    const octets = await readFile((await telechargement.path()) ?? "");
    expect([...octets.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const lignes = octets.subarray(3).toString("utf8").split("\r\n");
    expect(lignes[0]).toBe(
      "Code vœu;Université & Ville;Formation visée;Procédure EEF;Date limite dépôt;Frais scolarité / CVEC;Acompte versé;Reste scolarité;Statut vœu;Motivation & prérequis",
    );
    expect(lignes[1]).toBe('V-1;"Lyon; Villeurbanne";"Master ""IA""";;;1200;;;Accepté;');
    await expect.poll(() => messageModule(page)).toMatch(/^1 ligne\(s\) CSV exportée\(s\)\. /);

    const csv = ["code_voeu,etablissement_ville,montant_attendu,inconnue", 'V-2,"Nantes, centre","1 234,5",x', "V-3,Rennes,900,y"].join("\n");
    await page.getByLabel("Fichier CSV à importer").setInputFiles({ name: "voeux.csv", mimeType: "text/csv", buffer: Buffer.from(csv) });
    await expect.poll(() => messageModule(page)).toBe("2 ligne(s) importée(s) depuis le fichier CSV.");
    await page.getByRole("searchbox", { name: `Rechercher dans ${VOEUX}` }).fill("nantes");
    await expect.poll(() => premiereColonne(page)).toEqual(["V-2"]);
    expect(await tableau(page).locator("tbody tr").first().innerText()).toContain("1 235 FCFA");
    await fermer(session);
  });

  it("un lecteur voit la liste sans aucune action d'écriture", async () => {
    const session = await sessionProprietaire(banc, LARGE, true);
    const { page } = session;
    await ajouterComptes(page, [{ identifiant: "lecteur1", pin: "135790", role: "lecteur", nom_complet: "Léa Lecture" }]);
    await page.reload();
    await page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
    await verrouillerSession(page);
    await deverrouiller(page, "lecteur1", "135790");
    await ouvrirModule(page, VOEUX);

    await expect.poll(() => compteur(page)).toBe("3 éléments (exemples) · Lecture seule");
    for (const nom of [`Ajouter Vœu universitaire`, "Importer CSV", "Modifier"]) {
      expect(await page.getByRole("button", { name: nom }).count()).toBe(0);
    }
    await page.getByRole("checkbox", { name: "Sélectionner VOEU-ORV-001" }).check();
    expect(await page.getByRole("button", { name: /^Supprimer/ }).count()).toBe(0);
    await page.getByRole("button", { name: "Ouvrir" }).first().click();
    await page.getByRole("heading", { name: /^Fiche Vœu universitaire — / }).waitFor();
    expect(await page.locator(".veldor-fiche-actions").getByRole("button").allInnerTexts()).toEqual([
      "WhatsApp",
      "Aperçu",
      "Imprimer",
      "Exporter PDF",
    ]);
    await page.getByRole("button", { name: "Retour à la liste" }).click();

    await page.setViewportSize(TELEPHONE);
    await page.getByRole("button", { name: "Actions pour VOEU-ORV-001" }).click();
    expect(await page.getByRole("dialog", { name: "VOEU-ORV-001" }).getByRole("button").allInnerTexts()).toEqual([
      "Retour",
      "Fermer",
      "Ouvrir la fiche détaillée",
      "Consulter / PDF A4 interne",
      "Imprimer A4",
    ]);
    await fermer(session);
  });
});
