import { describe, expect, it } from "vitest";
import { droitsDuRole, libelleRole } from "./roles";

describe("droitsDuRole and libelleRole", () => {
  it.each([
    ["proprietaire", "Propriétaire", [true, true, true, true, true]],
    ["gestionnaire", "Gestionnaire", [true, true, false, false, true]],
    ["operateur", "Opérateur", [true, false, false, false, false]],
    ["lecteur", "Lecteur", [false, false, false, false, false]],
    ["administrateur", "Lecteur", [false, false, false, false, false]],
    ["PROPRIETAIRE", "Lecteur", [false, false, false, false, false]],
    ["toString", "Lecteur", [false, false, false, false, false]],
    [undefined, "Lecteur", [false, false, false, false, false]],
  ])("role %j: %s", (role, libelle, [peutEcrire, peutSupprimer, peutGererEquipe, peutGererParametres, peutVoirAudit]) => {
    expect(libelleRole(role)).toBe(libelle);
    expect(droitsDuRole(role)).toEqual({ peutEcrire, peutSupprimer, peutGererEquipe, peutGererParametres, peutVoirAudit });
  });

  it("hands out copies that cannot change the table", () => {
    droitsDuRole("lecteur").peutEcrire = true;
    expect(droitsDuRole("lecteur").peutEcrire).toBe(false);
  });
});
