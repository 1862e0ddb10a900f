import { describe, expect, it } from "vitest";
import { catalogueModules } from "./catalogue";
import { colonnesMobiles, presentationChamp } from "./presentation";
import type { ChampPresentable } from "./types";

const tousLesChamps = catalogueModules.flatMap((module) =>
  module.champs.map((champ) => ({ module: module.id, champ })),
);

describe("presentationChamp sur le catalogue", () => {
  it("ne change que les libellés de montants, l'étape et deux notes trop longues", () => {
    const changes = Object.fromEntries(
      tousLesChamps
        .map(({ module, champ }) => [`${module}.${champ.cle}`, champ.libelle, presentationChamp(champ).label])
        .filter(([, libelle, label]) => libelle !== label)
        .map(([cle, , label]) => [cle, label]),
    );
    expect(changes).toEqual({
      "module1.montant_attendu": "Frais scolarité / CVEC (FCFA)",
      "module1.montant_verse": "Acompte versé (FCFA)",
      "module1.reste_a_payer": "Reste scolarité (FCFA)",
      "module2.montant_attendu": "Frais légalisation (FCFA)",
      "module2.montant_verse": "Déjà payé (FCFA)",
      "module2.reste_a_payer": "Reste frais (FCFA)",
      "module3.type_etape": "Étape",
      "module3.montant_attendu": "Frais officiels (FCFA)",
      "module3.montant_verse": "Déjà réglé (FCFA)",
      "module3.reste_a_payer": "Reste frais (FCFA)",
      "module3.observations": "Questions clés &",
      "module4.montant_attendu": "Montant requis (FCFA)",
      "module4.montant_verse": "Déjà mobilisé (FCFA)",
      "module4.reste_a_payer": "Reste à réunir (FCFA)",
      "module4.observations": "N° suivi &",
      "module5.montant_mvt": "Montant (FCFA)",
    });
  });

  it("ne laisse partager une ligne de téléphone qu'aux champs courts et étroits", () => {
    const compatibles = tousLesChamps
      .filter(({ champ }) => presentationChamp(champ).compatibleDemiColonne)
      .map(({ module, champ }) => `${module}.${champ.cle}`);
    expect(compatibles).toEqual([
      "module1.code_voeu",
      "module1.statut",
      "module2.code_piece",
      "module2.statut",
      "module3.code_jalon",
      "module3.niveau_vise",
      "module3.statut",
      "module4.code_demarche",
      "module4.date_echeance",
      "module4.statut",
      "module5.reference_mvt",
      "module5.date_mvt",
      "module5.type_mouvement",
      "module5.mode_paiement",
      "module5.montant_mvt",
      "module5.statut",
    ]);
  });

  it("écrit la devise CDF après chaque montant et ne parle plus de FCFA", () => {
    const labels = tousLesChamps.map(({ champ }) => ({ champ, label: presentationChamp(champ, "CDF").label }));
    const montants = labels.filter(({ champ }) => champ.type === "montant" || champ.type === "calcule");
    expect(montants).toHaveLength(13);
    for (const { label } of montants) expect(label).toMatch(/^[^(]+ \(CDF\)$/);
    for (const { label } of labels) expect(label).not.toContain("FCFA");
  });

  it.each([
    ["module1", "type_procedure", "Saisir procédure eef", "Choisir une option"],
    ["module1", "etablissement_ville", "Saisir université & ville", "Renseigner : université & ville"],
    ["module1", "montant_attendu", "Ex. 25 000", "Chiffres uniquement (espaces auto)"],
    ["module1", "reste_a_payer", "Saisir reste scolarité", "Calcul automatique en temps réel"],
    ["module1", "statut", "Saisir statut vœu", "Choisir une option"],
    ["module3", "type_etape", "Saisir étape", "Choisir une option"],
    ["module3", "observations", "Précisions ou notes (facultatif)", "Notes facultatives"],
    ["module5", "date_mvt", "Saisir date opération", "Renseigner : date opération"],
    ["module5", "code_voeu", "Saisir vœu lié", "Renseigner : vœu lié"],
  ])("%s.%s : indication %j, aide %j", (idModule, cle, placeholder, hint) => {
    const champ = catalogueModules.find((m) => m.id === idModule)?.champs.find((c) => c.cle === cle);
    expect(champ).toBeDefined();
    if (!champ) return;
    const presentation = presentationChamp(champ);
    expect(presentation).toMatchObject({ placeholder, hint, labelComplet: champ.libelle });
    expect(presentation.tooltip).toBe(`${champ.libelle} — ${hint}`);
  });
});

describe("presentationChamp, règles du libellé court", () => {
  it.each<[ChampPresentable, string]>([
    [{ cle: "adresse", type: "texte", libelle: "Adresse complète du domicile, bâtiment et étage" }, "Adresse complète"],
    [{ cle: "frais", type: "texte", libelle: "Frais de dossier et de traduction" }, "Frais de dossier et"],
    [{ cle: "nom", type: "texte", libelle: "Nom extraordinairementlong et suite" }, "Nom extraordinairementlong"],
    [{ cle: "note", type: "texte", libelle: "Remarque : voir le dossier" }, "Remarque"],
    [{ cle: "note", type: "texte", libelle: "Rappel : dossier complet" }, "Rappel : dossier"],
    [{ cle: "naissance", type: "date", libelle: "  date de naissance  " }, "Date de naissance"],
    [{ cle: "numero", type: "texte", libelle: "Numéro de la carte d'étudiant" }, "N° carte d'étudiant"],
    [{ cle: "sans_libelle", type: "texte" }, "Sans_libelle"],
    [{ cle: "visa", type: "texte", libelle: "Officielle" }, "Officielle"],
    [{ cle: "prix", type: "montant", libelle: "Prix (XOF)" }, "Prix (FCFA)"],
    [{ cle: "ecart", type: "calcule", libelle: "Écart (XAF)" }, "Écart (FCFA)"],
    [{ cle: "part_famille", type: "calcule", libelle: "Part famille" }, "Part famille (FCFA)"],
    [{ cle: "moyenne_reste", type: "calcule", libelle: "Moyenne reste" }, "Moyenne reste"],
    [{ cle: "nombre_jours", type: "calcule", libelle: "Nombre de jours" }, "Nb jours"],
    [{ cle: "poids", type: "texte", libelle: "Poids (en kg)" }, "Poids"],
  ])("%j s'affiche %j", (champ, label) => {
    expect(presentationChamp(champ).label).toBe(label);
  });

  it.each<[ChampPresentable, string]>([
    [{ cle: "poids", type: "texte", libelle: "Poids (en kg)" }, "En kg"],
    [{ cle: "frais", type: "montant", libelle: "Frais (FCFA)" }, "Chiffres uniquement (espaces auto)"],
    [{ cle: "code", type: "texte", libelle: "Code (AUTO)" }, "Renseigner : code"],
    [{ cle: "code", type: "texte", libelle: "Code ( )" }, "Renseigner : code"],
  ])("%j a pour aide %j", (champ, hint) => {
    expect(presentationChamp(champ).hint).toBe(hint);
  });

  it("compte l'astérisque des champs obligatoires dans la largeur", () => {
    expect(presentationChamp({ cle: "c", type: "texte", libelle: "Code vœu", court: true }).largeurEmEstimee).toBe(4.36);
    expect(presentationChamp({ cle: "c", type: "texte", libelle: "Code vœu", obligatoire: true }).largeurEmEstimee).toBe(5.24);
  });

  it.each<[ChampPresentable, boolean]>([
    [{ cle: "c", type: "texte", libelle: "Code", court: true }, true],
    [{ cle: "c", type: "texte", libelle: "Code" }, false],
    [{ cle: "c", type: "reference", libelle: "Vœu", court: true }, false],
    [{ cle: "c", type: "textarea", libelle: "Note" }, false],
    [{ cle: "c", type: "select", libelle: "Choix", options: ["Vingt caractères pile"] }, false],
    [{ cle: "c", type: "select", libelle: "Choix", options: ["Vingt caractères pil"] }, true],
    [{ cle: "c", type: "date", libelle: "Date limite de dépôt" }, false],
    [{ cle: "c", type: "calcule", libelle: "Écart" }, true],
  ])("%j partage une ligne : %s", (champ, attendu) => {
    expect(presentationChamp(champ).compatibleDemiColonne).toBe(attendu);
  });
});

describe("colonnesMobiles", () => {
  const etroit = (cle: string): ChampPresentable => ({ cle, type: "date", libelle: "Date" });
  const large = (cle: string): ChampPresentable => ({ cle, type: "textarea", libelle: "Notes" });

  it.each<[string, ChampPresentable[], Record<string, "half" | "full">]>([
    ["deux étroits se partagent la ligne", [etroit("a"), etroit("b")], { a: "half", b: "half" }],
    ["un étroit isolé entre deux larges prend la ligne", [large("a"), etroit("b"), large("c")], { a: "full", b: "full", c: "full" }],
    ["le dernier étroit sans voisin prend la ligne", [etroit("a"), etroit("b"), etroit("c")], { a: "half", b: "half", c: "full" }],
    ["un étroit suivi d'un large prend la ligne", [etroit("a"), large("b"), etroit("c"), etroit("d")], { a: "full", b: "full", c: "half", d: "half" }],
    ["aucun champ", [], {}],
  ])("%s", (_, champs, attendu) => {
    expect(colonnesMobiles(champs, "FCFA")).toEqual(attendu);
  });

  it("range les formulaires du catalogue", () => {
    const demi = catalogueModules.map((module) =>
      Object.entries(colonnesMobiles(module.champs, "FCFA"))
        .filter(([, largeur]) => largeur === "half")
        .map(([cle]) => cle),
    );
    expect(demi).toEqual([
      [],
      [],
      [],
      ["code_demarche", "date_echeance"],
      ["reference_mvt", "date_mvt", "mode_paiement", "montant_mvt"],
    ]);
    expect(Object.keys(colonnesMobiles(catalogueModules[0]?.champs ?? [], "FCFA"))).toHaveLength(10);
  });
});
