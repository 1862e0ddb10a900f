import { describe, expect, it } from "vitest";
import { libelleChoixPays, paysParCode, tablePays } from "./pays";

describe("table des pays", () => {
  it("propose les treize pays dans l'ordre, chacun avec son indicatif et sa devise", () => {
    expect(tablePays.map((pays) => `${pays.code} ${pays.indicatif} ${pays.devise}/${pays.deviseAffichee}`)).toEqual([
      "CM +237 XAF/FCFA",
      "CF +236 XAF/FCFA",
      "CG +242 XAF/FCFA",
      "GA +241 XAF/FCFA",
      "TD +235 XAF/FCFA",
      "BJ +229 XOF/FCFA",
      "BF +226 XOF/FCFA",
      "CI +225 XOF/FCFA",
      "ML +223 XOF/FCFA",
      "NE +227 XOF/FCFA",
      "SN +221 XOF/FCFA",
      "TG +228 XOF/FCFA",
      "CD +243 CDF/CDF",
    ]);
  });

  it.each([
    ["CD", "République démocratique du Congo (+243 — CDF)"],
    ["CI", "Côte d'Ivoire (+225 — FCFA)"],
    ["CG", "République du Congo (+242 — FCFA)"],
    ["FR", "République du Congo (+242 — FCFA)"],
    ["", "République du Congo (+242 — FCFA)"],
  ])("paysParCode(%j) se lit %j", (code, libelle) => {
    expect(libelleChoixPays(paysParCode(code))).toBe(libelle);
  });
});
