import { describe, expect, it } from "vitest";
import { catalogueModules } from "./catalogue";
import { validerDateFr } from "./dates";

const CLES_MODULE = [
  "id",
  "nom",
  "nomCourt",
  "icone",
  "table",
  "objetCentral",
  "champs",
  "colonnes",
  "triDefaut",
  "indicateurs",
  "documents",
  "exemples",
];

const parModule = catalogueModules.map((module) => [module.id, module] as const);

describe("catalogueModules", () => {
  it("liste les cinq modules dans l'ordre, chacun avec sa table", () => {
    expect(catalogueModules.map((module) => `${module.id}:${module.table}`)).toEqual([
      "module1:voeux_universites",
      "module2:pieces_dossier",
      "module3:entretiens_tests",
      "module4:visa_logement",
      "module5:budget_campus",
    ]);
  });

  it("nomme les indicateurs de chaque module", () => {
    expect(catalogueModules.map((module) => module.indicateurs.map((i) => `${i.libelle}${i.estMontant ? " €" : ""}`))).toEqual([
      ["Total encaissé €", "Reste à recouvrer €", "Vœux (Soumis EEF)", "Total vœux"],
      ["Total encaissé €", "Reste à recouvrer €", "Dossier EEF (Validé sur EEF)", "Total dossier eef"],
      ["Total encaissé €", "Reste à recouvrer €", "Entretien & TCF (Réussi / Validé)", "Total entretien & tcf"],
      ["Total encaissé €", "Reste à recouvrer €", "Visa & AVI (Validé / Obtenu)", "Total visa & avi"],
      ["Total entrées €", "Total sorties €", "Solde net €", "Budget (Payé)"],
    ]);
  });

  it("trie le budget du plus récent au plus ancien, les autres par échéance croissante", () => {
    expect(catalogueModules.map((module) => `${module.triDefaut.colonne} ${module.triDefaut.sens}`)).toEqual([
      "date_limite asc",
      "date_echeance asc",
      "date_rdv asc",
      "date_echeance asc",
      "date_mvt desc",
    ]);
  });

  describe.each(parModule)("%s", (_, module) => {
    const cles = module.champs.map((champ) => champ.cle);

    it("porte toutes les clés d'une définition", () => {
      expect(Object.keys(module).sort()).toEqual([...CLES_MODULE].sort());
      expect(module.indicateurs).toHaveLength(4);
      expect(module.documents).toHaveLength(1);
    });

    it("a un seul statut, de clé statut, avec ses options", () => {
      const statuts = module.champs.filter((champ) => champ.type === "statut");
      expect(statuts.map((champ) => champ.cle)).toEqual(["statut"]);
      expect(statuts[0]?.options?.length).toBeGreaterThan(1);
    });

    it("ne cite dans ses colonnes et son tri que ses propres champs, sans doublon", () => {
      expect(module.colonnes).toHaveLength(6);
      for (const colonne of module.colonnes) expect(cles).toContain(colonne);
      expect(cles).toContain(module.triDefaut.colonne);
      expect(new Set(cles).size).toBe(cles.length);
    });

    it("exige tout sauf les notes et le montant calculé", () => {
      const facultatifs = module.champs.filter((champ) => !champ.obligatoire).map((champ) => champ.type);
      expect(facultatifs.every((type) => type === "textarea" || type === "calcule")).toBe(true);
      expect(module.champs.filter((champ) => champ.type === "textarea")).toHaveLength(1);
    });

    it("donne à chaque champ de type choix, référence ou calcul ce qu'il lui faut", () => {
      for (const champ of module.champs) {
        expect(Boolean(champ.options?.length), champ.cle).toBe(champ.type === "select" || champ.type === "statut");
        expect(champ.reference === "voeux_universites", champ.cle).toBe(champ.type === "reference");
        expect(typeof champ.calcule === "function", champ.cle).toBe(champ.type === "calcule");
      }
    });

    it("a trois exemples dont chaque valeur tient dans son champ", () => {
      expect(module.exemples).toHaveLength(3);
      for (const exemple of module.exemples) {
        const champsSaisis = module.champs.filter((champ) => champ.type !== "calcule");
        expect(Object.keys(exemple)).toEqual(champsSaisis.map((champ) => champ.cle));
        for (const champ of champsSaisis) {
          const valeur = exemple[champ.cle];
          if (champ.options) expect(champ.options, champ.cle).toContain(valeur);
          if (champ.type === "date") expect(validerDateFr(String(valeur)).valide, champ.cle).toBe(true);
          if (champ.type === "montant") expect(typeof valeur, champ.cle).toBe("number");
        }
      }
    });
  });

  it("relie les exemples à des vœux qui existent parmi les exemples du module 1", () => {
    const codesVoeux = catalogueModules[0]?.exemples.map((exemple) => exemple["code_voeu"]);
    const liens = catalogueModules.slice(1).flatMap((module) => module.exemples.map((exemple) => exemple["code_voeu"]));
    expect(liens).toHaveLength(12);
    for (const lien of liens) expect(codesVoeux).toContain(lien);
  });

  it("génère des codes CAI pour les pièces, alors que leurs exemples sont en PCE", () => {
    const pieces = catalogueModules[1];
    const code = pieces?.champs.find((champ) => champ.cle === "code_piece")?.auto?.(new Date(2026, 0, 1));
    expect(code).toMatch(/^CAI-2026-\d{4}$/);
    expect(pieces?.exemples.map((exemple) => exemple["code_piece"])).toEqual(["PCE-ORV-101", "PCE-ORV-102", "PCE-ORV-103"]);
  });
});
