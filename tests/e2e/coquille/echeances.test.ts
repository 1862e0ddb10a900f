import { mkdir, readFile } from "node:fs/promises";
import { resolve } from "node:path";
import ICAL from "ical.js";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { catalogueModules, fichesExemples, type TableModule } from "../../../ui/catalogue";
import { NOM_BASE } from "../../../ui/store/base";
import { releverDansLesDeuxThemes } from "../accessibilite/axe";
import { ajouterFiches, liensOuverts, lireJournal, noterLiensOuverts } from "../ecranModuleOutils";
import { bancCoquille, fermer, LARGE } from "./banc";

const banc = bancCoquille();
const dossierCaptures = resolve(import.meta.dirname, "../../../test-artefacts");
const TELEPHONE_390 = { width: 390, height: 844 };

// Monday 14 December 2026, 09:00 local time.
const MAINTENANT = new Date(2026, 11, 14, 9, 0);

/** Sample values of the module's first sample, without the common fields. */
function modele(table: TableModule): Record<string, unknown> {
  const module = catalogueModules.find((m) => m.table === table)!;
  const { id: _id, op_uuid: _op, cree_le: _cree, modifie_le: _modifie, est_exemple: _ex, est_formation: _form, ...valeurs } =
    fichesExemples(module, "")[0]!;
  return valeurs;
}

const jeu: Record<TableModule, Record<string, unknown>[]> = {
  voeux_universites: [
    { code_voeu: "VOE-2026-0001", statut: "En attente", date_limite: "12/12/2026" },
    { code_voeu: "VOE-2026-0002", statut: "Accepté", date_limite: "15/12/2026" },
    // Changed 13 days ago: not yet due for a follow-up.
    { code_voeu: "VOE-2026-0003", statut: "Soumis EEF", date_limite: "14/01/2027", modifie_le: "2026-12-01T10:00:00.000Z" },
  ],
  pieces_dossier: [
    { code_piece: "CAI-2026-0101", statut: "Manquant urgent", date_echeance: "13/12/2026" },
    { code_piece: "CAI-2026-0102", statut: "En cours", date_echeance: "14/12/2026" },
    { code_piece: "CAI-2026-0103", statut: "Numérisé prêt", date_echeance: "21/12/2026" },
    { code_piece: "CAI-2026-0104", statut: "Validé sur EEF", date_echeance: "16/12/2026" },
  ],
  entretiens_tests: [
    { code_jalon: "ENT-2026-0201", statut: "Convoqué", date_rdv: "15/12/2026" },
    { code_jalon: "ENT-2026-0202", statut: "À préparer", date_rdv: "22/12/2026" },
    { code_jalon: "ENT-2026-0203", statut: "Convoqué", date_rdv: "16/12/2026", est_formation: true },
  ],
  visa_logement: [
    { code_demarche: "VIS-2026-0301", statut: "Prioritaire", date_echeance: "13/01/2027" },
    { code_demarche: "VIS-2026-0302", statut: "En traitement", date_echeance: "31/02/2027" },
    { code_demarche: "VIS-2026-0303", statut: "Dossier prêt", date_echeance: "20/05/2027" },
    { code_demarche: "VIS-2026-0304", statut: "En traitement", date_echeance: "17/12/2026" },
  ],
  budget_campus: [{ reference_mvt: "FIN-2026-0401", statut: "Prévu", date_mvt: "15/12/2026" }],
};

async function installer(page: Page): Promise<void> {
  for (const [table, fiches] of Object.entries(jeu) as [TableModule, Record<string, unknown>[]][]) {
    await ajouterFiches(page, table, fiches.map((fiche) => ({ ...modele(table), ...fiche })));
  }
  await page.reload();
  await carte(page).waitFor();
}

/** The card once filled in: it gathers its deadlines just after the dashboard is drawn. */
const carte = (page: Page) => page.locator('[data-testid="carte-echeances"][aria-busy="false"]');
const resume = (page: Page) => carte(page).getByTestId("resume-echeances").innerText();
/** Each row as "delay | name | detail | status". */
async function lignes(page: Page): Promise<string[]> {
  await carte(page).waitFor();
  return carte(page)
    .locator(".veldor-echeance")
    .evaluateAll((boutons) =>
      boutons.map((bouton) =>
        [".veldor-echeance-delai", ".veldor-echeance-libelle", ".veldor-echeance-detail", ".veldor-badge"]
          .map((classe) => bouton.querySelector(classe)?.textContent ?? "")
          .join(" | "),
      ),
    );
}

