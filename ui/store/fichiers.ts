// How the store hands a file to whoever saves it (the host's bridge, or a
// download in a plain browser); the store itself never leaves the page.

export interface ResultatEnregistrement {
  ok: boolean;
  message: string;
}

export type SauverTexte = (nomFichier: string, typeContenu: string, texte: string) => Promise<ResultatEnregistrement>;

export const TYPE_JSON = "application/json";
