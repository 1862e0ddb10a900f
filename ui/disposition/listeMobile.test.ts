import { describe, expect, it } from "vitest";
import { catalogueModules, type DefinitionChamp } from "../catalogue";
import { colonnesListeMobile, totauxListeMobile } from "./listeMobile";

const champ = (cle: string, type: DefinitionChamp["type"], libelle = cle): DefinitionChamp => ({ cle, libelle, type });

const champs: DefinitionChamp[] = [
  champ("code_dossier", "texte", "Code dossier"),
  champ("nom_complet", "texte", "Nom complet"),
  champ("date_depot", "date", "Date de dépôt"),
  champ("montant_attendu", "montant", "Montant attendu"),
  champ("statut", "statut", "Statut"),
  champ("total_verse", "calcule", "Total versé"),
  champ("reste_a_payer", "calcule", "Reste à verser"),
  champ("moyenne_pct", "calcule", "Moyenne"),
];
const cles = (module: { champs: readonly DefinitionChamp[]; colonnes: readonly string[] }, n = 3) =>
  colonnesListeMobile(module, n).map((colonne) => colonne.cle);

describe("colonnesListeMobile", () => {
  it("shows a code, the amount and the status when the columns hold all three", () => {
    const module = { champs, colonnes: ["code_dossier", "nom_complet", "date_depot", "montant_attendu", "statut"] };
    expect(colonnesListeMobile(module, 3)).toEqual([
      { cle: "code_dossier", libelleCourt: "Code dossier", type: "texte", align: "left", estMontant: false },
      { cle: "montant_attendu", libelleCourt: "Attendu", type: "montant", align: "right", estMontant: true },
      { cle: "statut", libelleCourt: "Statut", type: "statut", align: "center", estMontant: false },
    ]);
  });

  it.each([
    ["no status: the amount replaces the last ordinary column", ["code_dossier", "nom_complet", "date_depot", "montant_attendu"], 3, ["code_dossier", "nom_complet", "montant_attendu"]],
    ["room left: the amount is added after the ordinary columns", ["code_dossier", "montant_attendu"], 3, ["code_dossier", "montant_attendu"]],
    ["a first column that is an amount is an ordinary one", ["montant_attendu", "nom_complet", "total_verse"], 3, ["montant_attendu", "nom_complet", "total_verse"]],
    ["a computed remainder is not a phone amount", ["code_dossier", "nom_complet", "date_depot", "reste_a_payer"], 3, ["code_dossier", "nom_complet", "date_depot"]],
    ["a percentage is not an amount", ["code_dossier", "nom_complet", "moyenne_pct", "statut"], 3, ["code_dossier", "nom_complet", "statut"]],
    ["only one ordinary column fits: the amount is added to it", ["code_dossier", "nom_complet", "montant_attendu", "statut"], 2, ["code_dossier", "montant_attendu"]],
    ["a key that is not a field counts as text", ["inconnue", "statut"], 3, ["inconnue", "statut"]],
    ["no columns: the first n fields", [], 3, ["code_dossier", "nom_complet", "date_depot"]],
  ])("%s", (_cas, colonnes, n, attendu) => {
    expect(cles({ champs, colonnes }, n)).toEqual(attendu);
  });

  it("never takes more than n columns nor a key twice", () => {
    const colonnes = ["code_dossier", "code_dossier", "statut", "montant_attendu", "total_verse", "nom_complet"];
    for (const n of [1, 2, 3, 4, 5]) {
      const prises = cles({ champs, colonnes }, n);
      expect(prises.length).toBeLessThanOrEqual(n);
      expect(new Set(prises).size).toBe(prises.length);
    }
  });

  it("lays out the university-choice list on a phone as code, university, fees", () => {
    const colonnes = colonnesListeMobile(catalogueModules[0]!, 3);
    expect(colonnes.map(({ cle, libelleCourt, align }) => [cle, libelleCourt, align])).toEqual([
      ["code_voeu", "Code vœu", "left"],
      ["etablissement_ville", "Université", "left"],
      ["montant_attendu", "Frais", "right"],
    ]);
  });
});

describe("totauxListeMobile", () => {
  const colonnes = colonnesListeMobile({ champs, colonnes: ["code_dossier", "montant_attendu", "total_verse"] }, 3);

  it("sums every amount column, a missing value as 0, an unreadable one skipped, to two decimals", () => {
    const fiches = [
      { montant_attendu: 1000.105, total_verse: "250" },
      { montant_attendu: "2000.2", total_verse: "pas un nombre" },
      { montant_attendu: "" },
      { total_verse: 0.1 },
    ];
    expect(totauxListeMobile(fiches, colonnes)).toEqual({ montant_attendu: 3000.31, total_verse: 250.1 });
  });

  it.each([
    ["no record", [], colonnes],
    ["no amount column", [{ code_dossier: "A" }], colonnes.filter((colonne) => !colonne.estMontant)],
  ])("gives nothing with %s", (_cas, fiches, cols) => {
    expect(totauxListeMobile(fiches, cols)).toBeNull();
  });
});