async function capturer(page: Page, nom: string): Promise<void> {
  await mkdir(dossierCaptures, { recursive: true });
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.evaluate(() => new Promise(requestAnimationFrame));
  await page.screenshot({ path: resolve(dossierCaptures, `${nom}.png`), fullPage: true });
}

const HUIT_PREMIERES = [
  "en retard de 2 jours | VOE-2026-0001 | Vœux · Date limite dépôt 12/12/2026 | En attente",
  "en retard d'un jour | CAI-2026-0101 | Dossier EEF · Date limite scan 13/12/2026 | Manquant urgent",
  "aujourd'hui | CAI-2026-0102 | Dossier EEF · Date limite scan 14/12/2026 | En cours",
  "demain | ENT-2026-0201 | Entretien & TCF · Date rendez-vous 15/12/2026 | Convoqué",
  "dans 3 jours | VIS-2026-0304 | Visa & AVI · Date échéance 17/12/2026 | En traitement",
  "dans 7 jours | CAI-2026-0103 | Dossier EEF · Date limite scan 21/12/2026 | Numérisé prêt",
  "dans 8 jours | ENT-2026-0202 | Entretien & TCF · Date rendez-vous 22/12/2026 | À préparer",
  "dans 30 jours | VIS-2026-0301 | Visa & AVI · Date échéance 13/01/2027 | Prioritaire",
];

