import { describe, expect, it } from "vitest";
import { cibleTabulation, placerDansPile, type PlaceTabulable } from "./focus";

describe("cibleTabulation", () => {
  const A: PlaceTabulable = "avant";
  const F: PlaceTabulable = "actif";
  const P: PlaceTabulable = "apres";
  it.each<[string, PlaceTabulable[], boolean, number | null]>([
    ["au milieu, Tab avance d'un cran", [A, F, P], false, 2],
    ["au milieu, Maj+Tab recule d'un cran", [A, F, P], true, 0],
    ["sur le dernier, Tab revient au premier", [A, A, F], false, 0],
    ["sur le premier, Maj+Tab va au dernier", [F, P, P], true, 2],
    ["seul élément, il reste pris", [F], false, 0],
    ["focus sur le conteneur (avant tous), Tab va au premier", [P, P, P], false, 0],
    ["focus sur le conteneur, Maj+Tab va au dernier", [P, P, P], true, 2],
    ["focus hors du dialogue, après lui : Tab revient au premier", [A, A], false, 0],
    ["focus sur un élément non tabulable entre deux : Tab prend le suivant", [A, P, P], false, 1],
    ["focus sur un élément non tabulable entre deux : Maj+Tab prend le précédent", [A, A, P], true, 1],
    ["rien à atteindre", [], false, null],
  ])("%s", (_cas, places, arriere, attendu) => {
    expect(cibleTabulation(places, arriere)).toBe(attendu);
  });
});

describe("placerDansPile", () => {
  // Containers as paths: "a/b" lies inside "a".
  const contient = (exterieur: string, interieur: string) => interieur.startsWith(`${exterieur}/`);
  it.each<[string, string[], string, string[]]>([
    ["un dialogue sans lien se place au sommet", ["menu"], "dialogue", ["menu", "dialogue"]],
    ["un dialogue ouvert dans un autre se place au sommet", ["dialogue"], "dialogue/calendrier", ["dialogue", "dialogue/calendrier"]],
    [
      "un parent enregistré après son enfant se place sous lui",
      ["feuille", "dialogue/calendrier"],
      "dialogue",
      ["feuille", "dialogue", "dialogue/calendrier"],
    ],
    ["pile vide", [], "dialogue", ["dialogue"]],
  ])("%s", (_cas, pile, nouveau, attendu) => {
    expect(placerDansPile(pile, nouveau, contient)).toEqual(attendu);
  });
});
