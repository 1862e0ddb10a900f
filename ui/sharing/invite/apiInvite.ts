// Requests of a guest device to the owner's LAN server, always to the page's
// own origin. Secrets never leave the browser: only their hashes do.
import type { Compte } from "../../access/comptes";
import { genererSelHex, hacherSecret } from "../../access/hachage";
import type { Fiche } from "../../catalogue";
import type { EnvoiPiece } from "./envoisPieces";
import { ecrireJetonInvite, type OperationInvite } from "./stockageInvite";

export const ERREUR_RESEAU_SNAPSHOT = "Réseau Wi-Fi temporairement inaccessible.";

/** Device label from the browser's identification string; the first match wins. */
export function libelleAppareil(agent: string = globalThis.navigator?.userAgent ?? ""): string {
  if (/android/i.test(agent)) return "Téléphone / Tablette Android";
  if (/iPhone|iPad|iOS/.test(agent)) return "iPhone / iPad";
  if (agent.includes("Windows")) return "Ordinateur Windows";
  if (agent.includes("Mac")) return "Ordinateur Mac";
  return "Navigateur collaborateur";
}

type Reponse = Record<string, unknown>;

const JSON_ACCEPTE = { Accept: "application/json" };
const entetesJson = (jeton?: string): HeadersInit => ({
  ...JSON_ACCEPTE,
  "Content-Type": "application/json",
  ...(jeton === undefined ? {} : { Authorization: `Bearer ${jeton}` }),
});

/** The parsed answer, or undefined when it is not a JSON object. */
async function lireCorps(reponse: Response): Promise<Reponse | undefined> {
  try {
    const corps: unknown = await reponse.json();
    return typeof corps === "object" && corps !== null && !Array.isArray(corps) ? (corps as Reponse) : undefined;
  } catch {
    return undefined;
  }
}

const texte = (valeur: unknown): string | undefined => (typeof valeur === "string" && valeur !== "" ? valeur : undefined);

/** Join and sign-in: an answer that is not JSON fails like the network. */
async function demanderJson(chemin: string, options: RequestInit): Promise<Reponse> {
  const corps = await lireCorps(await fetch(chemin, options));
  if (!corps) throw new Error("Réponse illisible de l'appareil maître.");
  return corps;
}

export interface ReponseRejoindre {
  ok?: boolean;
  identifiant?: string;
  nom_complet?: string;
  role?: string;
  premier_acces?: boolean;
  a_mot_de_passe?: boolean;
  sel_hex?: string;
  erreur?: string;
}

export function rejoindreParCode(code: string, deviceLabel: string): Promise<ReponseRejoindre> {
  return demanderJson("/api/wifi/rejoindre", {
    method: "POST",
    headers: entetesJson(),
    body: JSON.stringify({ code: code.trim(), device_label: deviceLabel }),
  });
}

export interface ReponseSel {
  ok?: boolean;
  sel_hex?: string;
  a_mot_de_passe?: boolean;
  premier_acces?: boolean;
  erreur?: string;
}

export function lireSelCompte(identifiant: string): Promise<ReponseSel> {
  const cle = encodeURIComponent(identifiant.trim().toLowerCase());
  return demanderJson(`/api/wifi/salt?identifiant=${cle}`, { headers: JSON_ACCEPTE, cache: "no-store" });
}

export interface DemandeConnexion {
  identifiant: string;
  pin: string;
  motDePasse: string;
  /** The salt learnt by joining or from the salt route. */
  sel: string;
  aMotDePasse: boolean;
  premierAcces: boolean;
  codeInvite: string;
  nouveauMotDePasse: string;
  nouveauPin: string;
  deviceLabel: string;
}

export interface ReponseConnexion {
  ok?: boolean;
  token?: string;
  compte?: Compte;
  structure?: unknown;
  revision?: number;
  erreur?: string;
}

