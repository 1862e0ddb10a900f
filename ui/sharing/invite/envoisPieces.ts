// A guest's attached files on their way to the owner's server: kept in this
// browser's own database until the server has taken them, so that a photo
// taken out of reach of the Wi-Fi, or whose sending was cut, goes later.
import { openDB } from "idb";
import type { TableModule } from "../../catalogue";

export interface EnvoiPiece {
  op_uuid: string;
  table: TableModule;
  id_fiche: string;
  nom: string;
  sha256: string;
  taille: number;
  contenu: Blob;
  cree_le: string;
}

const BASE = "veldor-invite-envois";
const MAGASIN = "envois";

const ouvrir = () =>
  openDB(BASE, 1, {
    upgrade(base) {
      base.createObjectStore(MAGASIN, { keyPath: "op_uuid" });
    },
  });

/** Oldest first: files go in the order they were taken. */
export async function lireEnvois(): Promise<EnvoiPiece[]> {
  const envois = (await (await ouvrir()).getAll(MAGASIN)) as EnvoiPiece[];
  return envois.sort((a, b) => a.cree_le.localeCompare(b.cree_le));
}

export async function garderEnvoi(envoi: EnvoiPiece): Promise<void> {
  await (await ouvrir()).put(MAGASIN, envoi);
}

export async function retirerEnvoi(opUuid: string): Promise<void> {
  await (await ouvrir()).delete(MAGASIN, opUuid);
}