describe("échéances du tableau de bord", () => {
  it("regroupe les échéances ouvertes par urgence, montre tout sur demande et ouvre la fiche d'une ligne", async () => {
    const session = await banc.proprietaire({ taille: LARGE, maintenant: MAINTENANT });
    const { page } = session;
    expect(await resume(page)).toBe("Rien à surveiller");
    expect(await carte(page).innerText()).toContain("Aucune échéance ouverte");
    expect(await carte(page).getByRole("button", { name: "Exporter le calendrier (.ics)" }).isDisabled()).toBe(true);

    await installer(page);
    expect(await resume(page)).toBe("10 échéance(s) ouverte(s) · 2 en retard · 3 à relancer");
    expect(await lignes(page)).toEqual(HUIT_PREMIERES);
    expect(await carte(page).locator("h3").allTextContents()).toEqual([
      "À relancer 3",
      "En retard 2",
      "Dans les 7 jours 4",
      "Dans les 30 jours 2",
    ]);
    // Overdue rows carry the red of the statuses, this week's the orange.
    const couleurGroupe = (groupe: string) =>
      carte(page).locator(`[data-groupe=${groupe}] .veldor-echeance-delai`).first().evaluate((e) => getComputedStyle(e).color);
    expect(await couleurGroupe("retard")).toBe("rgb(220, 38, 38)");
    expect(await couleurGroupe("semaine")).toBe("rgb(180, 83, 9)");
    await capturer(page, "echeances-clair-1280");

    await carte(page).getByRole("button", { name: "Tout voir (10)" }).click();
    expect(await lignes(page)).toEqual([
      ...HUIT_PREMIERES,
      "dans 31 jours | VOE-2026-0003 | Vœux · Date limite dépôt 14/01/2027 | Soumis EEF",
      "dans 157 jours | VIS-2026-0303 | Visa & AVI · Date échéance 20/05/2027 | Dossier prêt",
    ]);
    await carte(page).getByRole("button", { name: "Voir moins" }).click();
    expect(await lignes(page)).toHaveLength(8);

    await carte(page).getByRole("button", { name: /CAI-2026-0102/ }).click();
    await page.getByRole("heading", { level: 1, name: "Pièces justificatives et diplômes" }).waitFor();
    await page.getByRole("heading", { name: "Fiche Pièce dossier EEF — CAI-2026-0102" }).waitFor();

    // Validated on the portal: the piece leaves the card.
    await page.locator(".veldor-fiche-actions").getByRole("button", { name: "Modifier" }).click();
    await page.getByLabel("Statut pièce *", { exact: true }).selectOption("Validé sur EEF");
    await page.getByRole("button", { name: "Mettre à jour" }).click();
    await expect.poll(() => page.locator(".veldor-mod-message span").innerText()).toBe("Modifications enregistrées.");
    await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: "Accueil" }).click();
    await expect.poll(() => resume(page)).toBe("9 échéance(s) ouverte(s) · 2 en retard · 3 à relancer");
    expect(await lignes(page)).not.toContain(HUIT_PREMIERES[2]);

    await page.getByRole("banner").getByRole("button", { name: "Changer de thème" }).click();
    await capturer(page, "echeances-sombre-1280");
    await fermer(session);
  });

  it("tient sur un téléphone dans les deux thèmes et télécharge le calendrier", async () => {
    const session = await banc.proprietaire({ taille: TELEPHONE_390, maintenant: MAINTENANT });
    const { page } = session;
    await installer(page);
    expect(await lignes(page)).toEqual(HUIT_PREMIERES);
    const debordement = () => page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    expect(await debordement()).toBe(0);
    await capturer(page, "echeances-clair-390");

    const telechargement = page.waitForEvent("download");
    await carte(page).getByRole("button", { name: "Exporter le calendrier (.ics)" }).click();
    const fichier = await telechargement;
    expect(fichier.suggestedFilename()).toBe("echeances-14-12-2026.ics");
    await expect.poll(() => carte(page).getByRole("status").innerText()).toBe(
      "10 échéance(s) et 3 relance(s) exportée(s) dans le calendrier. Fichier « echeances-14-12-2026.ics » téléchargé.",
    );
    const texte = await readFile((await fichier.path())!, "utf8");
    const calendrier = new ICAL.Component(ICAL.parse(texte));
    expect(
      calendrier.getAllSubcomponents("vtodo").map((t) => [t.getFirstPropertyValue("summary"), t.getFirstPropertyValue("dtstart")?.toString()]),
    ).toEqual([
      ["Relancer : VIS-2026-0302", "2026-01-22"],
      ["Relancer : VIS-2026-0304", "2026-01-22"],
      ["Relancer : VOE-2026-0001", "2026-01-22"],
    ]);
    const evenements = calendrier.getAllSubcomponents("vevent").map((v) => new ICAL.Event(v));
    expect(evenements.map((e) => [e.summary, e.startDate.toString()])).toEqual([
      ["Date limite dépôt : VOE-2026-0001", "2026-12-12"],
      ["Date limite scan : CAI-2026-0101", "2026-12-13"],
      ["Date limite scan : CAI-2026-0102", "2026-12-14"],
      ["Date rendez-vous : ENT-2026-0201", "2026-12-15"],
      ["Date échéance : VIS-2026-0304", "2026-12-17"],
      ["Date limite scan : CAI-2026-0103", "2026-12-21"],
      ["Date rendez-vous : ENT-2026-0202", "2026-12-22"],
      ["Date échéance : VIS-2026-0301", "2027-01-13"],
      ["Date limite dépôt : VOE-2026-0003", "2027-01-14"],
      ["Date échéance : VIS-2026-0303", "2027-05-20"],
    ]);
    expect(evenements.every((e) => e.component.getAllSubcomponents("valarm").length === 2)).toBe(true);

    await page.getByRole("navigation", { name: "Navigation mobile" }).getByRole("button", { name: "Plus" }).click();
    await page.getByRole("button", { name: "Mode sombre" }).click();
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe("sombre");
    expect(await debordement()).toBe(0);
    await capturer(page, "echeances-sombre-390");
    await fermer(session);
  });

  it("« À relancer » : attente, message WhatsApp préparé, relance notée et journalisée, délai réglé dans les paramètres", async () => {
    const session = await banc.proprietaire({ taille: LARGE, maintenant: MAINTENANT });
    const { page } = session;
    await installer(page);
    const relances = carte(page).getByTestId("relances");
    const lignesRelances = () =>
      relances.locator(".veldor-relance-fiche").evaluateAll((boutons) => boutons.map((b) => (b as HTMLElement).innerText.replace(/\s*\n\s*/g, " | ")));
    expect(await lignesRelances()).toEqual([
      "sans nouvelles depuis 347 jours | VIS-2026-0302 | Visa & AVI · dernier changement le 01/01/2026 | En traitement",
      "sans nouvelles depuis 347 jours | VIS-2026-0304 | Visa & AVI · dernier changement le 01/01/2026 | En traitement",
      "sans nouvelles depuis 347 jours | VOE-2026-0001 | Vœux · dernier changement le 01/01/2026 | En attente",
    ]);

    await noterLiensOuverts(page);
    await relances.getByRole("button", { name: "Relancer VOE-2026-0001" }).click();
    expect(await relances.getByRole("button", { name: "Relancer VOE-2026-0001" }).getAttribute("aria-expanded")).toBe("true");
    await relances.getByRole("group", { name: "Relance de VOE-2026-0001" }).getByRole("button", { name: "Envoyer le message WhatsApp" }).click();
    await expect.poll(() => carte(page).getByRole("status").innerText()).toBe("WhatsApp ouvert avec la relance de VOE-2026-0001.");
    const [lien] = await liensOuverts(page);
    expect(lien).toMatch(
      /^https:\/\/wa\.me\/\d+\?text=Bonjour,\nJe me permets de revenir vers vous au sujet de mon dossier : Vœu universitaire « VOE-2026-0001 » \(Université Claude Bernard Lyon 1 — Lyon\), au statut « En attente » depuis le 01\/01\/2026\./,
    );
    await capturer(page, "relances-clair-1280");
    expect(await releverDansLesDeuxThemes(page, "relances ouvertes")).toEqual([]);

    await relances.getByRole("button", { name: "Marquer relancé aujourd'hui" }).click();
    await expect.poll(() => carte(page).getByRole("status").innerText()).toBe("VOE-2026-0001 : relance notée pour aujourd'hui.");
    await expect.poll(() => resume(page)).toBe("10 échéance(s) ouverte(s) · 2 en retard · 2 à relancer");
    expect(await lignesRelances()).toHaveLength(2);
    // The record carries the day, and the journal has the follow-up beside the write itself.
    const fiche = await page.evaluate(
      (nomBase) =>
        new Promise<Record<string, unknown>>((ok, ko) => {
          const ouverture = indexedDB.open(nomBase);
          ouverture.onerror = () => ko(ouverture.error);
          ouverture.onsuccess = () => {
            const lecture = ouverture.result.transaction("voeux_universites").objectStore("voeux_universites").getAll();
            lecture.onsuccess = () => {
              ouverture.result.close();
              ok((lecture.result as Record<string, unknown>[]).find((v) => v.code_voeu === "VOE-2026-0001")!);
            };
          };
        }),
      NOM_BASE,
    );
    expect([fiche.relance_le, fiche.version_enregistrement, fiche.statut]).toEqual(["14/12/2026", 2, "En attente"]);
    const journal = (await lireJournal(page)).filter((entree) => entree.cible === `voeux_universites:${String(fiche.id)}`);
    expect(journal.map(({ action, details }) => [action, details]).sort()).toEqual([
      ["MODIFICATION", "version=2"],
      ["RELANCE", "attente=347j"],
    ]);

    // A longer delay for visa files: they leave the list.
    await page.getByRole("banner").getByRole("button", { name: "Paramètres" }).click();
    const parametres = page.locator("#param-relances");
    await parametres.getByLabel("Visa & AVI : relancer après (jours)").fill("365");
    await parametres.getByLabel("Vœux : relancer après (jours)").fill("0");
    await parametres.getByRole("button", { name: "Enregistrer les délais" }).click();
    expect(await parametres.getByRole("alert").innerText()).toBe("Chaque délai est un nombre entier de jours, de 1 à 365.");
    await parametres.getByLabel("Vœux : relancer après (jours)").fill("10");
    await parametres.getByRole("button", { name: "Enregistrer les délais" }).click();
    await expect.poll(() => page.getByRole("status").locator("p").first().innerText()).toBe("Délais de relance enregistrés.");
    await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: "Accueil" }).click();
    await expect.poll(() => resume(page)).toBe("10 échéance(s) ouverte(s) · 2 en retard · 1 à relancer");
    expect(await lignesRelances()).toEqual([
      "sans nouvelles depuis 13 jours | VOE-2026-0003 | Vœux · dernier changement le 01/12/2026 | Soumis EEF",
    ]);
    await fermer(session);
  });

  it("colore les badges de statut des fiches avec les couleurs partagées", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    const statuts: [string, string][] = [
      ["Validé sur EEF", "rgb(21, 128, 61)"],
      ["En cours", "rgb(180, 83, 9)"],
      ["Annulée", "rgb(220, 38, 38)"],
      ["Archivé", "rgb(107, 114, 128)"],
      ["Manquant urgent", "rgb(37, 99, 235)"],
    ];
    await ajouterFiches(page, "pieces_dossier", statuts.map(([statut], rang) => ({ ...modele("pieces_dossier"), code_piece: `P-${rang}`, statut })));
    await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: "Pièces justificatives et diplômes" }).click();
    const vues: [string, string][] = [];
    for (const [rang, [statut]] of statuts.entries()) {
      await page.locator(".veldor-tableau tbody tr", { hasText: `P-${rang}` }).getByRole("button", { name: "Ouvrir" }).click();
      const badge = page.locator(".veldor-fiche-entete .veldor-badge");
      await expect.poll(() => badge.innerText()).toBe(statut);
      vues.push([statut, await badge.evaluate((e) => getComputedStyle(e).backgroundColor)]);
      await page.getByRole("button", { name: "Retour à la liste" }).click();
    }
    expect(vues).toEqual(statuts);
    await fermer(session);
  });
});
