import { describe, expect, it } from "vitest";
import { catalogueModules, colonnesMobiles, type ChampPresentable } from "../catalogue";
import { agencementFormulaire, pourcentagesLigne, profilLargeur } from "./agencementFormulaire";
import { attributsChampFormulaire } from "./stylesDisposition";

/** Row by row percentages of a layout. */
function lignes(champs: readonly ChampPresentable[]): number[][] {
  const rangees: number[][] = [];
  for (const { ligneIndex, pourcentage } of Object.values(agencementFormulaire(champs))) {
    (rangees[ligneIndex] ??= []).push(pourcentage);
  }
  return rangees;
}

// One field per width profile: 10, 20, 30, 40 and 100.
const parPoids: Record<number, (cle: string) => ChampPresentable> = {
  10: (cle) => ({ cle: `age_${cle}`, type: "texte", libelle: "Âge ou age" }),
  20: (cle) => ({ cle: `date_${cle}`, type: "date" }),
  30: (cle) => ({ cle: `adresse_${cle}`, type: "texte" }),
  40: (cle) => ({ cle: `designation_${cle}`, type: "texte" }),
  100: (cle) => ({ cle: `notes_${cle}`, type: "textarea" }),
};
const suite = (...poids: number[]) => poids.map((p, i) => parPoids[p]!(String(i)));

describe("pourcentagesLigne", () => {
  it.each([
    [[20, 20, 40], [25, 25, 50]],
    [[30, 30, 30], [34, 33, 33]],
    [[10, 40, 40], [11, 45, 44]],
    [[20, 30, 40], [22, 33, 45]],
    [[40, 30, 20, 20], [37, 27, 18, 18]],
    [[30, 20, 20, 30], [30, 20, 20, 30]],
    [[0, 0, 0], [34, 33, 33]],
    [[7], [100]],
    [[], []],
  ])("turns weights %j into %j", (poids, attendu) => {
    const pourcentages = pourcentagesLigne(poids);
    expect(pourcentages).toEqual(attendu);
    if (poids.length > 0) expect(pourcentages.reduce((a, b) => a + b, 0)).toBe(100);
  });

  it("gives back at most one point per visit of a field, for 4 visits per field", () => {
    expect(pourcentagesLigne([1, 1, 98, 1])).toEqual([10, 10, 93, 10]);
  });

  it("keeps every field at the floor of 10 even when that passes 100", () => {
    expect(pourcentagesLigne(Array(11).fill(1))).toEqual(Array(11).fill(10));
  });
});

describe("agencementFormulaire", () => {
  it.each([
    ["a lone narrow field joins the row above when the sum stays within 115", suite(40, 30, 20, 20, 100), [[37, 27, 18, 18], [100]]],
    ["otherwise the row above hands it its last field", suite(40, 30, 20, 30, 100), [[57, 43], [40, 60], [100]]],
    ["a full-width field always stands alone", suite(20, 100, 20), [[100], [100], [100]]],
    ["at most four fields share a row", suite(10, 10, 10, 10, 10, 10), [[25, 25, 25, 25], [50, 50]]],
    ["a lone field below a full row of four takes its last field", suite(20, 20, 20, 20, 20), [[34, 33, 33], [50, 50]]],
    ["a lone field heavier than 30 stays alone", suite(40, 40, 40), [[50, 50], [100]]],
  ])("%s", (_cas, champs, attendu) => {
    expect(lignes(champs)).toEqual(attendu);
  });

  it("lays out the university-choice form as 22/33/45, 34/22/22/22, 50/50, 100", () => {
    const agencement = agencementFormulaire(catalogueModules[0]!.champs);
    expect(lignes(catalogueModules[0]!.champs)).toEqual([[22, 33, 45], [34, 22, 22, 22], [50, 50], [100]]);
    expect(agencement["formation_visee"]).toEqual({
      cle: "formation_visee",
      profil: "etendu",
      poidsBase: 40,
      pourcentage: 45,
      ligneIndex: 0,
    });
    expect(agencement["type_procedure"]?.profil).toBe("genereux");
  });

  it("gives every field of every catalogue module one entry whose rows add up to 100", () => {
    for (const module of catalogueModules) {
      const agencement = agencementFormulaire(module.champs);
      expect(Object.keys(agencement)).toEqual(module.champs.map((champ) => champ.cle));
      for (const rangee of lignes(module.champs)) expect(rangee.reduce((a, b) => a + b, 0)).toBe(100);
    }
  });
});

describe("profilLargeur", () => {
  it.each<[ChampPresentable, string]>([
    [{ cle: "remarques", type: "texte" }, "pleine_largeur"],
    [{ cle: "programme_detail", type: "texte" }, "pleine_largeur"],
    [{ cle: "credits_ects", type: "montant" }, "compact"],
    [{ cle: "nb_enfants", type: "texte" }, "compact"],
    [{ cle: "annee", type: "texte", libelle: "Âge du candidat" }, "genereux"],
    [{ cle: "annee", type: "texte", libelle: "age du candidat" }, "compact"],
    [{ cle: "solde", type: "calcule" }, "modere"],
    [{ cle: "ref_dossier", type: "texte" }, "modere"],
    [{ cle: "voeu", type: "reference" }, "modere"],
    [{ cle: "choix", type: "select", options: ["Oui", "Non"] }, "modere"],
    [{ cle: "choix", type: "select", options: ["Une option vraiment très longue"] }, "genereux"],
    [{ cle: "consulat_choisi", type: "select", options: ["Oui"] }, "genereux"],
    [{ cle: "email", type: "texte" }, "etendu"],
    [{ cle: "contact", type: "texte", libelle: "Nom complet du garant" }, "etendu"],
    [{ cle: "logement", type: "texte" }, "genereux"],
    [{ cle: "contact", type: "texte", libelle: "Adresse postale" }, "genereux"],
    [{ cle: "telephone_garant", type: "texte" }, "modere"],
    [{ cle: "contact", type: "texte", libelle: "Ville de naissance" }, "modere"],
    [{ cle: "precision_courte", type: "texte", court: true }, "modere"],
    [{ cle: "precision", type: "texte" }, "genereux"],
  ])("gives %j the profile %s", (champ, attendu) => {
    expect(profilLargeur(champ)).toBe(attendu);
  });
});

describe("attributsChampFormulaire", () => {
  it("carries the percentage, profile, row and phone width of a laid out field", () => {
    const module = catalogueModules[0]!;
    const agencement = agencementFormulaire(module.champs);
    const mobiles = colonnesMobiles(module.champs);
    expect(attributsChampFormulaire(agencement["date_limite"], mobiles["date_limite"])).toEqual({
      "data-mob-col": mobiles["date_limite"],
      "data-ratio-pct": 22,
      "data-profil-largeur": "modere",
      "data-ligne-form": 1,
      style: { "--veldor-ratio": "22%" },
    });
  });

  it("marks a field without layout entry as narrow or not, full width on phones by default", () => {
    expect(attributsChampFormulaire(undefined, undefined, true)).toEqual({ "data-mob-col": "full", "data-court": "1" });
    expect(attributsChampFormulaire(undefined, "half")).toEqual({ "data-mob-col": "half" });
  });
});