/** The sign-in request, with hashes only; a good answer's token is stored. */
export async function connecterInvite(demande: DemandeConnexion): Promise<ReponseConnexion> {
  const pinHash = await hacherSecret(demande.pin, demande.sel);
  const motDePasseHash = demande.aMotDePasse ? await hacherSecret(demande.motDePasse, demande.sel) : "";
  let nouveauSel = "";
  let nouveauPinHash = "";
  let nouveauMdpHash = "";
  if (demande.premierAcces && /^[0-9]{6}$/.test(demande.nouveauPin)) {
    nouveauSel = genererSelHex();
    nouveauPinHash = await hacherSecret(demande.nouveauPin, nouveauSel);
    if ([...demande.nouveauMotDePasse].length >= 6) nouveauMdpHash = await hacherSecret(demande.nouveauMotDePasse, nouveauSel);
  }
  const reponse: ReponseConnexion = await demanderJson("/api/wifi/login", {
    method: "POST",
    headers: entetesJson(),
    body: JSON.stringify({
      identifiant: demande.identifiant.trim().toLowerCase(),
      pin_hash_hex: pinHash,
      mot_de_passe_hash_hex: motDePasseHash,
      code_invite: demande.codeInvite,
      nouveau_sel_hex: nouveauSel,
      nouveau_pin_hash_hex: nouveauPinHash,
      nouveau_mdp_hash_hex: nouveauMdpHash,
      device_label: demande.deviceLabel,
    }),
  });
  if (reponse.ok && typeof reponse.token === "string" && reponse.token !== "") ecrireJetonInvite(reponse.token);
  return reponse;
}

export interface ReponseSnapshot {
  ok: boolean;
  /** The server still holds the snapshot read last: this is that one again, not downloaded. */
  inchange?: boolean;
  revoque?: boolean;
  erreur?: string;
  revision?: number;
  structure?: unknown;
  compte?: Compte;
  tables?: Record<string, unknown>;
  pieces_jointes?: unknown[];
}

/** The last snapshot read and the server's tag for it: asked again, an unchanged one costs a few bytes. */
let dernierSnapshot: { jeton: string; etiquette: string; corps: Reponse } | null = null;

export async function lireSnapshotInvite(jeton: string): Promise<ReponseSnapshot> {
  const connu = dernierSnapshot?.jeton === jeton ? dernierSnapshot : null;
  const entetes: Record<string, string> = { ...JSON_ACCEPTE, Authorization: `Bearer ${jeton}` };
  if (connu) entetes["If-None-Match"] = connu.etiquette;
  let reponse: Response;
  try {
    reponse = await fetch("/api/wifi/snapshot", { headers: entetes, cache: "no-store" });
  } catch {
    return { ok: false, erreur: ERREUR_RESEAU_SNAPSHOT };
  }
  if (reponse.status === 304 && connu) return { ...connu.corps, ok: true, inchange: true } as ReponseSnapshot;
  const corps = await lireCorps(reponse);
  const etiquette = reponse.headers.get("ETag");
  dernierSnapshot = corps?.ok === true && etiquette ? { jeton, etiquette, corps } : null;
  if (!corps) return { ok: false, erreur: ERREUR_RESEAU_SNAPSHOT };
  if (reponse.status === 401 || reponse.status === 403) {
    return { ok: false, revoque: true, erreur: texte(corps.erreur) ?? "Session expirée ou révoquée par le Propriétaire." };
  }
  return { ...corps, ok: corps.ok === true } as ReponseSnapshot;
}

export interface ReponseMutationServeur {
  ok: boolean;
  revoque?: boolean;
  horsLigne?: boolean;
  conflit?: boolean;
  idempotent?: boolean;
  current?: Fiche;
  revision?: number;
  record?: Fiche;
  erreur?: string;
}

const HORS_LIGNE: ReponseMutationServeur = {
  ok: false,
  horsLigne: true,
  erreur: "Hors ligne : opération mise en attente de synchronisation.",
};

