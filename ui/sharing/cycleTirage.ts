// The owner's pull cycle: take the guests' changes from the host, write
// them into the store, and push what changed.
import type { Invitation } from "../access/invitations";
import { EVENEMENT_DONNEES_TIREES } from "../socle/entreesEcrans";
import type { Structure } from "../socle/structure";
import { confirmerMutationsWifi, tirerMutationsWifi, type SessionWifi } from "./commandesHote";
import { appliquerLot, appliquerLotEnAttente, lotDejaStocke, lotVide, stockerLot, type ResultatLot } from "./lotTire";
import { joindreOctetsDuLot } from "./piecesRecues";
import { creerPousseur, type Pousseur } from "./poussee";

export const INTERVALLE_TIRAGE_MS = 2000;


export interface DependancesTirage {
  structure: () => Structure;
  invitations: () => Invitation[];
  surInvitations: (invitations: Invitation[]) => void;
  surComptesModifies: () => void;
  surMutationsAppliquees: () => void;
  surEtat: (maj: { sessions?: SessionWifi[]; revision?: number }) => void;
}

/**
 * One cycle function per owner's shell. A cycle that starts while another
 * runs does nothing. Errors end the cycle silently; the next tick tries again.
 */
export function creerCycleTirage(
  dependances: DependancesTirage,
  pousseur: Pousseur = creerPousseur(dependances),
): () => Promise<void> {
  let enCours = false;

  const rendreCompte = (resultat: ResultatLot | null) => {
    if (!resultat) return;
    if (resultat.comptesModifies) dependances.surComptesModifies();
    if (resultat.invitations) dependances.surInvitations(resultat.invitations);
    if (resultat.appliquees > 0) {
      dependances.surMutationsAppliquees();
      globalThis.dispatchEvent?.(new Event(EVENEMENT_DONNEES_TIREES));
    }
  };

  async function cycle(): Promise<void> {
    rendreCompte(await appliquerLotEnAttente());
    const tirage = await tirerMutationsWifi();
    const lot = { mutations: tirage.mutations, comptes_maj: tirage.comptes_maj, invitations_maj: tirage.invitations_maj };
    // The host hands a batch again until it hears it is stored: once stored here, it is
    // confirmed and never stored a second time (the window may have closed in between).
    const nouveau = tirage.lot === undefined || !(await lotDejaStocke(tirage.lot));
    // Attached files are stored with their bytes, read before the host may drop them.
    if (nouveau) lot.mutations = await joindreOctetsDuLot(lot.mutations);
    if (nouveau && !lotVide(lot)) await stockerLot(lot, tirage.lot);
    if (tirage.lot !== undefined) await confirmerMutationsWifi(tirage.lot);
    if (nouveau && !lotVide(lot)) rendreCompte(await appliquerLot(lot));
    dependances.surEtat({ sessions: tirage.sessions, revision: tirage.revision });
    await pousseur.pousser();
  }

  return async function cycleTirageWifi(): Promise<void> {
    if (enCours) return;
    enCours = true;
    try {
      await cycle();
    } catch {
      // Silent by design; a pulled batch not applied stays stored.
    } finally {
      enCours = false;
    }
  };
}
