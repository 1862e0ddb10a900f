// A batch of guest changes taken from the host. The host hands the same batch
// at every pull until told it is stored; the batch is then kept in the store
// until it is applied: an error or a closed window can neither lose guests'
// changes nor write one twice.
import type { Compte } from "../access/comptes";
import { LIMITE_INVITATIONS, type Invitation } from "../access/invitations";
import { dansTransaction, estTableModule, ecrireValeur, lireValeur, type TransactionEcriture } from "../store/base";
import { enregistrerFiche, supprimerFiches } from "../store/fiches";
import { recevoirPieceJointe } from "../store/piecesJointes";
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
/** Name of the last batch stored: handed again (its confirmation lost), it is not stored twice. */
const CLE_DERNIER_LOT = "lot_wifi_dernier";
/** How many mutations of the stored batch are already written: moved in the same transaction as each write. */
const CLE_RANG = "lot_wifi_applique";

const estObjet = (valeur: unknown): valeur is Record<string, unknown> =>
  typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);

const texteNonVide = (valeur: unknown): valeur is string => typeof valeur === "string" && valeur !== "";

export const lotVide = (lot: LotTire): boolean =>
  lot.mutations.length === 0 &&
  !(Array.isArray(lot.comptes_maj) && lot.comptes_maj.length > 0) &&
  !Array.isArray(lot.invitations_maj);

/** The stored batch without the mutations already written, and how many those were. */
export async function lireLotEnAttente(): Promise<(LotTire & { dejaAppliquees: number }) | null> {
  const lot = await lireValeur("meta", CLE_LOT);
  if (!estObjet(lot)) return null;
  const rang = await lireValeur("meta", CLE_RANG);
  const dejaAppliquees = typeof rang === "number" && Number.isInteger(rang) && rang > 0 ? rang : 0;
  const mutations = Array.isArray(lot.mutations) ? lot.mutations.filter(estObjet) : [];
  return { ...lot, mutations: mutations.slice(dejaAppliquees), dejaAppliquees };
}

/** Stores a pulled batch (`null` clears the stored one), with its name when the host gave one. */
export function stockerLot(lot: LotTire | null, nom?: string): Promise<void> {
  return dansTransaction(["meta"], async (transaction) => {
    await ecrireValeur(transaction, "meta", CLE_LOT, lot);
    await ecrireValeur(transaction, "meta", CLE_RANG, 0);
    if (nom !== undefined) await ecrireValeur(transaction, "meta", CLE_DERNIER_LOT, nom);
  });
}

/** Whether the batch of that name was already stored (and so applied, or waiting to be). */
export async function lotDejaStocke(nom: string): Promise<boolean> {
  return (await lireValeur("meta", CLE_DERNIER_LOT)) === nom;
}

const noterRang = (rang: number) => (transaction: TransactionEcriture) => ecrireValeur(transaction, "meta", CLE_RANG, rang);

/**
 * Writes one pulled mutation, and the batch's progress with it, so that a
 * window closed at any moment leaves each mutation either written and
 * counted or neither. Anything but a module table's upsert, delete or attached
 * file (with its bytes) is skipped.
 */
async function appliquerMutation(mutation: MutationTiree, rang: number): Promise<boolean> {
  const auteur = texteNonVide(mutation.utilisateur) ? mutation.utilisateur : "collab_wifi";
  if (estTableModule(mutation.table) && mutation.type === "upsert" && estObjet(mutation.record)) {
    await enregistrerFiche(mutation.table, mutation.record, auteur, false, noterRang(rang));
    return true;
  }
  if (estTableModule(mutation.table) && mutation.type === "delete" && texteNonVide(mutation.id)) {
    await supprimerFiches(mutation.table, [mutation.id], auteur, noterRang(rang));
    return true;
  }
  const piece = mutation.piece;
  if (estTableModule(mutation.table) && mutation.type === "piece_jointe" && mutation.contenu && piece && texteNonVide(piece.id) && texteNonVide(piece.id_fiche)) {
    return recevoirPieceJointe(
      {
        id: piece.id,
        table: mutation.table,
        fiche_id: piece.id_fiche,
        nom_fichier: texteNonVide(piece.nom_fichier) ? piece.nom_fichier : "piece-jointe",
        ajoute_le: texteNonVide(piece.ajoute_le) ? piece.ajoute_le : new Date().toISOString(),
        ajoute_par: auteur,
      },
      mutation.contenu,
      noterRang(rang),
    );
  }
  await dansTransaction(["meta"], noterRang(rang));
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

/**
 * The host's statuses laid over the stored list. While a guest's use of an
 * invitation is waiting to be pulled, the host keeps its own list and ignores
 * the owner's pushes: an invitation made meanwhile is missing from the
 * host's list and must not be dropped here.
 */
function fusionnerInvitations(recues: readonly unknown[]): Promise<Invitation[]> {
  return dansTransaction(["meta"], async (transaction) => {
    const stockees = await lireValeur("meta", "invitations_equipe", transaction);
    const hote = recues.filter(estObjet);
    const parCode = new Map(hote.map((invitation) => [String(invitation.code), invitation]));
    const locales = Array.isArray(stockees) ? stockees.filter(estObjet) : [];
    const codesLocaux = new Set(locales.map((invitation) => String(invitation.code)));
    const fusion = [
      ...locales.map((invitation) => parCode.get(String(invitation.code)) ?? invitation),
      ...hote.filter((invitation) => !codesLocaux.has(String(invitation.code))),
    ].slice(0, LIMITE_INVITATIONS) as unknown as Invitation[];
    await ecrireValeur(transaction, "meta", "invitations_equipe", fusion);
    return fusion;
  });
}

/**
 * Applies a batch in order, then clears it from the store. On an error the
 * part not yet applied stays stored for the next try, and the error is raised.
 * `dejaAppliquees`: mutations of the stored batch written before `lot`'s first.
 */
export async function appliquerLot(lot: LotTire, dejaAppliquees = 0): Promise<ResultatLot> {
  const resultat: ResultatLot = { appliquees: 0, comptesModifies: false };
  for (const [rang, mutation] of lot.mutations.entries()) {
    if (await appliquerMutation(mutation, dejaAppliquees + rang + 1)) resultat.appliquees += 1;
  }
  // Replacing accounts and invitations whole is harmless to repeat.
  if (Array.isArray(lot.comptes_maj) && lot.comptes_maj.length > 0) {
    await remplacerComptes(lot.comptes_maj);
    resultat.comptesModifies = true;
  }
  if (Array.isArray(lot.invitations_maj)) {
    resultat.invitations = await fusionnerInvitations(lot.invitations_maj);
  }
  await stockerLot(null);
  return resultat;
}

/** Applies the batch that an earlier error or a closed window left in the store, if any. */
export async function appliquerLotEnAttente(): Promise<ResultatLot | null> {
  const lot = await lireLotEnAttente();
  return lot ? appliquerLot(lot, lot.dejaAppliquees) : null;
}
