import { dansTransaction, ouvrirBase, type TransactionEcriture } from "./base";
import { empreinteSha256 } from "./empreinte";

export interface EntreeJournal {
  id: string;
  horodatage: string;
  utilisateur: string;
  action: string;
  cible: string;
  details: string;
  hash_precedent: string;
  hash_courant: string;
}

export type ResultatVerification =
  | { intact: true; total: number }
  | { intact: false; total: number; anomalieIndex: number };

export const HASH_ORIGINE = "0".repeat(64);

function hashAttendu(entree: Omit<EntreeJournal, "id" | "hash_courant">): string {
  return empreinteSha256(
    [entree.hash_precedent, entree.horodatage, entree.utilisateur, entree.action, entree.cible, entree.details].join("|"),
  );
}

/**
 * Entries of one millisecond share their timestamp and their random ids say
 * nothing of the order, so within such a group the links of the chain give
 * it: the entry that follows `precedent`, else one that no other entry of the
 * group precedes, else the first one left.
 */
function ordonnerGroupe(groupe: EntreeJournal[], precedent: string | undefined): EntreeJournal[] {
  const restants = [...groupe];
  const ordonnes: EntreeJournal[] = [];
  let attendu = precedent;
  while (restants.length > 0) {
    const suivis = new Set(restants.map((entree) => entree.hash_courant));
    let position = restants.findIndex((entree) => entree.hash_precedent === attendu);
    if (position < 0) position = restants.findIndex((entree) => !suivis.has(entree.hash_precedent));
    const [entree] = restants.splice(Math.max(position, 0), 1) as [EntreeJournal];
    ordonnes.push(entree);
    attendu = entree.hash_courant;
  }
  return ordonnes;
}

/** Chain order: by `horodatage`, then by the links within one millisecond. */
function ordreDeChaine(entrees: EntreeJournal[], precedent: string | undefined): EntreeJournal[] {
  const triees = [...entrees].sort((a, b) => (a.horodatage < b.horodatage ? -1 : a.horodatage > b.horodatage ? 1 : 0));
  const ordonnees: EntreeJournal[] = [];
  let attendu = precedent;
  for (let debut = 0; debut < triees.length; ) {
    let fin = debut;
    while (fin < triees.length && triees[fin]?.horodatage === triees[debut]?.horodatage) fin += 1;
    const groupe = ordonnerGroupe(triees.slice(debut, fin), attendu);
    ordonnees.push(...groupe);
    attendu = groupe.at(-1)?.hash_courant;
    debut = fin;
  }
  return ordonnees;
}

/** The last entry in chain order, read inside the caller's transaction. */
async function derniereEntree(transaction: TransactionEcriture): Promise<EntreeJournal | undefined> {
  const index = transaction.objectStore("journal").index("horodatage");
  const curseur = await index.openCursor(null, "prev");
  if (!curseur) return undefined;
  const groupe = (await index.getAll(curseur.key)) as EntreeJournal[];
  return ordonnerGroupe(groupe, undefined).at(-1);
}

/**
 * Appends one entry inside the caller's transaction, so reading the last
 * entry and adding the new one cannot be split by another write. The
 * timestamp never goes below the last one: a clock set back would
 * otherwise put the new entry before its predecessor in the chain.
 */
export async function ajouterAuJournal(
  transaction: TransactionEcriture,
  utilisateur: string,
  action: string,
  cible: string,
  details: string,
): Promise<EntreeJournal> {
  const derniere = await derniereEntree(transaction);
  const maintenant = new Date().toISOString();
  const horodatage = derniere && derniere.horodatage > maintenant ? derniere.horodatage : maintenant;
  const sansHash = {
    horodatage,
    utilisateur,
    action,
    cible,
    details,
    hash_precedent: derniere?.hash_courant ?? HASH_ORIGINE,
  };
  const entree: EntreeJournal = { id: crypto.randomUUID(), ...sansHash, hash_courant: hashAttendu(sansHash) };
  await transaction.objectStore("journal").add(entree);
  return entree;
}

export function journaliser(utilisateur: string, action: string, cible: string, details: string): Promise<EntreeJournal> {
  return dansTransaction(["journal"], (transaction) => ajouterAuJournal(transaction, utilisateur, action, cible, details));
}

export async function verifierJournal(): Promise<ResultatVerification> {
  const base = await ouvrirBase();
  const entrees = ordreDeChaine((await base.getAllFromIndex("journal", "horodatage")) as EntreeJournal[], HASH_ORIGINE);
  let attendu = HASH_ORIGINE;
  for (const [position, entree] of entrees.entries()) {
    if (entree.hash_precedent !== attendu || hashAttendu(entree) !== entree.hash_courant) {
      return { intact: false, total: entrees.length, anomalieIndex: position };
    }
    attendu = entree.hash_courant;
  }
  return { intact: true, total: entrees.length };
}

/** The `nombre` most recent entries, newest first (the journal screen shows 80). */
export async function lireDerniersJournal(nombre = 80): Promise<EntreeJournal[]> {
  const base = await ouvrirBase();
  const lues: EntreeJournal[] = [];
  let curseur = await base.transaction("journal").store.index("horodatage").openCursor(null, "prev");
  // Read on to the end of the last millisecond so its entries can be put in order.
  while (curseur && (lues.length < nombre || curseur.key === lues.at(-1)?.horodatage)) {
    lues.push(curseur.value as EntreeJournal);
    curseur = await curseur.continue();
  }
  return ordreDeChaine(lues, undefined).reverse().slice(0, nombre);
}
