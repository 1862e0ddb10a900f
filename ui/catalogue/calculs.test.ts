import { describe, expect, it } from "vitest";
import { appliquerCalculs, evaluerIndicateurs, resteAPayer, valeursInitiales } from "./calculs";
import { catalogueModules } from "./catalogue";
import { fichesPourIndicateurs } from "./indicateurs";
import type { DefinitionModule, ValeursFiche } from "./types";

function moduleNumero(n: number): DefinitionModule {
  const module = catalogueModules[n - 1];
  if (!module) throw new Error(`module${n} absent du catalogue`);
  return module;
}

const voeux = moduleNumero(1);
const visa = moduleNumero(4);
const budget = moduleNumero(5);

// 2026-06-15 12:00:04.821 UTC: the clock ends in 4821.
const HORLOGE = new Date(Date.UTC(2026, 5, 15, 12, 0, 4, 821));

describe("resteAPayer", () => {
  it.each([
    [185000, 0, 185000],
    [350000, 150000, 200000],
    [100, 150, 0],
    [5000, "", 5000],
    ["", 5000, 0],
    ["", "", 0],
    [undefined, undefined, 0],
    ["12000", "2000", 10000],
    ["abc", 10, 0],
    [1000, "n/a", 1000],
  ])("attendu %j, versé %j : reste %j", (attendu, verse, reste) => {
    expect(resteAPayer({ montant_attendu: attendu, montant_verse: verse })).toBe(reste);
  });
});

describe("appliquerCalculs", () => {
  it("remplace un reste périmé sans toucher aux autres valeurs ni à l'objet reçu", () => {
    const valeurs = { code_voeu: "VOE-1", montant_attendu: 4850000, montant_verse: 3200000, reste_a_payer: 999 };
    const resultat = appliquerCalculs(visa, valeurs);
    expect(resultat).toEqual({ ...valeurs, reste_a_payer: 1650000 });
    expect(valeurs.reste_a_payer).toBe(999);
  });

  it("ne calcule rien dans le budget, qui n'a pas de champ calculé", () => {
    const valeurs = { montant_mvt: 18000, reste_a_payer: "x" };
    expect(appliquerCalculs(budget, valeurs)).toEqual(valeurs);
  });
});

describe("valeursInitiales", () => {
  it("propose un vœu daté du jour, premières options, montants vides", () => {
    expect(valeursInitiales(voeux, HORLOGE)).toEqual({
      code_voeu: "VOE-2026-4821",
      etablissement_ville: "",
      formation_visee: "",
      type_procedure: "Hors DAP (L2/L3/Master)",
      date_limite: "15/06/2026",
      montant_attendu: "",
      montant_verse: "",
      reste_a_payer: 0,
      statut: "Soumis EEF",
      observations: "",
    });
  });

  it("propose une entrée d'apport familial payée par virement", () => {
    expect(valeursInitiales(budget, HORLOGE)).toEqual({
      reference_mvt: "CAI-2026-4821",
      date_mvt: "15/06/2026",
      code_voeu: "",
      type_mouvement: "Entrée",
      poste_campus: "Apport famille / Épargne",
      designation: "",
      mode_paiement: "Virement bancaire",
      montant_mvt: "",
      statut: "Payé",
      observations: "",
    });
  });

  it.each([
    [1, "code_voeu", "VOE-2026-4821"],
    [2, "code_piece", "CAI-2026-4821"],
    [3, "code_jalon", "ENT-2026-4821"],
    [4, "code_demarche", "VIS-2026-4821"],
    [5, "reference_mvt", "CAI-2026-4821"],
  ])("module %i : %s vaut %s", (n, cle, code) => {
    expect(valeursInitiales(moduleNumero(n), HORLOGE)[cle]).toBe(code);
  });

  it("prend l'heure courante quand aucune n'est donnée", () => {
    expect(valeursInitiales(voeux)["code_voeu"]).toMatch(/^VOE-\d{4}-\d{4}$/);
  });
});

describe("evaluerIndicateurs", () => {
  it.each(catalogueModules.map((module) => [module.id, module] as const))(
    "%s : une liste vide donne 0 partout",
    (_, module) => {
      expect(evaluerIndicateurs(module, [])).toEqual([0, 0, 0, 0]);
    },
  );

  it("laisse les fiches annulées hors des montants mais les compte dans le total", () => {
    const fiches = [
      appliquerCalculs(visa, { montant_attendu: 1000, montant_verse: 400, statut: "Validé / Obtenu" }),
      appliquerCalculs(visa, { montant_attendu: 500, montant_verse: 900, statut: "Validé/Obtenu" }),
      appliquerCalculs(visa, { montant_attendu: 7000, montant_verse: 2000, statut: "Annulée" }),
      appliquerCalculs(visa, { montant_attendu: "", montant_verse: "", statut: "validé / obtenu" }),
    ];
    expect(evaluerIndicateurs(visa, fiches)).toEqual([1300, 600, 1, 4]);
  });

  it("additionne les restes stockés, même saisis en texte", () => {
    expect(evaluerIndicateurs(voeux, [{ montant_verse: "2500", reste_a_payer: "100" }, { reste_a_payer: "" }])).toEqual([
      2500, 100, 0, 2,
    ]);
  });

  it.each<[string, ValeursFiche[], number[]]>([
    ["une entrée en capitales reste une entrée", [{ type_mouvement: "ENTRÉE", montant_mvt: 1000 }], [1000, 0, 1000, 0]],
    ["un sens vide est une sortie", [{ type_mouvement: "", montant_mvt: 300 }, { montant_mvt: 200 }], [0, 500, -500, 0]],
    [
      "une ligne annulée ne pèse pas mais un statut Payé compte",
      [
        { type_mouvement: "Entrée", montant_mvt: 1000, statut: "Payé" },
        { type_mouvement: "Sortie", montant_mvt: 1500, statut: "Payé" },
        { type_mouvement: "Entrée", montant_mvt: 9000, statut: "Annulée" },
        { type_mouvement: "Sortie", montant_mvt: 9000, statut: "Annulée" },
        { type_mouvement: "Sortie", montant_mvt: "", statut: "payé" },
      ],
      [1000, 1500, -500, 2],
    ],
  ])("budget : %s", (_, fiches, attendu) => {
    expect(evaluerIndicateurs(budget, fiches)).toEqual(attendu);
  });
});

describe("fichesPourIndicateurs", () => {
  const exemple = { id: "ex-module1-1", est_exemple: true };
  const reelle = { id: "r1", est_exemple: false };
  const ancienne = { id: "r2" };

  it.each([
    ["seulement des exemples : ils comptent", [exemple, { ...exemple, id: "ex-module1-2" }], ["ex-module1-1", "ex-module1-2"]],
    ["une fiche réelle : les exemples ne comptent plus", [exemple, reelle], ["r1"]],
    ["une fiche sans marque est réelle", [ancienne, exemple], ["r2"]],
    ["liste vide", [], []],
  ])("%s", (_, fiches, ids) => {
    expect(fichesPourIndicateurs(fiches).map((fiche) => fiche.id)).toEqual(ids);
  });
});
