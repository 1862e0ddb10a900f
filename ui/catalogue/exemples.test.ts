import { describe, expect, it } from "vitest";
import { evaluerIndicateurs } from "./calculs";
import { catalogueModules } from "./catalogue";
import { fichesExemples } from "./exemples";

const MAINTENANT = "2026-12-01T03:49:33.818Z";

describe("fichesExemples", () => {
  it("donne à chaque exemple ses champs communs et une clé fixe", () => {
    const fiches = catalogueModules.flatMap((module) => fichesExemples(module, MAINTENANT));
    expect(fiches).toHaveLength(15);
    expect(fiches[0]).toMatchObject({
      id: "ex-module1-1",
      op_uuid: "op-ex-module1-1",
      version_enregistrement: 1,
      cree_le: MAINTENANT,
      modifie_le: MAINTENANT,
      est_exemple: true,
      est_formation: false,
      code_voeu: "VOEU-ORV-001",
    });
    expect(fiches.map((fiche) => fiche.id).slice(-3)).toEqual(["ex-module5-1", "ex-module5-2", "ex-module5-3"]);
  });

  it("calcule le reste à payer à la génération sans toucher au catalogue", () => {
    const restes = catalogueModules.map((module) =>
      fichesExemples(module, MAINTENANT).map((fiche) => fiche["reste_a_payer"]),
    );
    expect(restes).toEqual([
      [185000, 165000, 175000],
      [0, 0, 0],
      [0, 0, 65000],
      [1650000, 200000, 68000],
      [undefined, undefined, undefined],
    ]);
    for (const module of catalogueModules) {
      for (const exemple of module.exemples) expect(exemple).not.toHaveProperty("reste_a_payer");
    }
  });

  it.each([
    ["module1", [0, 525000, 1, 3]],
    ["module2", [90000, 0, 1, 3]],
    ["module3", [125000, 65000, 1, 3]],
    ["module4", [3350000, 1918000, 0, 3]],
    ["module5", [3500000, 143000, 3357000, 2]],
  ])("%s : indicateurs sur ses trois exemples %j", (idModule, attendu) => {
    const module = catalogueModules.find((m) => m.id === idModule);
    expect(module).toBeDefined();
    if (!module) return;
    expect(evaluerIndicateurs(module, fichesExemples(module, MAINTENANT))).toEqual(attendu);
  });
});
