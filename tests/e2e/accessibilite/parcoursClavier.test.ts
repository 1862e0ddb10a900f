// Keyboard-only walks: after each key, where the focus is.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer, installerProprietaire, LARGE, PIN_PROPRIETAIRE, verrouillerSession } from "../coquille/banc";
import { chargerExemples, compteur, messageModule, ouvrirModuleTelephone } from "../ecranModuleOutils";
import { focusActif, placeSousEnTete, tabulerJusqua } from "./focusActif";

const banc = bancCoquille();
const TELEPHONE = { width: 390, height: 844 };
const VOEUX = "Vœux d'universités et admissions";
const FEUILLE = "VOEU-ORV-002";
const ACTIONS = `Actions pour ${FEUILLE}`;

/** The names met by pressing this key `fois` times, each one with the dialog it is in. */
async function parcourir(page: Page, touche: string, fois: number): Promise<string[]> {
  const vus: string[] = [];
  for (let pas = 0; pas < fois; pas += 1) {
    await page.keyboard.press(touche);
    const { nom, dialogue } = await focusActif(page);
    vus.push(`${dialogue} › ${nom}`);
  }
  return vus;
}

describe("parcours au clavier seul", () => {
  it("assistant d'installation : étape 2 annoncée, un second Entrée ne revient pas en arrière, le tableau de bord prend le focus", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await tabulerJusqua(page, "Identifiant du Propriétaire *");
    await page.keyboard.press("Control+A");
    await page.keyboard.type("directrice");
    await page.keyboard.press("Tab");
    expect(await focusActif(page)).toMatchObject({ nom: "Code PIN personnel (6 chiffres) *" });
    await page.keyboard.type(PIN_PROPRIETAIRE);
    await tabulerJusqua(page, "Configurer ma structure", 3);

    await page.keyboard.press("Enter");
    expect(await focusActif(page)).toEqual({ balise: "p", nom: "Étape 2 sur 2", dialogue: "" });
    // A second Enter on the step's line presses nothing.
    await page.keyboard.press("Enter");
    expect(await focusActif(page)).toMatchObject({ nom: "Étape 2 sur 2" });
    await page.getByLabel("Nom de votre structure").waitFor();

    await page.keyboard.press("Tab");
    expect(await focusActif(page)).toMatchObject({ balise: "input", nom: "Nom de votre structure" });
    await page.keyboard.type("Lycée Savorgnan");
    await tabulerJusqua(page, "Nom complet du signataire", 3);
    await page.keyboard.type("Awa Mbemba");
    await tabulerJusqua(page, "Créer le compte et démarrer", 4);
    await page.keyboard.press("Enter");

    await page.getByRole("heading", { name: "Tableau de bord — Lycée Savorgnan" }).waitFor();
    await expect.poll(() => focusActif(page)).toEqual({ balise: "h1", nom: "Tableau de bord — Lycée Savorgnan", dialogue: "" });
    await fermer(session);
  });

  it("déverrouillage : un PIN faux garde le curseur dans le champ, le bon mène au titre du tableau de bord", async () => {
    const session = await banc.ouvrir({ taille: LARGE });
    const { page } = session;
    await installerProprietaire(page);
    await verrouillerSession(page);
    expect(await focusActif(page)).toMatchObject({ nom: "Code PIN (6 chiffres) *" });
    await page.keyboard.type("111111");
    await page.keyboard.press("Enter");
    await page.getByText("Code PIN incorrect. Veuillez réessayer.").waitFor();
    expect(await focusActif(page)).toMatchObject({ nom: "Code PIN (6 chiffres) *" });
    await page.keyboard.type(PIN_PROPRIETAIRE);
    await page.keyboard.press("Enter");
    await page.getByRole("heading", { name: /^Tableau de bord — / }).waitFor();
    await expect.poll(async () => (await focusActif(page)).balise).toBe("h1");
    expect((await focusActif(page)).nom).toMatch(/^Tableau de bord — /);
    await fermer(session);
  });

  it("suppression par la feuille d'actions du téléphone : le focus reste dedans, Échap rend la main à « ⋮ », puis au titre après suppression", async () => {
    const session = await banc.ouvrir({ taille: TELEPHONE });
    const { page } = session;
    await installerProprietaire(page);
    await chargerExemples(page);
    await ouvrirModuleTelephone(page, "Vœux", VOEUX);
    await expect.poll(() => focusActif(page)).toEqual({ balise: "h1", nom: VOEUX, dialogue: "" });
    await tabulerJusqua(page, ACTIONS);

    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: FEUILLE }).waitFor();
    expect((await focusActif(page)).dialogue).toBe(FEUILLE);
    // Every Tab stays in the sheet and comes round again; Shift+Tab goes the other way.
    const ordre = ["Retour", "Fermer", "Ouvrir la fiche détaillée", "Modifier l'enregistrement", "Consulter / PDF A4 interne", "Imprimer A4", "Supprimer"];
    expect(await parcourir(page, "Tab", 8)).toEqual([...ordre, "Retour"].map((nom) => `${FEUILLE} › ${nom}`));
    expect(await parcourir(page, "Shift+Tab", 2)).toEqual([`${FEUILLE} › Supprimer`, `${FEUILLE} › Imprimer A4`]);

    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: FEUILLE }).waitFor({ state: "detached" });
    expect(await focusActif(page)).toEqual({ balise: "button", nom: ACTIONS, dialogue: "" });
    // "Fermer" gives it back the same way.
    await page.keyboard.press("Enter");
    await tabulerJusqua(page, "Fermer", 3);
    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: FEUILLE }).waitFor({ state: "detached" });
    expect(await focusActif(page)).toEqual({ balise: "button", nom: ACTIONS, dialogue: "" });

    // Again, to "Supprimer": the confirmation holds the focus, and Escape comes back to "⋮".
    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: FEUILLE }).waitFor();
    await page.keyboard.press("Shift+Tab");
    expect(await focusActif(page)).toMatchObject({ nom: "Supprimer", dialogue: FEUILLE });
    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: "Confirmer la suppression" }).waitFor();
    expect((await focusActif(page)).dialogue).toBe("Confirmer la suppression");
    expect(await parcourir(page, "Tab", 3)).toEqual(
      ["Annuler", "Confirmer la suppression", "Annuler"].map((nom) => `Confirmer la suppression › ${nom}`),
    );
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Confirmer la suppression" }).waitFor({ state: "detached" });
    expect(await focusActif(page)).toEqual({ balise: "button", nom: ACTIONS, dialogue: "" });
    expect(await compteur(page)).toBe("3 éléments (exemples)");

    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: FEUILLE }).waitFor();
    await page.keyboard.press("Shift+Tab");
    await page.keyboard.press("Enter");
    await page.getByRole("dialog", { name: "Confirmer la suppression" }).waitFor();
    await tabulerJusqua(page, "Confirmer la suppression", 3);
    await page.keyboard.press("Enter");
    await expect.poll(() => messageModule(page)).toBe("1 élément(s) supprimé(s) définitivement.");
    await expect.poll(() => compteur(page)).toBe("2 éléments (exemples)");
    // The row and its "⋮" are gone: the focus lands on the module's heading, not on the page's body.
    expect(await focusActif(page)).toEqual({ balise: "h1", nom: VOEUX, dialogue: "" });
    expect(await page.getByRole("button", { name: ACTIONS }).count()).toBe(0);
    await fermer(session);
  });

  it.each([
    ["en grand écran", LARGE],
    ["au téléphone", TELEPHONE],
  ])("paramètres parcourus au clavier dans les deux sens : aucun contrôle atteint ne reste sous l'en-tête, %s", async (_cas, taille) => {
    const session = await banc.ouvrir({ taille });
    const { page } = session;
    await installerProprietaire(page);
    if (taille === LARGE) {
      await page.getByRole("banner").getByRole("button", { name: "Paramètres", exact: true }).click();
      await page.getByRole("heading", { level: 1, name: "Paramètres" }).waitFor();
    } else {
      await page.getByRole("navigation", { name: "Navigation mobile" }).getByRole("button", { name: "Plus" }).click();
      await page.getByRole("navigation", { name: "Menu Plus" }).getByRole("button", { name: "Paramètres" }).click();
      await page.getByRole("navigation", { name: "Rubriques des paramètres" }).waitFor();
    }
    let verifies = 0;
    for (const touche of ["Tab", "Shift+Tab"]) {
      for (let pas = 0; pas < 45; pas += 1) {
        await page.keyboard.press(touche);
        const place = await placeSousEnTete(page);
        if (!place) continue;
        verifies += 1;
        expect(place.haut, `${touche} › ${place.nom}`).toBeGreaterThanOrEqual(place.basEnTete);
      }
    }
    expect(verifies).toBeGreaterThan(30);
    await fermer(session);
  });
});
