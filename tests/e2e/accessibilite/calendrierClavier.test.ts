// The date field's calendar with the keyboard only: the day grid's keys, Tab
// kept inside, Escape and Enter giving the focus back; then a whole record
// created with its date picked that way. Today is fixed at Monday 14/12/2026.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer, installerProprietaire, LARGE } from "../coquille/banc";
import { messageModule } from "../ecranModuleOutils";
import { focusActif, tabulerJusqua } from "./focusActif";

const banc = bancCoquille();
const AUJOURDHUI = new Date(2026, 11, 14, 10, 0, 0);
const VOEUX = "Vœux d'universités et admissions";
const BOUTON = "Ouvrir le calendrier pour Date limite dépôt";
const CALENDRIER = "Calendrier Date limite dépôt";

async function formulaireVoeu(page: Page): Promise<void> {
  await installerProprietaire(page);
  await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: VOEUX }).click();
  await page.getByRole("heading", { level: 1, name: VOEUX }).waitFor();
  await page.getByRole("button", { name: "Ajouter Vœu universitaire" }).click();
  await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).waitFor();
}

const date = (page: Page) => page.getByLabel("Date limite dépôt *", { exact: true });
const dialogue = (page: Page) => page.getByRole("dialog", { name: CALENDRIER });

/** The focused day's name, after checking it is the grid's only Tab stop. */
async function jourFocalise(page: Page): Promise<string> {
  const arrets = await dialogue(page).locator(".veldor-cal-jour[tabindex='0']").count();
  expect(arrets).toBe(1);
  const { nom, dialogue: dans } = await focusActif(page);
  expect(dans).toBe(CALENDRIER);
  return nom;
}

async function ouvrirAuClavier(page: Page): Promise<void> {
  await page.getByRole("button", { name: BOUTON }).focus();
  await page.keyboard.press("Enter");
  await dialogue(page).waitFor();
}

