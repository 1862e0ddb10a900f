// Merging by record version, and the resolution of the conflicts it finds.
import type { Fiche, TableModule } from "../catalogue";
import { dansTransaction, estTableModule } from "./base";
import { consignerHistorique, MAGASIN_HISTORIQUE } from "./historique";
import { ajouterAuJournal } from "./journal";

/** Where a conflict was found: a sync package on this device, or the LAN server answering a guest. */
export type SourceConflit = "paquet" | "wifi";

/** Two versions of one record changed apart; held in memory until the user picks one. */
export interface Conflit {
  table: string;
  id: string;
  local: Fiche;
  distant: Fiche;
  source: SourceConflit;
}

export type ChoixConflit = "local" | "distant";

export interface ResultatFusion {
  ajoutes: Fiche[];
  remplaces: Fiche[];
  conflits: Conflit[];
}

/** Fields that every write changes: two records differing only there hold the same data. */
const CHAMPS_DE_REVISION = new Set(["modifie_le", "op_uuid"]);

const version = (fiche: Fiche | undefined): number => Number(fiche?.version_enregistrement) || 0;

/** Versions compared as the conflict dialog and the resolution show them: 1 when missing. */
export const versionAffichee = (fiche: Fiche): number => Number(fiche.version_enregistrement) || 1;

function memeValeur(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  return JSON.stringify(a) === JSON.stringify(b);
}

/** True when the records differ in a field other than `modifie_le` and `op_uuid`; a one-sided field counts. */
export function differentHorsRevision(a: Fiche, b: Fiche): boolean {
  const cles = new Set([...Object.keys(a), ...Object.keys(b)]);
  for (const cle of cles) {
    if (CHAMPS_DE_REVISION.has(cle)) continue;
    if (Object.hasOwn(a, cle) !== Object.hasOwn(b, cle) || !memeValeur(a[cle], b[cle])) return true;
  }
  return false;
}

/**
 * Sorts incoming records against the local ones: unknown here, newer, the
 * same version changed apart (a conflict), or older (ignored). Records are
 * taken whole; local tombstones do not filter what comes in.
 */
export function fusionnerParVersion(
  locales: readonly Fiche[],
  distantes: readonly Fiche[],
  table: string,
): ResultatFusion {
  const parId = new Map(locales.map((fiche) => [String(fiche.id), fiche]));
  const resultat: ResultatFusion = { ajoutes: [], remplaces: [], conflits: [] };
  for (const distant of distantes) {
    const local = parId.get(String(distant.id));
    if (!local) resultat.ajoutes.push(distant);
    else if (version(distant) > version(local)) resultat.remplaces.push(distant);
    else if (version(distant) === version(local) && differentHorsRevision(local, distant)) {
      resultat.conflits.push({ table, id: String(distant.id), local, distant, source: "paquet" });
    }
  }
  return resultat;
}

export interface ResultatResolution {
  fiche: Fiche;
  message: string;
}

/**
 * Stores the chosen side above both versions, with a new `op_uuid`, so the
 * choice wins the next merge on either device; journals the choice with it.
 */
export async function resoudreConflit(
  conflit: Conflit,
  choix: ChoixConflit,
  utilisateur: string,
): Promise<ResultatResolution> {
  const table = conflit.table;
  if (!estTableModule(table)) throw new Error(`Table de module inconnue : ${table}.`);
  const nouvelleVersion = Math.max(versionAffichee(conflit.local), versionAffichee(conflit.distant)) + 1;
  const fiche: Fiche = {
    ...(choix === "local" ? conflit.local : conflit.distant),
    id: conflit.id,
    version_enregistrement: nouvelleVersion,
    op_uuid: crypto.randomUUID(),
    modifie_le: new Date().toISOString(),
  };
  await dansTransaction([table as TableModule, "journal", MAGASIN_HISTORIQUE], async (transaction) => {
    const stockee = (await transaction.objectStore(table).get(conflit.id)) as Fiche | undefined;
    await transaction.objectStore(table).put(fiche);
    await consignerHistorique(transaction, table, stockee, fiche, utilisateur, stockee ? "modification" : "restauration");
    await ajouterAuJournal(
      transaction,
      utilisateur,
      choix === "local" ? "CONFLIT_RESOLU_LOCAL" : "CONFLIT_RESOLU_DISTANT",
      `${table}:${conflit.id}`,
      `version=${nouvelleVersion}`,
    );
  });
  const suite = choix === "local" ? "(version locale conservée)" : "(version distante appliquée)";
  return { fiche, message: `Conflit résolu sur ${conflit.id.slice(0, 10)} ${suite}.` };
}
