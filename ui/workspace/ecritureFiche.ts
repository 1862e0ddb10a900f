// Every save, quick creation, import and delete of the module screen goes
// through here: into the local store, or, on a guest device, to the master
// device as mutations.
import type { ValeursFiche } from "../catalogue";
import { enregistrerFiche, supprimerFiches, type EtapeCommune } from "../store/fiches";

export type Mutation =
  | { type: "upsert"; table: string; record: ValeursFiche; base_version?: number }
  | { type: "delete"; table: string; id: string };

/** What the guest side answers for one mutation. */
export interface ReponseMutation {
  ok?: boolean;
  conflit?: boolean;
  horsLigne?: boolean;
  record?: ValeursFiche;
  message?: string;
}

export interface ResultatEcriture {
  ok: boolean;
  record?: ValeursFiche;
  message?: string;
  /** The master device holds a newer version. */
  conflit?: boolean;
}

export interface ResultatSuppression {
  ok: boolean;
  message: string;
  /** Ids actually deleted or queued, even when a later one was refused. */
  supprimes: string[];
}

export interface ContexteEcriture {
  table: string;
  utilisateur: string;
  modeFormation: boolean;
  /** Present on a guest device only. */
  onMutationExterne?: (mutation: Mutation) => Promise<ReponseMutation>;
  /** Kept or lost with the local write (a journal entry of its own); the master device journals a guest's write itself. */
  etapeCommune?: EtapeCommune;
}

const texteErreur = (erreur: unknown): string => (erreur instanceof Error ? erreur.message : String(erreur));

const texteNonVide = (valeur: unknown): string | undefined =>
  valeur === undefined || valeur === null || valeur === "" ? undefined : String(valeur);

/** Training records always stay on this device. */
const estInvite = (contexte: ContexteEcriture): boolean =>
  contexte.onMutationExterne !== undefined && !contexte.modeFormation;

function ficheAEnvoyer(valeurs: ValeursFiche, versionBase: number | undefined): ValeursFiche {
  const maintenant = new Date().toISOString();
  return {
    ...valeurs,
    id: texteNonVide(valeurs.id) ?? crypto.randomUUID(),
    op_uuid: texteNonVide(valeurs.op_uuid) ?? crypto.randomUUID(),
    version_enregistrement: (versionBase ?? 0) + 1,
    cree_le: texteNonVide(valeurs.cree_le) ?? maintenant,
    modifie_le: maintenant,
    est_formation: false,
  };
}

function lireReponse(reponse: ReponseMutation, envoyee: ValeursFiche): ResultatEcriture {
  if (reponse.conflit) {
    return {
      ok: false,
      conflit: true,
      message: reponse.message || "Conflit détecté : choisissez la version dans la fenêtre de résolution.",
    };
  }
  if (reponse.horsLigne) {
    return {
      ok: true,
      record: envoyee,
      message: reponse.message || "Hors ligne : fiche enregistrée en brouillon et mise en attente de synchronisation.",
    };
  }
  if (reponse.ok) return { ok: true, record: reponse.record ?? envoyee, message: reponse.message };
  return { ok: false, message: reponse.message || "Enregistrement refusé par l'appareil maître." };
}

/**
 * Writes one record. `versionBase` is the version an edit started from,
 * absent for a new record. Never raises: a failure is a message.
 */
export async function ecrireFicheModule(
  contexte: ContexteEcriture,
  valeurs: ValeursFiche,
  versionBase?: number,
): Promise<ResultatEcriture> {
  try {
    if (!estInvite(contexte)) {
      const record = await enregistrerFiche(contexte.table, valeurs, contexte.utilisateur, contexte.modeFormation, contexte.etapeCommune);
      return { ok: true, record };
    }
    const record = ficheAEnvoyer(valeurs, versionBase);
    const mutation: Mutation = { type: "upsert", table: contexte.table, record };
    if (versionBase !== undefined) mutation.base_version = versionBase;
    return lireReponse(await contexte.onMutationExterne!(mutation), record);
  } catch (erreur) {
    return { ok: false, message: `Enregistrement impossible : ${texteErreur(erreur)}` };
  }
}

const messageSuppression = (n: number): string => `${n} élément(s) supprimé(s) définitivement.`;

/**
 * Deletes records: in one store operation, or on a guest device one
 * mutation per id, stopping at the first refusal (those sent stay sent).
 */
export async function supprimerFichesModule(
  contexte: ContexteEcriture,
  ids: readonly string[],
): Promise<ResultatSuppression> {
  const supprimes: string[] = [];
  try {
    if (!estInvite(contexte)) {
      await supprimerFiches(contexte.table, ids, contexte.utilisateur);
      return { ok: true, message: messageSuppression(ids.length), supprimes: [...ids] };
    }
    for (const id of ids) {
      const reponse = await contexte.onMutationExterne!({ type: "delete", table: contexte.table, id });
      if (!reponse.ok && !reponse.horsLigne) {
        return { ok: false, message: reponse.message || "Suppression refusée par l'appareil maître.", supprimes };
      }
      supprimes.push(id);
    }
    return { ok: true, message: messageSuppression(ids.length), supprimes };
  } catch (erreur) {
    return { ok: false, message: `Suppression impossible : ${texteErreur(erreur)}`, supprimes };
  }
}