export async function envoyerMutation(jeton: string, operation: OperationInvite, force = false): Promise<ReponseMutationServeur> {
  let reponse: Response;
  try {
    reponse = await fetch("/api/wifi/mutate", {
      method: "POST",
      headers: entetesJson(jeton),
      body: JSON.stringify({ ...operation, force }),
    });
  } catch {
    return HORS_LIGNE;
  }
  // A busy server (its memory for bodies or its queue full) takes the change later, like an unreachable one.
  if (reponse.status === 503) return HORS_LIGNE;
  const corps = await lireCorps(reponse);
  if (!corps) return HORS_LIGNE;
  const erreur = texte(corps.erreur);
  if (reponse.status === 401) return { ok: false, revoque: true, erreur: erreur ?? "Session révoquée ou expirée." };
  if (reponse.status === 403) return { ok: false, erreur: erreur ?? "Action refusée pour votre rôle." };
  if (reponse.status === 409) {
    return {
      ok: false,
      conflit: true,
      current: corps.current as Fiche | undefined,
      revision: typeof corps.revision === "number" ? corps.revision : undefined,
      erreur: erreur ?? "Conflit de version.",
    };
  }
  return { ...corps, ok: corps.ok === true } as ReponseMutationServeur;
}

export interface ReponseEnvoiPiece {
  ok: boolean;
  horsLigne?: boolean;
  revoque?: boolean;
  erreur?: string;
}

/**
 * Sends one attached file, its bytes as the body. XMLHttpRequest rather than
 * fetch: only it reports how much of the body has gone (`progression`, 0 to 1).
 */
export function envoyerPiece(jeton: string, envoi: EnvoiPiece, progression?: (part: number) => void): Promise<ReponseEnvoiPiece> {
  const parametres = new URLSearchParams({
    op_uuid: envoi.op_uuid,
    table: envoi.table,
    fiche: envoi.id_fiche,
    nom: envoi.nom,
    sha256: envoi.sha256,
  });
  return new Promise((resolve) => {
    const requete = new XMLHttpRequest();
    requete.open("POST", `/api/wifi/piece-jointe?${parametres.toString()}`);
    requete.setRequestHeader("Authorization", `Bearer ${jeton}`);
    requete.setRequestHeader("Accept", "application/json");
    requete.upload.onprogress = (evenement) => {
      if (evenement.lengthComputable && evenement.total > 0) progression?.(evenement.loaded / evenement.total);
    };
    const horsLigne = () => resolve({ ok: false, horsLigne: true, erreur: "Hors ligne : le fichier partira au retour du Wi-Fi." });
    requete.onerror = horsLigne;
    requete.ontimeout = horsLigne;
    requete.onabort = horsLigne;
    requete.onload = () => {
      let corps: Reponse | undefined;
      try {
        const lu: unknown = JSON.parse(requete.responseText);
        corps = typeof lu === "object" && lu !== null && !Array.isArray(lu) ? (lu as Reponse) : undefined;
      } catch {
        corps = undefined;
      }
      // A busy server takes the file later, like an unreachable one.
      if (requete.status === 503 || !corps) return horsLigne();
      const erreur = texte(corps.erreur);
      if (requete.status === 401) return resolve({ ok: false, revoque: true, erreur: erreur ?? "Session révoquée ou expirée." });
      if (corps.ok === true) return resolve({ ok: true });
      resolve({ ok: false, erreur: erreur ?? "Fichier refusé par l'appareil maître." });
    };
    requete.send(envoi.contenu);
  });
}

/** Removes the stored token, then tells the server; errors are ignored. */
export async function deconnecterInvite(jeton: string): Promise<void> {
  ecrireJetonInvite(null);
  try {
    await fetch("/api/wifi/logout", { method: "POST", headers: entetesJson(jeton), body: "{}" });
  } catch {
    // The server ends idle sessions by itself.
  }
}
