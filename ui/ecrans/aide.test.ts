import { describe, expect, it } from "vitest";
import { catalogueModules, type DefinitionChamp } from "../catalogue";
import { champsAExpliquer, documentAssocie } from "./aide";

const champ = (libelle: string, obligatoire?: boolean): DefinitionChamp => ({ cle: libelle, libelle, type: "texte", obligatoire });

describe("champsAExpliquer", () => {
  it("liste les champs obligatoires dans l'ordre du module", () => {
    const module = { champs: [champ("Code", true), champ("Notes"), champ("Date", true), champ("Ville")] };
    expect(champsAExpliquer(module)).toEqual(["Code", "Date"]);
  });

  it("prend les quatre premiers champs quand aucun n'est obligatoire", () => {
    const module = { champs: ["A", "B", "C", "D", "E"].map((libelle) => champ(libelle)) };
    expect(champsAExpliquer(module)).toEqual(["A", "B", "C", "D"]);
  });

  it("donne les libellés complets des champs obligatoires du premier module", () => {
    const premier = catalogueModules[0];
    expect(premier && champsAExpliquer(premier)).toContain("Université & Ville");
  });
});

describe("documentAssocie", () => {
  it.each([
    [[{ nom: "Plan de financement A4" }, { nom: "Autre" }], "Plan de financement A4"],
    [[], "Document A4"],
  ])("%j → %s", (documents, nom) => {
    expect(documentAssocie({ documents })).toBe(nom);
  });
});
