// What the conflict dialog shows of a conflict: the module, the badge of its
// source and one row per compared field.
import { catalogueModules } from "../catalogue";
import { versionAffichee, type Conflit } from "../store/conflits";

export interface LigneComparaison {
  cle: string;
  libelle: string;
  local: string;
  distant: string;
  differente: boolean;
}

/** Bookkeeping fields: the dialog compares what the user typed. */
const CHAMPS_MASQUES = new Set([
  "id",
  "op_uuid",
  "cree_le",
  "modifie_le",
  "version_enregistrement",
  "est_exemple",
  "est_formation",
]);

export function texteValeur(valeur: unknown): string {
  if (valeur === undefined || valeur === null || valeur === "") return "—";
  if (typeof valeur === "object") return JSON.stringify(valeur);
  return String(valeur);
}

export function titreConflits(restants: number): string {
  return `Conflit de synchronisation (${restants} ${restants > 1 ? "restants" : "restant"})`;
}

export function nomModule(table: string): string {
  return catalogueModules.find((module) => module.table === table)?.nom ?? table;
}

export function badgeSource(conflit: Pick<Conflit, "source">): string {
  return conflit.source === "wifi" ? "Conflit Wi-Fi (HTTP 409)" : "Conflit paquet local (.json)";
}

export function entetesComparaison(conflit: Conflit): [string, string, string] {
  return [
    "Champ",
    `Ma version locale (v${versionAffichee(conflit.local)})`,
    `Version distante / Maître (v${versionAffichee(conflit.distant)})`,
  ];
}

/** The local record's keys, then the keys only the incoming one has; labels from the catalogue. */
export function lignesComparaison(conflit: Conflit): LigneComparaison[] {
  const champs = catalogueModules.find((module) => module.table === conflit.table)?.champs ?? [];
  const cles = [...new Set([...Object.keys(conflit.local), ...Object.keys(conflit.distant)])];
  return cles
    .filter((cle) => !CHAMPS_MASQUES.has(cle))
    .map((cle) => {
      const local = texteValeur(conflit.local[cle]);
      const distant = texteValeur(conflit.distant[cle]);
      const libelle = champs.find((champ) => champ.cle === cle)?.libelle ?? cle;
      return { cle, libelle, local, distant, differente: local !== distant };
    });
}
