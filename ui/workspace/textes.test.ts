import { describe, expect, it } from "vitest";
import { catalogueModules } from "../catalogue";
import { libelleCompteur, titreBarreContexte, titreVue } from "./textes";

const [voeux] = catalogueModules;
if (!voeux) throw new Error("catalogue vide");

describe("libelleCompteur", () => {
  it.each([
    [0, false, false, "0 élément"],
    [1, false, false, "1 élément"],
    [2, false, false, "2 éléments"],
    [3, true, false, "3 éléments (exemples)"],
    [0, true, false, "0 élément"],
    [1, true, true, "1 élément (exemples) · Lecture seule"],
    [5, false, true, "5 éléments · Lecture seule"],
  ])("%i, exemples %s, lecture %s → %j", (n, exemples, lecture, attendu) => {
    expect(libelleCompteur(n, exemples, lecture)).toBe(attendu);
  });
});

describe("titres des vues", () => {
  it.each([
    ["liste", false, "Vœux d'universités et admissions"],
    ["formulaire", false, "Nouveau — Vœu universitaire"],
    ["formulaire", true, "Modifier — Vœu universitaire"],
    ["fiche", false, "Fiche — Vœu universitaire"],
  ] as const)("%s (édition %s) → %j", (vue, edition, titre) => {
    expect(titreVue(vue, voeux, edition)).toBe(titre);
  });

  it.each([
    ["formulaire", false, "Nouveau · Vœu universitaire"],
    ["formulaire", true, "Modifier · Vœu universitaire"],
    ["fiche", false, "Fiche · Vœu universitaire"],
  ] as const)("barre de contexte %s (édition %s) → %j", (vue, edition, titre) => {
    expect(titreBarreContexte(vue, voeux, edition)).toBe(titre);
  });
});
