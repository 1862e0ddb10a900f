import { describe, expect, it } from "vitest";
import { estChampMontant, formaterMontant, formaterNombreSaisie, lireNombreSaisi } from "./montants";

describe("formaterMontant", () => {
  it.each([
    [1234567.5, undefined, "1 234 568 FCFA"],
    [-2500, undefined, "-2 500 FCFA"],
    ["", undefined, "0 FCFA"],
    [null, undefined, "0 FCFA"],
    [undefined, undefined, "0 FCFA"],
    ["abc", undefined, "0 FCFA"],
    [750000, "CDF", "750 000 CDF"],
    [0.5, undefined, "1 FCFA"],
    [-0.4, undefined, "0 FCFA"],
    [-0.5, undefined, "0 FCFA"],
    [2.5, undefined, "3 FCFA"],
    [-2.5, undefined, "-2 FCFA"],
    [-2.6, undefined, "-3 FCFA"],
    [999, undefined, "999 FCFA"],
    [1000, undefined, "1 000 FCFA"],
    ["185000", undefined, "185 000 FCFA"],
    [1e21, undefined, "1 000 000 000 000 000 000 000 FCFA"],
    [Number.POSITIVE_INFINITY, undefined, "0 FCFA"],
  ])("%j (%s) s'écrit %j", (valeur, devise, attendu) => {
    expect(formaterMontant(valeur, devise)).toBe(attendu);
  });
});

describe("estChampMontant", () => {
  it.each([
    ["montant_attendu", "montant", true],
    ["prix", "montant", true],
    ["reste_a_payer", "calcule", true],
    ["total_general", "calcule", true],
    ["valeur_stock", "calcule", true],
    ["cout_unitaire", "calcule", true],
    ["recette_jour", "calcule", true],
    ["nombre_jours", "calcule", false],
    ["reste_a_payer", "texte", false],
    ["montant_attendu", "select", false],
  ] as const)("%s de type %s : %s", (cle, type, attendu) => {
    expect(estChampMontant(cle, type)).toBe(attendu);
  });
});

describe("formaterNombreSaisie", () => {
  it.each([
    ["", false, ""],
    [null, false, ""],
    [undefined, true, ""],
    ["1234,9", true, "1234,9"],
    ["1 2", true, "1 2"],
    [12349, false, "12 349"],
    ["1234,9", false, "1 234"],
    ["25\u00A0000", false, "25 000"],
    ["1\u202F234\u202F567", false, "1 234 567"],
    [-1234.99, false, "-1 234"],
    [-0.5, false, "0"],
    [0, false, "0"],
    ["n/a", false, "n/a"],
  ])("%j (saisie en cours : %s) s'affiche %j", (valeur, brut, attendu) => {
    expect(formaterNombreSaisie(valeur, brut)).toBe(attendu);
  });
});

describe("lireNombreSaisi", () => {
  it.each([
    ["1234,9", 12349],
    ["25 000", 25000],
    ["25\u00A0000", 25000],
    ["1\u202F000", 1000],
    ["12.50", 1250],
    ["-300", -300],
    ["1 200 FCFA", 1200],
    ["", ""],
    ["-", ""],
    ["abc", ""],
    ["12-3", ""],
    ["--5", ""],
  ])("%j se lit %j", (texte, attendu) => {
    expect(lireNombreSaisi(texte)).toBe(attendu);
  });

  it("relit ce qu'il affiche une fois le champ quitté", () => {
    const stocke = lireNombreSaisi("1234,9");
    expect(formaterNombreSaisie(stocke, false)).toBe("12 349");
    expect(lireNombreSaisi(formaterNombreSaisie(stocke, false))).toBe(12349);
  });
});
