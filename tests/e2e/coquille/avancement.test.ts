import { mkdir } from "node:fs/promises";
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { releverDansLesDeuxThemes } from "../accessibilite/axe";
import { ajouterFiches } from "../ecranModuleOutils";
import { bancCoquille, fermer, LARGE } from "./banc";

const banc = bancCoquille();
const dossierCaptures = resolve(import.meta.dirname, "../../../test-artefacts");

const codes: Record<string, string> = {
  voeux_universites: "code_voeu",
  pieces_dossier: "code_piece",
  entretiens_tests: "code_jalon",
  budget_campus: "reference_mvt",
};
const statuts = (table: string, liste: string[], valeurs: Record<string, unknown> = {}) =>
  [table, liste.map((statut, rang) => ({ statut, [codes[table]!]: `${table}-${rang}`, ...valeurs }))] as const;

const jeu = [
  statuts("voeux_universites", ["Soumis EEF", "En attente", "Accepté", "Choix définitif", "Refusé", "Annulée"]),
  statuts("pieces_dossier", ["Manquant urgent", "Manquant urgent", "En cours", "Validé sur EEF"]),
  statuts("entretiens_tests", ["Réussi / Validé"]),
  // Training records never count.
  statuts("entretiens_tests", ["À préparer", "Convoqué"], { est_formation: true }),
  statuts("budget_campus", ["Prévu", "Payé", "Encaissé", "Bloqué AVI"]),
] as const;

const carte = (page: Page) => page.locator('[data-testid="carte-avancement"][aria-busy="false"]');

async function capturer(page: Page, nom: string): Promise<void> {
  await mkdir(dossierCaptures, { recursive: true });
  await carte(page).scrollIntoViewIfNeeded();
  await carte(page).screenshot({ path: resolve(dossierCaptures, `${nom}.png`) });
}

describe("avancement du dossier", () => {
  it("une barre par module, décrite en mots ; une étape ouvre le module filtré sur elle ; téléphone et thèmes", async () => {
    const session = await banc.proprietaire({ taille: LARGE });
    const { page } = session;
    expect(await carte(page).getByTestId("resume-avancement").innerText()).toBe("Aucune fiche pour le moment");
    for (const [table, fiches] of jeu) await ajouterFiches(page, table, [...fiches]);
    await page.reload();
    await carte(page).waitFor();

    expect(await carte(page).getByTestId("resume-avancement").innerText()).toBe("6 fiche(s) terminée(s) sur 15 (40 %)");
    expect(await carte(page).getByRole("img").evaluateAll((barres) => barres.map((b) => b.getAttribute("aria-label")))).toEqual([
      "Vœux d'universités et admissions : 6 fiche(s) — 0 à faire, 2 en cours, 2 terminée(s), 2 refusée(s).",
      "Pièces justificatives et diplômes : 4 fiche(s) — 2 à faire, 1 en cours, 1 terminée(s), 0 refusée(s).",
      "Tests de langue, entretien et jalons : 1 fiche(s) — 0 à faire, 0 en cours, 1 terminée(s), 0 refusée(s).",
      "Visa VLS-TS, garant et logement : aucune fiche.",
      "Budget projet études et caution AVI : 4 fiche(s) — 1 à faire, 1 en cours, 2 terminée(s), 0 refusée(s).",
    ]);
    expect(await carte(page).locator(".veldor-avancement-part").allInnerTexts()).toEqual([
      "33 % terminé",
      "25 % terminé",
      "100 % terminé",
      "aucune fiche",
      "50 % terminé",
    ]);
    // Segment widths follow the counts: half of the pieces are still to do.
    const largeurs = await carte(page)
      .locator('[data-module="module2"] .veldor-avancement-segment')
      .evaluateAll((segments) => segments.map((s) => [s.getAttribute("data-etape"), (s as HTMLElement).style.width]));
    expect(largeurs).toEqual([
      ["aFaire", "50%"],
      ["enCours", "25%"],
      ["termine", "25%"],
    ]);
    expect(await carte(page).getByRole("button", { name: "Pièces justificatives et diplômes : Refusé 0" }).isDisabled()).toBe(true);
    await capturer(page, "avancement-clair-1280");
    expect(await releverDansLesDeuxThemes(page, "avancement")).toEqual([]);

    await carte(page).getByRole("button", { name: "Vœux d'universités et admissions : Refusé 2" }).click();
    await page.getByRole("heading", { level: 1, name: "Vœux d'universités et admissions" }).waitFor();
    const filtre = page.getByLabel("Filtrer par statut");
    expect(await filtre.inputValue()).toBe("etape:refuse");
    expect(await filtre.locator("option:checked").innerText()).toBe("Refusé");
    await expect.poll(() => page.locator(".veldor-tableau tbody tr").count()).toBe(2);
    expect((await page.locator(".veldor-tableau tbody").innerText()).match(/voeux_universites-\d/g)?.sort()).toEqual([
      "voeux_universites-4",
      "voeux_universites-5",
    ]);

    await page.getByRole("navigation", { name: "Navigation principale" }).getByRole("button", { name: "Accueil" }).click();
    await page.setViewportSize({ width: 390, height: 844 });
    await carte(page).waitFor();
    expect(await carte(page).locator(".veldor-avancement-nom").allInnerTexts()).toEqual(["Vœux", "Dossier EEF", "Entretien & TCF", "Visa & AVI", "Budget"]);
    const debordement = () => page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
    expect(await debordement()).toBe(0);
    await capturer(page, "avancement-clair-390");
    await page.evaluate(() => document.documentElement.setAttribute("data-theme", "sombre"));
    expect(await debordement()).toBe(0);
    await capturer(page, "avancement-sombre-390");
    expect(await releverDansLesDeuxThemes(page, "avancement au téléphone")).toEqual([]);
    await fermer(session);
  });
});
