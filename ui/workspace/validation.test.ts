import { describe, expect, it } from "vitest";
import { catalogueModules, valeursInitiales } from "../catalogue";
import { champsCreationRapide, erreurCreationRapide, erreursApresSaisie, validerFiche } from "./validation";

const [voeux, pieces] = catalogueModules;
if (!voeux || !pieces) throw new Error("catalogue incomplet");

const voeuComplet = {
  code_voeu: "VOE-2026-0001",
  etablissement_ville: "Université de Lyon",
  formation_visee: "Master",
  type_procedure: "Hors DAP (L2/L3/Master)",
  date_limite: "15/12/2026",
  montant_attendu: 185000,
  montant_verse: 0,
  statut: "Soumis EEF",
  observations: "",
};

describe("validerFiche", () => {
  it("accepte une fiche complète, un montant à 0 et des notes vides", () => {
    expect(validerFiche(voeux, voeuComplet)).toEqual({});
  });

  it.each([
    ["etablissement_ville", "   ", "Le champ « Université & Ville » est obligatoire."],
    ["montant_verse", "", "Le champ « Acompte versé » est obligatoire."],
    ["montant_verse", undefined, "Le champ « Acompte versé » est obligatoire."],
    ["date_limite", "31/02/2026", "La date 31/02/2026 n'existe pas dans le calendrier."],
    ["date_limite", "5/12/2026", "Format attendu : JJ/MM/AAAA (ex. 20/11/2026)."],
    ["date_limite", "12/13/2026", "Le mois doit être compris entre 01 et 12."],
    ["montant_attendu", -1, "Le champ « Frais scolarité / CVEC » ne peut pas être négatif."],
  ])("%s = %j → %s", (cle, valeur, message) => {
    expect(validerFiche(voeux, { ...voeuComplet, [cle]: valeur })).toEqual({ [cle]: message });
  });

  it("donne une erreur par champ en défaut, pas davantage", () => {
    const erreurs = validerFiche(voeux, { ...voeuComplet, date_limite: "", montant_attendu: -5, formation_visee: "" });
    expect(Object.keys(erreurs)).toEqual(["formation_visee", "date_limite", "montant_attendu"]);
    expect(erreurs["date_limite"]).toBe("Le champ « Date limite dépôt » est obligatoire.");
  });
});

describe("création rapide", () => {
  it("montre les six premiers champs saisissables puis les obligatoires qui suivent", () => {
    expect(champsCreationRapide(voeux).map((c) => c.cle)).toEqual([
      "code_voeu",
      "etablissement_ville",
      "formation_visee",
      "type_procedure",
      "date_limite",
      "montant_attendu",
      "montant_verse",
      "statut",
    ]);
  });

  it("s'arrête à la première erreur, la date préfixée par son libellé", () => {
    const initiales = valeursInitiales(voeux);
    expect(erreurCreationRapide(voeux, initiales)).toBe("Le champ « Université & Ville » est obligatoire.");
    expect(erreurCreationRapide(voeux, { ...voeuComplet, date_limite: "32/01/2026" })).toBe(
      "Date limite dépôt : La date 32/01/2026 n'existe pas dans le calendrier.",
    );
    expect(erreurCreationRapide(voeux, voeuComplet)).toBeNull();
  });

  it("compte le champ calculé après calcul : une fiche sans reste saisi passe", () => {
    const { reste_a_payer: _oublie, ...sansReste } = { ...voeuComplet, reste_a_payer: "" };
    expect(erreurCreationRapide(voeux, sansReste)).toBeNull();
  });
});

describe("erreursApresSaisie", () => {
  const obligatoire = "Le champ « Université & Ville » est obligatoire.";
  const dateVide = "Le champ « Date limite dépôt » est obligatoire.";
  const erreurs = { etablissement_ville: obligatoire, date_limite: dateVide };
  it.each<[string, string, unknown, Record<string, string>]>([
    ["un champ obligatoire rempli perd son erreur", "etablissement_ville", "Lyon", { date_limite: dateVide }],
    ["des espaces seuls le laissent en défaut", "etablissement_ville", "  ", erreurs],
    ["une date devenue valide perd son erreur", "date_limite", "15/12/2026", { etablissement_ville: obligatoire }],
    [
      "une date encore fausse montre ce qui ne va plus",
      "date_limite",
      "31/02/2026",
      { etablissement_ville: obligatoire, date_limite: "La date 31/02/2026 n'existe pas dans le calendrier." },
    ],
  ])("%s", (_cas, cle, valeur, attendu) => {
    expect(erreursApresSaisie(voeux, erreurs, cle, valeur)).toEqual(attendu);
  });

  it("ne signale rien sur un champ sans erreur avant la prochaine validation", () => {
    const sansErreur = { date_limite: dateVide };
    expect(erreursApresSaisie(voeux, sansErreur, "etablissement_ville", "")).toBe(sansErreur);
  });

  it("un montant redevenu positif perd son erreur", () => {
    const negatif = validerFiche(voeux, { ...voeuComplet, montant_attendu: -1 });
    expect(erreursApresSaisie(voeux, negatif, "montant_attendu", 12)).toEqual({});
  });
});
