// A signed-in guest's work: reloading the owner's snapshot, sending changes,
// queuing them while the server is out of reach and replaying the queue.
import type { Compte } from "../../access/comptes";
import { catalogueModules, type Fiche } from "../../catalogue";
import type { ChoixConflit, Conflit } from "../../store/conflits";
import type { DemandeMutationInvite, PieceInvite, ResultatMutationInvite, TablesInvite } from "../../socle/entreesEcrans";
import { fusionnerStructure, type Structure } from "../../socle/structure";
import { envoyerMutation, lireSnapshotInvite } from "./apiInvite";
import type { EnvoiPiece } from "./envoisPieces";
import { ecrireFileHorsLigne, lireFileHorsLigne, type OperationInvite } from "./stockageInvite";

export const INTERVALLE_INVITE_MS = 4000;

/** A guest's conflict: the version it sent (`local`), and the one the server holds (`distant`). */
export type ConflitInvite = Conflit;

/** What the guest operations read and change in the shell. */
export interface ShellInvite {
  jeton: () => string | null;
  tables: () => TablesInvite;
  /** Signs out on this device: token, account and tables cleared; the connect screen shows `erreur`. */
  deconnecterLocalement: (erreur: string) => void;
  definirEnLigne: (enLigne: boolean) => void;
  recevoirSnapshot: (maj: { structure: Structure; compte?: Compte; tables?: TablesInvite; pieces?: PieceInvite[] }) => void;
  definirTables: (tables: TablesInvite) => void;
  definirFile: (file: OperationInvite[]) => void;
  /** The attached files still on this device, and the last refusal of one at its sending. */
  definirEnvois: (envois: EnvoiPiece[], refus?: string) => void;
  ajouterConflits: (conflits: ConflitInvite[]) => void;
}

export function tablesVides(): TablesInvite {
  return Object.fromEntries(catalogueModules.map((module) => [module.table, []])) as unknown as TablesInvite;
}

/** An upsert replaces the record with its id, or goes first; a delete removes it. */
export function appliquerOperation(tables: TablesInvite, operation: OperationInvite): TablesInvite {
  const liste = tables[operation.table];
  if (!liste) return tables;
  if (operation.type === "upsert" && operation.record) {
    const record = operation.record;
    const trouve = liste.some((fiche) => fiche.id === record.id);
    const nouvelle = trouve ? liste.map((fiche) => (fiche.id === record.id ? record : fiche)) : [record, ...liste];
    return { ...tables, [operation.table]: nouvelle };
  }
  if (operation.type === "delete") return { ...tables, [operation.table]: liste.filter((fiche) => fiche.id !== operation.id) };
  return tables;
}

/** The snapshot's tables with the pending changes on top, so they stay visible until the server has them. */
export function tablesAvecFile(recues: Record<string, unknown> | undefined, file: readonly OperationInvite[]): TablesInvite {
  let tables = tablesVides();
  for (const module of catalogueModules) {
    const liste = recues?.[module.table];
    tables[module.table] = Array.isArray(liste) ? [...(liste as Fiche[])] : [];
  }
  for (const operation of file) tables = appliquerOperation(tables, operation);
  return tables;
}

/** The queue laid over the snapshot last drawn, per shell: the same snapshot and queue draw nothing again. */
const fileDessinee = new WeakMap<ShellInvite, string>();

const estPiece = (valeur: unknown): valeur is PieceInvite =>
  typeof valeur === "object" &&
  valeur !== null &&
  typeof (valeur as PieceInvite).id === "string" &&
  typeof (valeur as PieceInvite).id_fiche === "string" &&
  typeof (valeur as PieceInvite).nom_fichier === "string";

const piecesDuSnapshot = (pieces: readonly unknown[]): PieceInvite[] => pieces.filter(estPiece);

export async function rafraichirInvite(shell: ShellInvite): Promise<void> {
  const jeton = shell.jeton();
  if (!jeton) return;
  const reponse = await lireSnapshotInvite(jeton);
  if (reponse.revoque) return shell.deconnecterLocalement(reponse.erreur ?? "");
  if (!reponse.ok) return shell.definirEnLigne(false);
  shell.definirEnLigne(true);
  const file = lireFileHorsLigne();
  const texteFile = JSON.stringify(file);
  if (reponse.inchange && fileDessinee.get(shell) === texteFile) return;
  fileDessinee.set(shell, texteFile);
  shell.definirFile(file);
  shell.recevoirSnapshot({
    structure: fusionnerStructure(reponse.structure),
    compte: reponse.compte,
    tables: reponse.tables ? tablesAvecFile(reponse.tables, file) : undefined,
    pieces: Array.isArray(reponse.pieces_jointes) ? piecesDuSnapshot(reponse.pieces_jointes) : undefined,
  });
}

