// The copy of the owner's data handed to the LAN server for guests: read
// from the store at the moment of the push.
import type { Invitation } from "../access/invitations";
import { ouvrirBase } from "../store/base";
import { toutesLesPiecesJointes } from "../store/piecesJointes";
import { lireTombstones } from "../store/tombstones";
import { IDENTIFIANT_PAQUET, NOM_APPLICATION, VERSION_APPLICATION } from "../socle/identite";
import { fusionnerStructure, type Structure } from "../socle/structure";
import { lireTablesParTranches } from "./tranches";

const valeurDe = (entree: unknown): unknown =>
  typeof entree === "object" && entree !== null ? (entree as { valeur?: unknown }).valeur : undefined;

/** Each invitation carries its expiry in milliseconds, which the server compares. */
function avecExpirationMs(invitations: readonly unknown[]): unknown[] {
  return invitations.map((invitation) => {
    if (typeof invitation !== "object" || invitation === null) return invitation;
    const { expire_le, expire_le_ms } = invitation as Partial<Invitation>;
    if (expire_le_ms !== undefined && expire_le_ms !== null) return invitation;
    return { ...invitation, expire_le_ms: Date.parse(String(expire_le)) };
  });
}

/** What a push carries besides the tables; small, so read whole at every push. */
export interface ListesSnapshot {
  structure: unknown;
  comptes: unknown[];
  invitations: unknown[];
  tombstones: unknown[];
  /** Names and sizes of the attached files, never their bytes. */
  pieces_jointes: unknown[];
}

export const MEMBRES_LISTES = ["structure", "comptes", "invitations", "tombstones", "pieces_jointes"] as const;

/** What guests may know of an attached file. */
async function lirePiecesPartagees(): Promise<unknown[]> {
  return (await toutesLesPiecesJointes())
    .sort((a, b) => a.ajoute_le.localeCompare(b.ajoute_le))
    .map(({ id, table, fiche_id, nom_fichier, type_media, taille, ajoute_le, ajoute_par }) => ({
      id,
      table,
      id_fiche: fiche_id,
      nom_fichier,
      type_media,
      taille,
      ajoute_le,
      ajoute_par,
    }));
}

/** `structure` and `invitations` are the shell's copies, used when the store holds none. */
export async function lireListes(structure: Structure, invitations: readonly Invitation[]): Promise<ListesSnapshot> {
  const base = await ouvrirBase();
  const transaction = base.transaction(["comptes", "parametres", "meta"], "readonly");
  const [comptes, structureStockee, invitationsStockees] = await Promise.all([
    transaction.objectStore("comptes").getAll(),
    transaction.objectStore("parametres").get("structure"),
    transaction.objectStore("meta").get("invitations_equipe"),
  ]);
  const structureLue = valeurDe(structureStockee);
  const invitationsLues = valeurDe(invitationsStockees);
  return {
    structure: structureLue === undefined ? structure : fusionnerStructure(structureLue),
    comptes,
    invitations: avecExpirationMs(Array.isArray(invitationsLues) ? invitationsLues : invitations),
    tombstones: await lireTombstones(),
    pieces_jointes: await lirePiecesPartagees(),
  };
}

/**
 * The whole snapshot as the host reads it, from the lists and each module
 * table's JSON text: put together as text, so that no single step writes
 * out every record at once.
 */
export function texteSnapshot(listes: ListesSnapshot, tables: Record<string, string>): string {
  const entete = JSON.stringify({
    app_nom: NOM_APPLICATION,
    app_version: VERSION_APPLICATION,
    identifiant_paquet: IDENTIFIANT_PAQUET,
    structure: listes.structure,
    comptes: listes.comptes,
    invitations: listes.invitations,
    pieces_jointes: listes.pieces_jointes,
  }).slice(0, -1);
  const textesTables = Object.entries(tables).map(([table, texte]) => `${JSON.stringify(table)}:${texte}`);
  return `${entete},"tables":{${textesTables.join(",")}},"tombstones":${JSON.stringify(listes.tombstones)}}`;
}

/** The snapshot text, read from the store at this moment. */
export async function construireSnapshot(structure: Structure, invitations: readonly Invitation[]): Promise<string> {
  const [listes, tables] = await Promise.all([lireListes(structure, invitations), lireTablesParTranches()]);
  return texteSnapshot(listes, tables);
}
