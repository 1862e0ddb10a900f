/** The eight kinds of field a module can hold. */
export type TypeChamp =
  | "texte"
  | "textarea"
  | "select"
  | "statut"
  | "date"
  | "montant"
  | "reference"
  | "calcule";

export type IdModule = "module1" | "module2" | "module3" | "module4" | "module5";

export type TableModule =
  | "voeux_universites"
  | "pieces_dossier"
  | "entretiens_tests"
  | "visa_logement"
  | "budget_campus";

export type SensTri = "asc" | "desc";

/**
 * The values of one record, keyed by field. Records read back from the
 * database, a backup or a phone may hold anything, hence `unknown`.
 */
export type ValeursFiche = Record<string, unknown>;

/** Field values of a sample record, as the catalogue writes them. */
export type ValeursExemple = Readonly<Record<string, string | number>>;

export interface DefinitionChamp {
  readonly cle: string;
  readonly libelle: string;
  readonly type: TypeChamp;
  /** The record cannot be saved while the value is empty. */
  readonly obligatoire?: boolean;
  /** Narrow field that may share a form row. */
  readonly court?: boolean;
  /** Value proposed for a new record: a code or today's date. */
  readonly auto?: (maintenant?: Date) => string;
  /** Allowed values of `select` and `statut` fields, in display order. */
  readonly options?: readonly string[];
  /** Table whose records a `reference` field points to. */
  readonly reference?: TableModule;
  /** Derives a `calcule` field from the other values of the same record. */
  readonly calcule?: (valeurs: ValeursFiche) => number;
}

export interface DefinitionIndicateur {
  readonly libelle: string;
  readonly estMontant: boolean;
  /** Shown after a count when present. */
  readonly unite?: string;
  readonly formule: (fiches: readonly ValeursFiche[]) => number;
}

export interface DocumentModule {
  readonly nom: string;
}

export interface TriDefaut {
  readonly colonne: string;
  readonly sens: SensTri;
}

export interface DefinitionModule {
  readonly id: IdModule;
  readonly nom: string;
  readonly nomCourt: string;
  readonly icone: string;
  readonly table: TableModule;
  readonly objetCentral: string;
  readonly champs: readonly DefinitionChamp[];
  readonly colonnes: readonly string[];
  readonly triDefaut: TriDefaut;
  readonly indicateurs: readonly DefinitionIndicateur[];
  readonly documents: readonly DocumentModule[];
  readonly exemples: readonly ValeursExemple[];
}

/** Keys every stored record carries beside its module's own fields. */
export interface ChampsCommunsFiche {
  id: string;
  op_uuid: string;
  version_enregistrement: number;
  cree_le: string;
  modifie_le: string;
  est_exemple: boolean;
  est_formation: boolean;
}

export type Fiche = ChampsCommunsFiche & ValeursFiche;

export type ResultatDate = { valide: true; iso: string } | { valide: false; erreur: string };

export type ControleDate = { valide: true } | { valide: false; erreur: string };

export interface SegmentDate {
  debut: number;
  fin: number;
}

export interface Pays {
  readonly nom: string;
  readonly code: string;
  readonly indicatif: string;
  readonly devise: string;
  readonly deviseAffichee: string;
}

/** What a field definition needs to be laid out; the label may be missing. */
export type ChampPresentable = Pick<DefinitionChamp, "cle" | "type"> &
  Partial<Pick<DefinitionChamp, "libelle" | "obligatoire" | "court" | "options">>;

export interface PresentationChamp {
  label: string;
  labelComplet: string;
  placeholder: string;
  hint: string;
  tooltip: string;
  largeurEmEstimee: number;
  compatibleDemiColonne: boolean;
}

export type LargeurMobile = "half" | "full";
