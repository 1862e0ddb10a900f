// How the store hands a file to whoever saves it (the host's bridge, or a
// download in a plain browser); the store itself never leaves the page.

export interface ResultatEnregistrement {
  ok: boolean;
  message: string;
}

export type SauverTexte = (nomFichier: string, typeContenu: string, texte: string) => Promise<ResultatEnregistrement>;

export const TYPE_JSON = "application/json";

/** A file written in parts, for files too large to hold whole (a backup with its attachments). */
export interface EnregistrementParMorceaux {
  ajouter: (texte: string) => Promise<void>;
  terminer: () => Promise<ResultatEnregistrement>;
  /** Drops what was written; never raises. */
  abandonner: () => Promise<void>;
}

export type OuvrirEnregistrement = (nomFichier: string, typeContenu: string) => EnregistrementParMorceaux;
