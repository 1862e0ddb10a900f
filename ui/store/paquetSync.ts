// Plain sync packages: every record but the training ones, and the
// tombstones, merged record by record into another installation.
import { catalogueModules, type Fiche, type TableModule } from "../catalogue";
import { dansTransaction } from "./base";
import { fusionnerParVersion, type Conflit } from "./conflits";
import { TYPE_JSON, type SauverTexte } from "./fichiers";
import { lireJsonParTranches } from "./lectureJson";
import { lireTable } from "./lectures";
import { ecrireParLots, type Avancement, type Progression } from "./lots";
import { appliquerTombstones, lireTombstones, type Tombstone } from "./tombstones";
import { estListeDeFiches, estObjet } from "./validation";

export interface PaquetSync {
  version_format: 1;
  genere_le: string;
  tables: Record<TableModule, Fiche[]>;
  tombstones: Tombstone[];
}

export type ResultatImportPaquet =
  | { ok: true; message: string; ajoutes: number; remplaces: number; supprimes: number; conflits: Conflit[] }
  | { ok: false; message: string };

export const MESSAGE_PAQUET_INVALIDE = "Fichier de synchronisation invalide.";

export async function construirePaquetSync(): Promise<PaquetSync> {
  const tables = {} as Record<TableModule, Fiche[]>;
  for (const module of catalogueModules) {
    tables[module.table] = (await lireTable(module.table)).filter((fiche) => fiche.est_formation !== true);
  }
  return { version_format: 1, genere_le: new Date().toISOString(), tables, tombstones: await lireTombstones() };
}

export async function exporterPaquetSync(sauver: SauverTexte): Promise<{ ok: boolean; message: string }> {
  const paquet = await construirePaquetSync();
  const resultat = await sauver(`sync-orv-${Date.now()}.json`, TYPE_JSON, JSON.stringify(paquet, null, 2));
  if (!resultat.ok) return resultat;
  return {
    ok: true,
    message: `Paquet de synchronisation exporté (incluant ${paquet.tombstones.length} suppression(s)). ${resultat.message}`,
  };
}

/** The module tables a package carries, once every one of them is known to hold records with an `id`. */
function tablesDuPaquet(paquet: unknown): { tables: [TableModule, Fiche[]][]; tombstones: unknown[] } | null {
  if (!estObjet(paquet)) return null;
  const tombstones = Array.isArray(paquet.tombstones) ? paquet.tombstones : [];
  const source = estObjet(paquet.tables) ? paquet.tables : null;
  if (!source && !Array.isArray(paquet.tombstones)) return null;
  const tables: [TableModule, Fiche[]][] = [];
  for (const { table } of catalogueModules) {
    const fiches = source?.[table];
    if (fiches === undefined) continue;
    if (!estListeDeFiches(fiches)) return null;
    tables.push([table, fiches]);
  }
  return { tables, tombstones };
}

/**
 * Applies the package's tombstones, then merges each table by version:
 * added and newer records are written whole, conflicts are returned for the
 * user to settle. Not one transaction: running it again is harmless.
 */
export async function importerPaquetSync(
  fichier: Blob | string,
  utilisateur: string,
  progression?: Progression,
): Promise<ResultatImportPaquet> {
  try {
    const lu = tablesDuPaquet(await lireJsonParTranches(typeof fichier === "string" ? fichier : await fichier.text()));
    if (!lu) return { ok: false, message: MESSAGE_PAQUET_INVALIDE };
    const supprimes = lu.tombstones.length > 0 ? await appliquerTombstones(lu.tombstones, utilisateur) : 0;
    const avancement: Avancement = { faites: 0, total: 0, progression };
    const fusions = [];
    for (const [table, distantes] of lu.tables) {
      const fusion = fusionnerParVersion(await lireTable(table), distantes, table);
      avancement.total += fusion.ajoutes.length + fusion.remplaces.length;
      fusions.push({ table, ...fusion });
    }
    progression?.(0, avancement.total);
    for (const { table, ajoutes, remplaces } of fusions) {
      await dansTransaction([table], (transaction) => ecrireParLots(transaction, table, [...ajoutes, ...remplaces], avancement));
    }
    const ajoutes = fusions.reduce((n, fusion) => n + fusion.ajoutes.length, 0);
    const remplaces = fusions.reduce((n, fusion) => n + fusion.remplaces.length, 0);
    const conflits = fusions.flatMap((fusion) => fusion.conflits);
    return {
      ok: true,
      ajoutes,
      remplaces,
      supprimes,
      conflits,
      message: `Synchronisation : ${ajoutes} ajouté(s), ${remplaces} mis à jour, ${supprimes} supprimé(s), ${conflits.length} conflit(s) à arbitrer.`,
    };
  } catch {
    return { ok: false, message: MESSAGE_PAQUET_INVALIDE };
  }
}
