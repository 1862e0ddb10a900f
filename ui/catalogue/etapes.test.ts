import { describe, expect, it } from "vitest";
import { catalogueModules } from "./catalogue";
import { etapeDuStatut, etapesDesStatuts, statutsEnAttente } from "./etapes";

describe("étapes des statuts", () => {
  it.each(catalogueModules.map((module) => [module.id, module] as const))("%s : chaque option de statut a son étape, et rien d'autre", (id, module) => {
    const options = module.champs.find((champ) => champ.type === "statut")!.options!;
    expect(Object.keys(etapesDesStatuts[id]).sort()).toEqual([...options].sort());
    for (const statut of statutsEnAttente[id] ?? []) expect(options).toContain(statut);
  });

  it.each([
    ["module1", "Refusé", "refuse"],
    ["module1", "Choix définitif", "termine"],
    ["module1", "Liste d'attente", "enCours"],
    ["module2", "Manquant urgent", "aFaire"],
    ["module4", " Validé / Obtenu ", "termine"],
    ["module4", "Validé/Obtenu", "aFaire"],
    ["module5", "Annulée", "refuse"],
    ["module3", "", "aFaire"],
    ["module3", 12, "aFaire"],
  ] as const)("%s « %s » → %s", (id, statut, etape) => {
    expect(etapeDuStatut(id, statut)).toBe(etape);
  });
});
