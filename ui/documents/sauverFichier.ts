// The one way files leave the interface: the host writes them into the
// application's folder of the user's Documents; a guest browser downloads them.
import { NOM_APPLICATION } from "../socle/identite";
import { invoquer, pontPresent } from "../socle/pontNatif";
import type { EnregistrementParMorceaux } from "../store/fichiers";
import { base64EnOctets, octetsEnBase64 } from "../store/base64";
import { cederLaMain } from "../store/lots";

export interface ResultatSauvegarde {
  ok: boolean;
  /** Full path written by the host, or the downloaded file's name. */
  chemin?: string;
  message: string;
}

const DELAI_LIBERATION_MS = 1500;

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

export const octetsDepuisBase64 = base64EnOctets;

const texteErreur = (erreur: unknown): string => (erreur instanceof Error ? erreur.message : String(erreur));

function telecharger(nomFichier: string, typeContenu: string, contenuBase64: string): void {
  telechargerBlob(nomFichier, new Blob([octetsDepuisBase64(contenuBase64)], { type: typeContenu }));
}

function telechargerBlob(nomFichier: string, contenu: Blob): void {
  const adresse = URL.createObjectURL(contenu);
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

// Parts are gathered up to this many characters before each trip to the host.
const CARACTERES_PAR_ENVOI = 1 << 20;

/**
 * A file written in parts: with the host, sent a few megabytes at a time and
 * put in place at the end; in a plain browser, gathered into one download.
 */
export function ouvrirEnregistrementParMorceaux(nomFichier: string, typeContenu: string): EnregistrementParMorceaux {
  const parties: string[] = [];
  if (!pontPresent()) {
    return {
      ajouter: async (texte) => {
        parties.push(texte);
      },
      terminer: async () => {
        telechargerBlob(nomFichier, new Blob(parties, { type: typeContenu }));
        return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
      },
      abandonner: async () => {
        parties.length = 0;
      },
    };
  }
  const cible = { dossierApp: nomDossierApplication(), nomFichier };
  let enAttente = 0;
  let premier = true;
  const envoyer = async () => {
    const texte = parties.join("");
    parties.length = 0;
    enAttente = 0;
    await invoquer("ajouter_fichier_local", { ...cible, contenuTexte: texte, premier });
    premier = false;
  };
  return {
    ajouter: async (texte) => {
      parties.push(texte);
      enAttente += texte.length;
      if (enAttente >= CARACTERES_PAR_ENVOI) await envoyer();
    },
    terminer: async () => {
      try {
        if (enAttente > 0 || premier) await envoyer();
        const chemin = String(await invoquer<unknown>("terminer_fichier_local", { ...cible, ouvrirApres: false }));
        return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
      } catch (erreur) {
        await invoquer("abandonner_fichier_local", cible).catch(() => undefined);
        return { ok: false, message: `Échec d'enregistrement Windows : ${texteErreur(erreur)}` };
      }
    },
    abandonner: async () => {
      parties.length = 0;
      await invoquer("abandonner_fichier_local", cible).catch(() => undefined);
    },
  };
}
