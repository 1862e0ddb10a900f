// Start-up of the interface: guest or owner, accounts, settings and counts.
import { lireComptes, type Compte } from "../../access/comptes";
import { lireSessionUid } from "../../access/verrouillage";
import { lireParametre } from "../../store/lectures";
import { demarrerInvite } from "../../sharing/invite/demarrageInvite";
import type { DemarrageInvite } from "../../sharing/invite/useInvite";
import { demarrerPartage, telephoneParDefaut, type DemarragePartage } from "../../sharing/demarragePartage";
import { compterTables, lireTablesDepuisBase, type NombresFiches, type TablesLues } from "../../socle/comptage";
import { RAISON_DEMARRAGE } from "../session/inactivite";
import { fusionnerStructure, type Structure } from "../../socle/structure";
import { detecterModeInvite, type DetectionInvite } from "./detecterModeInvite";

export interface EtatDemarrage {
  detection: DetectionInvite;
  comptes: Compte[];
  compteCourant: Compte | null;
  verrouille: boolean;
  raisonVerrouillage: string;
  structure: Structure;
  nombres: NombresFiches;
  /** The records the dashboard reads (on a guest device, the owner's tables once signed in). */
  tables: TablesLues;
  /** Guest device: the session found at start-up, if any. */
  invite?: DemarrageInvite;
  /** Owner's device: the LAN server's state and the stored invitations. */
  partage?: DemarragePartage;
}

/**
 * Accounts in the order they were created: the store keeps them by their
 * random id, and "the first account" means the owner's on the lock screen.
 */
export async function lireComptesParCreation(): Promise<Compte[]> {
  return (await lireComptes()).sort((a, b) => String(a.cree_le).localeCompare(String(b.cree_le)));
}

export const lireStructure = async (): Promise<Structure> => fusionnerStructure(await lireParametre("structure"));

/**
 * The owner's device: the account named by this window's session is unlocked
 * when it is active; otherwise the first stored account is preselected,
 * whatever its state, and the lock screen decides who may unlock.
 */
export async function demarrerProprietaire(detection: DetectionInvite): Promise<EtatDemarrage> {
  // Guests' changes pulled before the window closed are written before anything is read.
  const partage = await demarrerPartage();
  const [comptes, structure, tables] = await Promise.all([lireComptesParCreation(), lireStructure(), lireTablesDepuisBase()]);
  const uid = lireSessionUid();
  const session = uid === null ? undefined : comptes.find((compte) => compte.id === uid && compte.actif === true);
  return {
    detection,
    comptes,
    compteCourant: session ?? comptes[0] ?? null,
    verrouille: !session && comptes.length > 0,
    raisonVerrouillage: session || comptes.length === 0 ? "" : RAISON_DEMARRAGE,
    structure,
    nombres: compterTables(tables),
    tables,
    partage: { ...partage, telephoneDefaut: telephoneParDefaut(structure) },
  };
}

/** Guest devices work on the owner's snapshot; until signed in they only see the connect screen. */
async function demarrerAppareilInvite(detection: DetectionInvite): Promise<EtatDemarrage> {
  const { compte, structure, ...invite } = await demarrerInvite();
  return {
    detection,
    comptes: [],
    compteCourant: compte,
    verrouille: false,
    raisonVerrouillage: "",
    structure,
    nombres: compterTables(invite.tables),
    tables: invite.tables,
    invite,
  };
}

export async function demarrer(): Promise<EtatDemarrage> {
  const detection = await detecterModeInvite();
  return detection.estSecondaire ? demarrerAppareilInvite(detection) : demarrerProprietaire(detection);
}
