// The host's sharing commands, as the interface calls them. The host answers
// JSON text; without the bridge (a plain browser) each gives a fixed answer.
import { invoquer, pontPresent } from "../socle/pontNatif";

export interface SessionWifi {
  token: string;
  identifiant: string;
  nom_complet: string;
  role: string;
  device_label: string;
  derniere_activite_ms: number;
}

export interface EtatServeur {
  actif: boolean;
  ip: string;
  port: number;
  /** Scheme, LAN address and port that guests open. */
  url_base: string;
  sessions: SessionWifi[];
  revision: number;
}

/** A file a guest attached to a record, as the host describes it (its bytes are read apart). */
export interface PieceRecue {
  id?: string;
  table?: string;
  id_fiche?: string;
  nom_fichier?: string;
  type_media?: string;
  taille?: number;
  sha256?: string;
  ajoute_le?: string;
  ajoute_par?: string;
}

export interface MutationTiree {
  op_uuid?: string;
  type?: string;
  table?: string;
  record?: Record<string, unknown>;
  id?: string;
  utilisateur?: string;
  piece?: PieceRecue;
  /** A piece's bytes, read from the host before the batch is stored; null when the host no longer had them. */
  contenu?: Blob | null;
}

export interface ResultatTirage {
  /** Name of the batch, to confirm once stored; absent when the host handed nothing. */
  lot?: string;
  mutations: MutationTiree[];
  comptes_maj?: unknown;
  invitations_maj?: unknown;
  sessions?: SessionWifi[];
  revision?: number;
}

export const PORT_WIFI = 47820;

export const etatServeurParDefaut: Readonly<EtatServeur> = Object.freeze({
  actif: false,
  ip: "127.0.0.1",
  port: PORT_WIFI,
  url_base: "",
  sessions: [],
  revision: 0,
});

export const hoteNatifPresent = pontPresent;

const origineDeLaPage = (): string => globalThis.location?.origin ?? "";

const estObjet = (valeur: unknown): valeur is Record<string, unknown> =>
  typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);

/** The host answers a JSON text; a value already parsed is taken as it is. */
function lireJson(reponse: unknown): unknown {
  return typeof reponse === "string" ? JSON.parse(reponse) : reponse;
}

const listeSessions = (valeur: unknown): SessionWifi[] | undefined =>
  Array.isArray(valeur) ? (valeur.filter(estObjet) as unknown as SessionWifi[]) : undefined;

/** The status object, each member checked and defaulted. */
export function lireEtatServeur(reponse: unknown): EtatServeur {
  const etat = lireJson(reponse);
  if (!estObjet(etat)) return { ...etatServeurParDefaut, sessions: [] };
  return {
    actif: etat.actif === true,
    ip: typeof etat.ip === "string" ? etat.ip : etatServeurParDefaut.ip,
    port: typeof etat.port === "number" ? etat.port : etatServeurParDefaut.port,
    url_base: typeof etat.url_base === "string" ? etat.url_base : "",
    sessions: listeSessions(etat.sessions) ?? [],
    revision: typeof etat.revision === "number" ? etat.revision : 0,
  };
}

export async function demarrerServeurWifi(snapshotJson: string, port = PORT_WIFI): Promise<EtatServeur> {
  if (!hoteNatifPresent()) return { ...etatServeurParDefaut, sessions: [], url_base: origineDeLaPage() };
  return lireEtatServeur(await invoquer("demarrer_serveur_wifi", { port, snapshotJson }));
}

export async function arreterServeurWifi(): Promise<void> {
  if (!hoteNatifPresent()) return;
  await invoquer("arreter_serveur_wifi");
}

/** Never fails: an unreadable or failing answer is the default state. */
export async function etatServeurWifi(): Promise<EtatServeur> {
  if (!hoteNatifPresent()) return { ...etatServeurParDefaut, sessions: [] };
  try {
    return lireEtatServeur(await invoquer("etat_serveur_wifi"));
  } catch {
    return { ...etatServeurParDefaut, sessions: [] };
  }
}

/** `revision`: the host's revision after the push, which names the copy the push left there. */
export interface ResultatPoussee {
  ok: boolean;
  revision: number;
}

function lirePoussee(reponse: unknown): ResultatPoussee {
  if (!estObjet(reponse)) throw new Error("Réponse inattendue de l'hôte.");
  return { ok: reponse.ok === true, revision: typeof reponse.revision === "number" ? reponse.revision : 0 };
}

export async function majSnapshotWifi(snapshotJson: string): Promise<ResultatPoussee> {
  if (!hoteNatifPresent()) return { ok: false, revision: 0 };
  return lirePoussee(lireJson(await invoquer("maj_snapshot_wifi", { snapshotJson })));
}

/** The changes since the push that answered the revision `base`; `ok` false when the host holds another copy. */
export async function majDeltaWifi(deltaJson: string): Promise<ResultatPoussee> {
  if (!hoteNatifPresent()) return { ok: false, revision: 0 };
  return lirePoussee(lireJson(await invoquer("maj_delta_wifi", { deltaJson })));
}

export async function tirerMutationsWifi(): Promise<ResultatTirage> {
  if (!hoteNatifPresent()) return { mutations: [], sessions: [], revision: 0 };
  const reponse = lireJson(await invoquer("tirer_mutations_wifi"));
  if (!estObjet(reponse)) throw new Error("Réponse inattendue de l'hôte.");
  return {
    lot: typeof reponse.lot === "string" && reponse.lot !== "" ? reponse.lot : undefined,
    mutations: Array.isArray(reponse.mutations) ? (reponse.mutations.filter(estObjet) as MutationTiree[]) : [],
    comptes_maj: reponse.comptes_maj,
    invitations_maj: reponse.invitations_maj,
    sessions: listeSessions(reponse.sessions),
    revision: typeof reponse.revision === "number" ? reponse.revision : undefined,
  };
}

export type PartiePiece = { ok: true; base64: string; fin: boolean } | { ok: false; absente: true };

/** Bytes [debut, debut + longueur) of a guest's file waiting on the host. */
export async function lirePieceWifi(id: string, debut: number, longueur: number): Promise<PartiePiece> {
  const reponse = lireJson(await invoquer("lire_piece_wifi", { id, debut, longueur }));
  if (!estObjet(reponse)) throw new Error("Réponse inattendue de l'hôte.");
  if (reponse.ok === true && typeof reponse.base64 === "string") return { ok: true, base64: reponse.base64, fin: reponse.fin === true };
  if (reponse.absente === true) return { ok: false, absente: true };
  throw new Error("Réponse inattendue de l'hôte.");
}

/** Tells the host the batch `lot` is stored: it hands it no more. */
export async function confirmerMutationsWifi(lot: string): Promise<void> {
  if (!hoteNatifPresent()) return;
  await invoquer("confirmer_mutations_wifi", { lot });
}

export async function revoquerSessionWifi(token: string): Promise<void> {
  if (!hoteNatifPresent()) return;
  await invoquer("revoquer_session_wifi", { token });
}