describe("calendrier d'un champ date au clavier", () => {
  it("flèches, pages, début et fin de semaine ; Tab reste dedans ; Échap rend le focus au bouton sans rien changer", async () => {
    const session = await banc.ouvrir({ taille: LARGE, maintenant: AUJOURDHUI });
    const { page } = session;
    await formulaireVoeu(page);
    await date(page).fill("");
    await ouvrirAuClavier(page);
    expect(await dialogue(page).getAttribute("aria-modal")).toBe("true");
    // An empty field opens on today, not on the 1st.
    expect(await jourFocalise(page)).toBe("lundi 14 décembre 2026");

    const etapes: [string, string][] = [
      ["ArrowRight", "mardi 15 décembre 2026"],
      ["ArrowDown", "mardi 22 décembre 2026"],
      ["ArrowLeft", "lundi 21 décembre 2026"],
      ["ArrowUp", "lundi 14 décembre 2026"],
      ["End", "dimanche 20 décembre 2026"],
      ["Home", "lundi 14 décembre 2026"],
      ["ArrowLeft", "dimanche 13 décembre 2026"],
      ["PageDown", "mercredi 13 janvier 2027"],
      ["PageUp", "dimanche 13 décembre 2026"],
      ["Shift+PageDown", "lundi 13 décembre 2027"],
      ["Shift+PageUp", "dimanche 13 décembre 2026"],
      ["ArrowUp", "dimanche 6 décembre 2026"],
      ["ArrowUp", "dimanche 29 novembre 2026"],
    ];
    const vus: string[] = [];
    for (const [touche] of etapes) {
      await page.keyboard.press(touche);
      vus.push(await jourFocalise(page));
    }
    expect(vus).toEqual(etapes.map(([, jour]) => jour));
    // The lists follow the day the keys reached.
    expect(await dialogue(page).getByRole("combobox", { name: "Mois" }).locator("option:checked").innerText()).toBe("Novembre");
    expect(await dialogue(page).getByRole("grid").getAttribute("aria-label")).toBe("Novembre 2026");

    // Tab goes round the dialog's controls, the grid being one stop, and never leaves it.
    const tours: string[] = [];
    for (let pas = 0; pas < 9; pas += 1) {
      await page.keyboard.press("Tab");
      const { nom, dialogue: dans } = await focusActif(page);
      tours.push(`${dans} › ${nom}`);
    }
    expect(tours).toEqual(
      [
        "Aujourd'hui",
        "Système",
        "Fermer",
        "-10a : 10 ans plus tôt",
        "Mois",
        "Année",
        "+10a : 10 ans plus tard",
        "dimanche 29 novembre 2026",
        "Aujourd'hui",
      ].map((nom) => `${CALENDRIER} › ${nom}`),
    );
    await page.keyboard.press("Shift+Tab");
    expect(await jourFocalise(page)).toBe("dimanche 29 novembre 2026");

    await page.keyboard.press("Escape");
    expect(await dialogue(page).count()).toBe(0);
    expect(await focusActif(page)).toEqual({ balise: "button", nom: BOUTON, dialogue: "" });
    expect(await date(page).inputValue()).toBe("");
    // Escape went no further: the form is still open.
    expect(await page.getByRole("heading", { name: "Enregistrer — Vœu universitaire" }).isVisible()).toBe(true);
    await fermer(session);
  });

  it("s'ouvre sur la date du champ ; Entrée ou Espace la choisit, referme et rend le focus au bouton", async () => {
    const session = await banc.ouvrir({ taille: LARGE, maintenant: AUJOURDHUI });
    const { page } = session;
    await formulaireVoeu(page);
    await date(page).fill("05/03/2027");
    await ouvrirAuClavier(page);
    expect(await jourFocalise(page)).toBe("vendredi 5 mars 2027");
    expect(await dialogue(page).locator("[role=gridcell][aria-selected=true]").innerText()).toBe("5");

    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("Enter");
    expect(await dialogue(page).count()).toBe(0);
    expect(await date(page).inputValue()).toBe("06/03/2027");
    expect(await focusActif(page)).toMatchObject({ nom: BOUTON, dialogue: "" });

    await page.keyboard.press("Enter");
    expect(await jourFocalise(page)).toBe("samedi 6 mars 2027");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Space");
    expect(await date(page).inputValue()).toBe("13/03/2027");
    expect(await focusActif(page)).toMatchObject({ nom: BOUTON, dialogue: "" });

    // A year outside the calendar's opens on its nearest year, same day and month.
    await date(page).fill("29/02/2096");
    await ouvrirAuClavier(page);
    expect(await jourFocalise(page)).toBe("lundi 28 février 2050");
    await page.keyboard.press("Escape");
    expect(await date(page).inputValue()).toBe("29/02/2096");
    await fermer(session);
  });

  it("crée une fiche au clavier seul, la date choisie dans le calendrier", async () => {
    const session = await banc.ouvrir({ taille: LARGE, maintenant: AUJOURDHUI });
    const { page } = session;
    await installerProprietaire(page);
    await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: VOEUX }).focus();
    await page.keyboard.press("Enter");
    await expect.poll(() => focusActif(page)).toEqual({ balise: "h1", nom: VOEUX, dialogue: "" });

    await tabulerJusqua(page, "Ajouter Vœu universitaire");
    await page.keyboard.press("Enter");
    await expect.poll(async () => (await focusActif(page)).nom).toBe("Enregistrer — Vœu universitaire");

    for (const [champ, valeur] of [
      ["Université & Ville *", "Université de Rennes"],
      ["Formation visée *", "Master 1 Chimie"],
    ] as const) {
      await tabulerJusqua(page, champ, 8);
      await page.keyboard.type(valeur);
    }

    // The date field holds today; the calendar opens on it.
    await tabulerJusqua(page, BOUTON, 8);
    expect(await date(page).inputValue()).toBe("14/12/2026");
    await page.keyboard.press("Enter");
    expect(await jourFocalise(page)).toBe("lundi 14 décembre 2026");
    await page.keyboard.press("PageDown");
    expect(await jourFocalise(page)).toBe("jeudi 14 janvier 2027");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowDown");
    expect(await jourFocalise(page)).toBe("samedi 23 janvier 2027");
    await page.keyboard.press("Enter");
    expect(await date(page).inputValue()).toBe("23/01/2027");
    expect(await focusActif(page)).toMatchObject({ nom: BOUTON, dialogue: "" });

    for (const [champ, valeur] of [
      ["Frais scolarité / CVEC (FCFA) *", "90000"],
      ["Acompte versé (FCFA) *", "10000"],
    ] as const) {
      await tabulerJusqua(page, champ, 8);
      await page.keyboard.type(valeur);
    }
    await tabulerJusqua(page, "Enregistrer");
    await page.keyboard.press("Enter");

    await page.locator(".veldor-mod-message").getByText("Enregistrement créé avec succès.").waitFor();
    expect(await messageModule(page)).toBe("Enregistrement créé avec succès.");
    const ligne = page.locator(".veldor-tableau tbody tr", { hasText: "Université de Rennes" });
    expect(await ligne.innerText()).toContain("23/01/2027");
    // Back on the list, the focus is on its heading, not lost on the page.
    await expect.poll(() => focusActif(page)).toEqual({ balise: "h1", nom: VOEUX, dialogue: "" });
    await fermer(session);
  });
});