function operationDe(demande: DemandeMutationInvite): OperationInvite {
  const operation: OperationInvite = {
    op_uuid: typeof demande.record?.op_uuid === "string" && demande.record.op_uuid !== "" ? demande.record.op_uuid : crypto.randomUUID(),
    type: demande.type,
    table: demande.table,
    cree_le: new Date().toISOString(),
  };
  if (demande.record) operation.record = demande.record;
  if (demande.id !== undefined) operation.id = demande.id;
  if (demande.base_version !== undefined) operation.base_version = demande.base_version;
  return operation;
}

const conflitDe = (operation: OperationInvite, distant: Fiche): ConflitInvite => ({
  id: String(operation.record?.id ?? ""),
  table: operation.table,
  local: operation.record!,
  distant,
  source: "wifi",
});

/** Sends one change of the module screen; queues it while the server is out of reach. */
export async function mutationInvite(shell: ShellInvite, demande: DemandeMutationInvite): Promise<ResultatMutationInvite> {
  const jeton = shell.jeton();
  if (!jeton) return { ok: false, message: "Session Wi-Fi non active." };
  const operation = operationDe(demande);
  const reponse = await envoyerMutation(jeton, operation);
  if (reponse.revoque) {
    shell.deconnecterLocalement(reponse.erreur ?? "");
    return { ok: false, message: reponse.erreur, erreur: reponse.erreur };
  }
  if (reponse.horsLigne) {
    shell.definirEnLigne(false);
    const file = [...lireFileHorsLigne().filter((element) => element.op_uuid !== operation.op_uuid), operation];
    ecrireFileHorsLigne(file);
    shell.definirFile(file);
    shell.definirTables(appliquerOperation(shell.tables(), operation));
    return {
      ok: true,
      horsLigne: true,
      record: operation.record,
      message: "Hors ligne : opération mise en brouillon local et sera synchronisée au retour du Wi-Fi.",
    };
  }
  if (reponse.conflit && reponse.current && operation.record) {
    shell.ajouterConflits([conflitDe(operation, reponse.current)]);
    return { ok: false, conflit: true, message: "Conflit de version détecté (HTTP 409) : choisissez la version à conserver." };
  }
  if (reponse.ok) {
    shell.definirEnLigne(true);
    await rafraichirInvite(shell);
    return { ok: true, record: reponse.record ?? operation.record };
  }
  const erreur = reponse.erreur ?? "Action refusée par l'appareil maître.";
  return { ok: false, message: erreur, erreur };
}

/**
 * Sends the queued changes in order. The server out of reach stops the
 * replay and keeps that change and the later ones; refusals leave the queue.
 */
export async function rejouerFile(shell: ShellInvite): Promise<void> {
  const jeton = shell.jeton();
  const file = lireFileHorsLigne();
  if (!jeton || file.length === 0) return;
  const conflits: ConflitInvite[] = [];
  let restantes: OperationInvite[] = [];
  for (const [rang, operation] of file.entries()) {
    const reponse = await envoyerMutation(jeton, operation);
    if (reponse.revoque) return shell.deconnecterLocalement(reponse.erreur ?? "");
    if (reponse.horsLigne) {
      shell.definirEnLigne(false);
      restantes = file.slice(rang);
      break;
    }
    if (reponse.conflit && reponse.current && operation.record) conflits.push(conflitDe(operation, reponse.current));
  }
  // Changes queued while this replay ran were not part of it: they stay.
  const envoyees = new Set(file.map((operation) => operation.op_uuid));
  const nouvelle = [...restantes, ...lireFileHorsLigne().filter((operation) => !envoyees.has(operation.op_uuid))];
  ecrireFileHorsLigne(nouvelle);
  shell.definirFile(nouvelle);
  shell.ajouterConflits(conflits);
  if (restantes.length === 0) await rafraichirInvite(shell);
}

/**
 * The user chose a version of a guest conflict. The local one is sent
 * forced; if the server cannot be reached it is queued, not lost.
 */
export async function resoudreConflitInvite(shell: ShellInvite, conflit: ConflitInvite, choix: ChoixConflit): Promise<void> {
  const jeton = shell.jeton();
  let file = lireFileHorsLigne().filter(
    (operation) => !(operation.table === conflit.table && (operation.record?.id ?? operation.id) === conflit.id),
  );
  if (choix === "local" && jeton) {
    const op = crypto.randomUUID();
    const operation: OperationInvite = {
      op_uuid: op,
      type: "upsert",
      table: conflit.table as OperationInvite["table"],
      record: { ...conflit.local, op_uuid: op },
      base_version: Number(conflit.distant.version_enregistrement) || 0,
      cree_le: new Date().toISOString(),
    };
    const reponse = await envoyerMutation(jeton, operation, true);
    if (reponse.horsLigne) file = [...file, operation];
  }
  ecrireFileHorsLigne(file);
  shell.definirFile(file);
  await rafraichirInvite(shell);
}
