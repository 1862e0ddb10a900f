// The one way files leave the interface: the host writes them into the
// application's folder of the user's Documents; a guest browser downloads them.
import { NOM_APPLICATION } from "../socle/identite";
import { invoquer, pontPresent } from "../socle/pontNatif";
import { cederLaMain } from "../store/lots";

export interface ResultatSauvegarde {
  ok: boolean;
  /** Full path written by the host, or the downloaded file's name. */
  chemin?: string;
  message: string;
}

const DELAI_LIBERATION_MS = 1500;
const TAILLE_TRANCHE = 0x8000;

/** Application name without accents or punctuation, as a folder name. */
export function nomDossierApplication(nom: string = NOM_APPLICATION): string {
  const dossier = nom
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/[^\p{L}\p{N} _-]/gu, "")
    .trim();
  return dossier || "VELDOR";
}

/** UTF-8 bytes of a text, in base64. */
export function texteEnBase64(texte: string): string {
  return octetsEnBase64(new TextEncoder().encode(texte));
}

function octetsEnBase64(octets: Uint8Array): string {
  let binaire = "";
  for (let debut = 0; debut < octets.length; debut += TAILLE_TRANCHE) {
    binaire += String.fromCharCode(...octets.subarray(debut, debut + TAILLE_TRANCHE));
  }
  return btoa(binaire);
}

export function octetsDepuisBase64(base64: string): Uint8Array<ArrayBuffer> {
  const binaire = atob(base64.replace(/\s+/g, ""));
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i += 1) octets[i] = binaire.charCodeAt(i);
  return octets;
}

const texteErreur = (erreur: unknown): string => (erreur instanceof Error ? erreur.message : String(erreur));

function telecharger(nomFichier: string, typeContenu: string, contenuBase64: string): void {
  const adresse = URL.createObjectURL(new Blob([octetsDepuisBase64(contenuBase64)], { type: typeContenu }));
  const lien = document.createElement("a");
  lien.href = adresse;
  lien.download = nomFichier;
  lien.rel = "noopener";
  lien.style.display = "none";
  document.body.appendChild(lien);
  lien.click();
  lien.remove();
  // Some engines read the address after the click has returned.
  setTimeout(() => URL.revokeObjectURL(adresse), DELAI_LIBERATION_MS);
}

/** Saves a file; never raises, a failure comes back as the message. */
export async function sauverFichier(
  nomFichier: string,
  typeContenu: string,
  contenuBase64: string,
  ouvrirApres = false,
): Promise<ResultatSauvegarde> {
  if (pontPresent()) {
    try {
      const chemin = await invoquer<unknown>("enregistrer_fichier_local", {
        dossierApp: nomDossierApplication(),
        nomFichier,
        contenuBase64,
        ouvrirApres,
      });
      return { ok: true, chemin: String(chemin), message: `Fichier enregistré dans : ${String(chemin)}` };
    } catch (erreur) {
      return { ok: false, message: `Échec d'enregistrement Windows : ${texteErreur(erreur)}` };
    }
  }
  try {
    telecharger(nomFichier, typeContenu, contenuBase64);
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (erreur) {
    return { ok: false, message: `Échec du téléchargement : ${texteErreur(erreur)}` };
  }
}

// A multiple of 3 bytes: the base64 of each slice joins up with the next.
const OCTETS_PAR_TRANCHE_BASE64 = 3 << 18;

/** Saves bytes, encoded slice by slice so that a large file does not freeze the page; never raises. */
export async function sauverOctets(
  nomFichier: string,
  typeContenu: string,
  octets: Uint8Array,
  ouvrirApres = false,
): Promise<ResultatSauvegarde> {
  const tranches: string[] = [];
  for (let debut = 0; debut < octets.length; debut += OCTETS_PAR_TRANCHE_BASE64) {
    tranches.push(octetsEnBase64(octets.subarray(debut, debut + OCTETS_PAR_TRANCHE_BASE64)));
    await cederLaMain();
  }
  return sauverFichier(nomFichier, typeContenu, tranches.join(""), ouvrirApres);
}

/** Saves a text file (UTF-8); never raises. */
export function sauverTexte(nomFichier: string, typeContenu: string, texte: string): Promise<ResultatSauvegarde> {
  return sauverOctets(nomFichier, typeContenu, new TextEncoder().encode(texte));
}
