import { openDB, type IDBPDatabase, type IDBPTransaction } from "idb";
import { catalogueModules, type DefinitionModule, type TableModule } from "../catalogue";
import { nouvellesEcritures, suivreTransaction, validerEcritures } from "./ecritures";

export const IDENTIFIANT_PAQUET = "com.veldor.orvanel";

export const NOM_BASE = `veldor_${IDENTIFIANT_PAQUET.replace(/[^A-Za-z0-9]/g, "_")}`;
/** 2 added the records' history and their attachments; opening an older database adds the missing stores and keeps the rest. */
export const VERSION_BASE = 2;

export type Base = IDBPDatabase<unknown>;
export type TransactionEcriture = IDBPTransaction<unknown, string[], "readwrite">;

interface DescriptionMagasin {
  nom: string;
  clePrimaire: string;
  index: string[];
}

/** Key path first, then the indexes: the base names and the first four columns, without blanks or repeats. */
function indexDuModule(module: Pick<DefinitionModule, "colonnes">): string[] {
  const noms = ["id", "cree_le", "est_exemple", "est_formation", ...module.colonnes.slice(0, 4)];
  return noms.filter((nom, position) => nom !== "" && noms.indexOf(nom) === position).slice(1);
}

export const tablesModules: readonly TableModule[] = catalogueModules.map((module) => module.table);

export function estTableModule(table: unknown): table is TableModule {
  return tablesModules.includes(table as TableModule);
}

function magasinsDeLaBase(): DescriptionMagasin[] {
  return [
    { nom: "comptes", clePrimaire: "id", index: ["identifiant", "role", "actif"] },
    { nom: "parametres", clePrimaire: "cle", index: [] },
    { nom: "journal", clePrimaire: "id", index: ["horodatage", "action", "cible"] },
    { nom: "meta", clePrimaire: "cle", index: [] },
    { nom: "formation", clePrimaire: "id", index: ["apprenant_id", "module_id", "etat"] },
    { nom: "historique", clePrimaire: "id", index: ["cible"] },
    { nom: "pieces_jointes", clePrimaire: "id", index: ["cle_fiche"] },
    ...catalogueModules.map((module) => ({
      nom: module.table,
      clePrimaire: "id",
      index: indexDuModule(module),
    })),
  ];
}

let connexion: Promise<Base> | null = null;

export function ouvrirBase(): Promise<Base> {
  connexion ??= openDB(NOM_BASE, VERSION_BASE, {
    upgrade(base) {
      for (const magasin of magasinsDeLaBase()) {
        if (base.objectStoreNames.contains(magasin.nom)) continue;
        const cree = base.createObjectStore(magasin.nom, { keyPath: magasin.clePrimaire });
        for (const index of magasin.index) cree.createIndex(index, index);
      }
    },
    // Another window wants a newer schema, or the engine closed us: let go, reopen on next use.
    blocking() {
      fermerBase();
    },
    terminated() {
      connexion = null;
    },
  });
  const enCours = connexion;
  enCours.catch(() => {
    if (connexion === enCours) connexion = null;
  });
  return enCours;
}

/** Closes the shared connection; the next operation opens a new one. */
export function fermerBase(): void {
  const enCours = connexion;
  connexion = null;
  enCours?.then((base) => base.close()).catch(() => undefined);
}

/**
 * Runs `travail` in one read-write transaction over `magasins`. Any error,
 * from a request or from the code, aborts the whole transaction and is
 * raised to the caller: nothing of the work is kept.
 */
export async function dansTransaction<T>(
  magasins: string[],
  travail: (transaction: TransactionEcriture) => Promise<T>,
): Promise<T> {
  const base = await ouvrirBase();
  const transaction = base.transaction(magasins, "readwrite");
  const fin = transaction.done;
  const ecrites = nouvellesEcritures();
  try {
    const resultat = await travail(suivreTransaction(transaction, ecrites));
    await fin;
    validerEcritures(ecrites);
    return resultat;
  } catch (erreur) {
    try {
      transaction.abort();
    } catch {
      // Already aborted by the failed request.
    }
    await fin.catch(() => undefined);
    throw erreur;
  }
}

type MagasinCleValeur = "meta" | "parametres";

/** `valeur` of a {cle, valeur} entry of `meta` or `parametres`, inside `transaction` when one is given. */
export async function lireValeur(magasin: MagasinCleValeur, cle: string, transaction?: TransactionEcriture): Promise<unknown> {
  const entree: unknown = transaction
    ? await transaction.objectStore(magasin).get(cle)
    : await (await ouvrirBase()).get(magasin, cle);
  return typeof entree === "object" && entree !== null ? (entree as { valeur?: unknown }).valeur : undefined;
}

export async function ecrireValeur(
  transaction: TransactionEcriture,
  magasin: MagasinCleValeur,
  cle: string,
  valeur: unknown,
): Promise<void> {
  await transaction.objectStore(magasin).put({ cle, valeur });
}
