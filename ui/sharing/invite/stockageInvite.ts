// What a guest's browser keeps: the session token (session storage, lost
// when the tab closes) and the queue of changes made while the owner's
// server could not be reached (local storage). Never raises.
import { lireLocal, ecrireLocal } from "../../socle/preferences/stockageLocal";
import type { Fiche, TableModule } from "../../catalogue";

const CLE_JETON = "veldor-wifi-secondary-token";
const CLE_FILE = "veldor-wifi-offline-queue";

/** One guest change, as sent to the owner's server (without `force`). */
export interface OperationInvite {
  op_uuid: string;
  type: "upsert" | "delete";
  table: TableModule;
  record?: Fiche;
  id?: string;
  base_version?: number;
  cree_le: string;
}

export function lireJetonInvite(): string | null {
  try {
    return globalThis.sessionStorage?.getItem(CLE_JETON) || null;
  } catch {
    return null;
  }
}

/** Stores the token, or removes it when given null. */
export function ecrireJetonInvite(jeton: string | null): void {
  try {
    if (jeton === null) globalThis.sessionStorage?.removeItem(CLE_JETON);
    else globalThis.sessionStorage?.setItem(CLE_JETON, jeton);
  } catch {
    // Without storage the session lasts as long as the page.
  }
}

const estOperation = (valeur: unknown): valeur is OperationInvite =>
  typeof valeur === "object" && valeur !== null && typeof (valeur as OperationInvite).op_uuid === "string";

export function lireFileHorsLigne(): OperationInvite[] {
  try {
    const lue: unknown = JSON.parse(lireLocal(CLE_FILE) ?? "[]");
    return Array.isArray(lue) ? lue.filter(estOperation) : [];
  } catch {
    return [];
  }
}

export function ecrireFileHorsLigne(file: readonly OperationInvite[]): void {
  ecrireLocal(CLE_FILE, JSON.stringify(file));
}

/** At most one operation per `op_uuid`: a new one replaces the old and goes last. */
export function ajouterFileHorsLigne(operation: OperationInvite): OperationInvite[] {
  const file = [...lireFileHorsLigne().filter((element) => element.op_uuid !== operation.op_uuid), operation];
  ecrireFileHorsLigne(file);
  return file;
}
