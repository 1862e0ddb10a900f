// A batch of guest changes taken from the host. The host forgets a batch as
// soon as it hands it over, so the batch is kept in the store until it is
// applied: an error or a closed window cannot lose guests' changes.
import type { Compte } from "../access/comptes";
import type { Invitation } from "../access/invitations";
import { dansTransaction, estTableModule, ecrireValeur, lireValeur } from "../store/base";
import { enregistrerFiche, supprimerFiches } from "../store/fiches";
import type { MutationTiree } from "./commandesHote";

export interface LotTire {
  mutations: MutationTiree[];
  comptes_maj?: unknown;
  invitations_maj?: unknown;
}

export interface ResultatLot {
  /** Mutations written into the store. */
  appliquees: number;
  comptesModifies: boolean;
  invitations?: Invitation[];
}

const CLE_LOT = "lot_wifi_en_attente";

const estObjet = (valeur: unknown): valeur is Record<string, unknown> =>
  typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);

const texteNonVide = (valeur: unknown): valeur is string => typeof valeur === "string" && valeur !== "";

export const lotVide = (lot: LotTire): boolean =>
  lot.mutations.length === 0 &&
  !(Array.isArray(lot.comptes_maj) && lot.comptes_maj.length > 0) &&
  !Array.isArray(lot.invitations_maj);

export async function lireLotEnAttente(): Promise<LotTire | null> {
  const lot = await lireValeur("meta", CLE_LOT);
  if (!estObjet(lot)) return null;
  return { ...lot, mutations: Array.isArray(lot.mutations) ? lot.mutations.filter(estObjet) : [] };
}

export function stockerLot(lot: LotTire | null): Promise<void> {
  return dansTransaction(["meta"], (transaction) => ecrireValeur(transaction, "meta", CLE_LOT, lot));
}

/** Writes one pulled mutation; anything but a module table's upsert or delete is skipped. */
async function appliquerMutation(mutation: MutationTiree): Promise<boolean> {
  if (!estTableModule(mutation.table)) return false;
  const auteur = texteNonVide(mutation.utilisateur) ? mutation.utilisateur : "collab_wifi";
  if (mutation.type === "upsert" && estObjet(mutation.record)) {
    await enregistrerFiche(mutation.table, mutation.record, auteur, false);
    return true;
  }
  if (mutation.type === "delete" && texteNonVide(mutation.id)) {
    await supprimerFiches(mutation.table, [mutation.id], auteur);
    return true;
  }
  return false;
}

async function remplacerComptes(comptes: readonly unknown[]): Promise<void> {
  await dansTransaction(["comptes"], async (transaction) => {
    const magasin = transaction.objectStore("comptes");
    for (const compte of comptes) {
      if (estObjet(compte) && texteNonVide(compte.id)) await magasin.put(compte as unknown as Compte);
    }
  });
}

function remplacerInvitations(invitations: readonly unknown[]): Promise<void> {
  return dansTransaction(["meta"], (transaction) => ecrireValeur(transaction, "meta", "invitations_equipe", invitations));
}

/**
 * Applies a batch in order, then clears it from the store. On an error the
 * part not yet applied stays stored for the next try, and the error is raised.
 */
export async function appliquerLot(lot: LotTire): Promise<ResultatLot> {
  const resultat: ResultatLot = { appliquees: 0, comptesModifies: false };
  let restant = lot;
  try {
    for (const [rang, mutation] of lot.mutations.entries()) {
      restant = { ...lot, mutations: lot.mutations.slice(rang) };
      if (await appliquerMutation(mutation)) resultat.appliquees += 1;
    }
    restant = { ...lot, mutations: [] };
    if (Array.isArray(lot.comptes_maj) && lot.comptes_maj.length > 0) {
      await remplacerComptes(lot.comptes_maj);
      resultat.comptesModifies = true;
      restant = { mutations: [], invitations_maj: lot.invitations_maj };
    }
    if (Array.isArray(lot.invitations_maj)) {
      await remplacerInvitations(lot.invitations_maj);
      resultat.invitations = lot.invitations_maj as Invitation[];
    }
  } catch (erreur) {
    // Replays are harmless: a record already written carries the same op_uuid.
    await stockerLot(restant).catch(() => undefined);
    throw erreur;
  }
  await stockerLot(null);
  return resultat;
}

/** Applies the batch that an earlier error or a closed window left in the store, if any. */
export async function appliquerLotEnAttente(): Promise<ResultatLot | null> {
  const lot = await lireLotEnAttente();
  return lot ? appliquerLot(lot) : null;
}
