// "Dossier à envoyer": the chosen records' attachments in one ZIP, the
// module's list of those records as its cover, saved in the documents folder.
import type { DefinitionModule, Fiche } from "../catalogue";
import { libelleFiche } from "../disposition";
import { assemblerZip, nomsDansLeDossier } from "../documents/dossierZip";
import { octetsDepuisBase64, sauverOctets } from "../documents/sauverFichier";
import type { DescriptionDocument } from "../documents/types";
import { genererPdfBase64 } from "../documents/exportPdf";
import { lirePieceJointe, listerPiecesJointes } from "../store/piecesJointes";

const codeFiche = (config: Pick<DefinitionModule, "colonnes">, fiche: Fiche): string => {
  const premiere = config.colonnes[0];
  const valeur = premiere === undefined ? "" : String(fiche[premiere] ?? "").trim();
  return valeur || libelleFiche(fiche);
};

interface PieceDuDossier {
  code: string;
  nom: string;
  contenu: Blob;
}

/** The attachments of `fiches`, in list order, each with its record's code. */
async function piecesDuDossier(config: Pick<DefinitionModule, "table" | "colonnes">, fiches: readonly Fiche[]): Promise<PieceDuDossier[]> {
  const pieces: PieceDuDossier[] = [];
  for (const fiche of fiches) {
    for (const description of await listerPiecesJointes(config.table, fiche.id)) {
      const piece = await lirePieceJointe(description.id);
      if (piece) pieces.push({ code: codeFiche(config, fiche), nom: piece.nom_fichier, contenu: piece.contenu });
    }
  }
  return pieces;
}

const jourFichier = (date: Date): string => date.toISOString().slice(0, 10);

/** Builds and saves the ZIP; the message to show. Never raises. */
export async function enregistrerDossierAEnvoyer(
  config: DefinitionModule,
  fiches: readonly Fiche[],
  couverture: (fiches: readonly Fiche[]) => DescriptionDocument,
): Promise<string> {
  try {
    const pieces = await piecesDuDossier(config, fiches);
    if (pieces.length === 0) return "Aucune pièce jointe dans les fiches choisies : rien à envoyer.";
    const { base64 } = await genererPdfBase64(couverture(fiches));
    const liste = { code: "00", nom: `Liste — ${config.nom}.pdf`, contenu: new Blob([octetsDepuisBase64(base64)], { type: "application/pdf" }) };
    const contenu = [liste, ...pieces];
    const noms = nomsDansLeDossier(contenu);
    const zip = await assemblerZip(contenu.map((piece, rang) => ({ nom: noms[rang]!, contenu: piece.contenu })));
    const nom = `Dossier à envoyer — ${config.nom} — ${jourFichier(new Date())}.zip`;
    const resultat = await sauverOctets(nom, "application/zip", zip);
    return resultat.ok ? `Dossier à envoyer : ${pieces.length} pièce(s) jointe(s) et la liste. ${resultat.message}` : resultat.message;
  } catch (erreur) {
    return `Dossier à envoyer non créé : ${erreur instanceof Error ? erreur.message : String(erreur)}`;
  }
}
