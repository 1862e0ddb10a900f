// Turns a module's records into the description of one A4 document: the sheet
// of one record, or a list with its totals row.
import {
  dateDuJourFr,
  estChampMontant,
  formaterMontant,
  lireNombre,
  type DefinitionChamp,
  type DefinitionModule,
  type ValeursFiche,
} from "../catalogue";
import { alignementCellule, LIGNE_ENTETE, preferencesParDefaut } from "../disposition";
import { gabaritPage } from "./gabarit";
import type { ContexteDocument, DescriptionDocument, Orientation, TypeDocument } from "./types";

/** Columns a landscape list fills up to before the page cut. */
const COLONNES_PAYSAGE = 9;

const champDe = (module: DefinitionModule, cle: string): DefinitionChamp | undefined =>
  module.champs.find((champ) => champ.cle === cle);

const estMontant = (champ: DefinitionChamp | undefined): boolean =>
  champ !== undefined && estChampMontant(champ.cle, champ.type);

const texte = (valeur: unknown): string => (valeur === undefined || valeur === null ? "" : String(valeur));

/** The value that names a record: its first list column, else the start of its id. */
function referenceFiche(module: DefinitionModule, fiche: ValeursFiche): string {
  const premiere = module.colonnes[0];
  const valeur = premiere === undefined ? "" : texte(fiche[premiere]).trim();
  return valeur || texte(fiche["id"]).slice(0, 8);
}

function partiesCommunes(titre: string, orientation: Orientation, signable: boolean, contexte: ContexteDocument) {
  return {
    titre,
    dateDocument: dateDuJourFr(contexte.maintenant ?? new Date()),
    structure: contexte.structure,
    signable,
    orientation,
  };
}

function descriptionFiche(
  module: DefinitionModule,
  fiche: ValeursFiche,
  titre: string,
  orientation: Orientation,
  signable: boolean,
  contexte: ContexteDocument,
): DescriptionDocument {
  const paires = module.champs.map((champ): [string, string] => {
    const valeur = estMontant(champ)
      ? formaterMontant(fiche[champ.cle] ?? 0, contexte.structure.devise)
      : texte(fiche[champ.cle]).trim() || "—";
    return [champ.libelle, valeur];
  });
  const communes = { ...partiesCommunes(titre, orientation, signable, contexte), reference: referenceFiche(module, fiche) };
  if (orientation === "portrait") {
    return {
      ...communes,
      entetes: ["Rubrique", "Information enregistrée"],
      lignes: paires,
      alignements: ["left", "left"],
      largeursColonnes: ["34%", "66%"],
    };
  }
  // Two pairs per row: the first half of the fields down the left, the rest down the right.
  const moitie = Math.ceil(paires.length / 2);
  const lignes = paires.slice(0, moitie).map((gauche, i) => [...gauche, ...(paires[i + moitie] ?? ["", ""])]);
  return {
    ...communes,
    entetes: ["Rubrique", "Information", "Rubrique", "Information"],
    lignes,
    alignements: ["left", "left", "left", "left"],
    largeursColonnes: ["19%", "31%", "19%", "31%"],
  };
}

/** The list columns, extended in landscape with the other short fields, cut to the page. */
function colonnesListe(module: DefinitionModule, orientation: Orientation): string[] {
  const colonnes = [...module.colonnes];
  if (orientation === "landscape") {
    for (const champ of module.champs) {
      if (colonnes.length >= COLONNES_PAYSAGE) break;
      if (champ.type !== "textarea" && !colonnes.includes(champ.cle)) colonnes.push(champ.cle);
    }
  }
  return colonnes.slice(0, gabaritPage(orientation).maxColonnes);
}

function descriptionListe(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  titre: string,
  orientation: Orientation,
  signable: boolean,
  contexte: ContexteDocument,
): DescriptionDocument {
  const preferences = contexte.preferences ?? preferencesParDefaut();
  const devise = contexte.structure.devise;
  const colonnes = colonnesListe(module, orientation).map((cle) => {
    const champ = champDe(module, cle);
    return { cle, champ, type: champ?.type ?? "", montant: estMontant(champ) };
  });
  const alignementsEntetes = colonnes.map((c) => alignementCellule(preferences, LIGNE_ENTETE, c.cle, c.type));
  const alignementsCellules = fiches.map((fiche) =>
    colonnes.map((c) => alignementCellule(preferences, texte(fiche["id"]), c.cle, c.type)),
  );
  const lignes = fiches.map((fiche) =>
    colonnes.map((c) => (c.montant ? formaterMontant(fiche[c.cle] ?? 0, devise) : texte(fiche[c.cle]))),
  );
  const avecTotaux = fiches.length >= 2 && colonnes.some((c) => c.montant);
  const ligneTotaux = avecTotaux
    ? colonnes.map((c, i) => {
        if (i === 0) return `TOTAL (${fiches.length})`;
        if (!c.montant) return "";
        return formaterMontant(
          fiches.reduce((somme, fiche) => somme + lireNombre(fiche[c.cle]), 0),
          devise,
        );
      })
    : undefined;
  const premiere = fiches.length === 1 ? fiches[0] : undefined;
  return {
    ...partiesCommunes(titre, orientation, signable, contexte),
    ...(premiere ? { reference: referenceFiche(module, premiere) } : {}),
    entetes: colonnes.map((c) => c.champ?.libelle ?? c.cle),
    lignes,
    ...(ligneTotaux ? { ligneTotaux } : {}),
    alignements: alignementsEntetes.map((a) => a.h),
    alignementsEntetes,
    alignementsCellules,
    densiteTableau: preferences.densiteGlobale,
  };
}

/**
 * The description of a record sheet (type `fiche` with exactly one record)
 * or of a list (any other case).
 */
export function construireDocument(
  module: DefinitionModule,
  fiches: readonly ValeursFiche[],
  titre: string,
  orientation: Orientation,
  type: TypeDocument,
  contexte: ContexteDocument,
  signable = true,
): DescriptionDocument {
  const seule = fiches.length === 1 ? fiches[0] : undefined;
  if (type === "fiche" && seule) return descriptionFiche(module, seule, titre, orientation, signable, contexte);
  return descriptionListe(module, fiches, titre, orientation, signable, contexte);
}
