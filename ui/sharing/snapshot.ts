// The copy of the owner's data handed to the LAN server for guests: read
// from the store at the moment of the push, in one read transaction.
import type { Invitation } from "../access/invitations";
import { catalogueModules } from "../catalogue";
import { ouvrirBase } from "../store/base";
import { lireTombstones } from "../store/tombstones";
import { IDENTIFIANT_PAQUET, NOM_APPLICATION, VERSION_APPLICATION } from "../socle/identite";
import { fusionnerStructure, type Structure } from "../socle/structure";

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

/**
 * The snapshot text. `structure` and `invitations` are the shell's copies,
 * used when the store holds none.
 */
export async function construireSnapshot(structure: Structure, invitations: readonly Invitation[]): Promise<string> {
  const base = await ouvrirBase();
  const magasins = ["comptes", "parametres", "meta", ...catalogueModules.map((module) => module.table)];
  const transaction = base.transaction(magasins, "readonly");
  const [comptes, structureStockee, invitationsStockees, ...tables] = await Promise.all([
    transaction.objectStore("comptes").getAll(),
    transaction.objectStore("parametres").get("structure"),
    transaction.objectStore("meta").get("invitations_equipe"),
    ...catalogueModules.map((module) => transaction.objectStore(module.table).getAll()),
  ]);
  const tombstones = await lireTombstones();
  const structureLue = valeurDe(structureStockee);
  const invitationsLues = valeurDe(invitationsStockees);
  return JSON.stringify({
    app_nom: NOM_APPLICATION,
    app_version: VERSION_APPLICATION,
    identifiant_paquet: IDENTIFIANT_PAQUET,
    structure: structureLue === undefined ? structure : fusionnerStructure(structureLue),
    comptes,
    invitations: avecExpirationMs(Array.isArray(invitationsLues) ? invitationsLues : invitations),
    tables: Object.fromEntries(
      catalogueModules.map((module, rang) => [
        module.table,
        (tables[rang] as { est_formation?: unknown }[]).filter((fiche) => fiche.est_formation !== true),
      ]),
    ),
    tombstones,
  });
}
