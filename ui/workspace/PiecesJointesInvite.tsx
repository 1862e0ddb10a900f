// "Pièces jointes" of a record on a guest's phone or tablet: the names and
// sizes of the owner's files, and two ways to add one: a photo taken with the
// camera (reduced before it is sent) or a file chosen on the device. The bytes
// go to the owner's machine; files waiting for the Wi-Fi are marked.
import { useId, useState } from "react";
import type { DemandeEnvoiPiece, PieceInvite, ResultatEnvoiPiece } from "../socle/entreesEcrans";
import type { TableModule } from "../catalogue";
import { RefusPieceJointe, tailleLisible } from "../store/piecesJointes";
import { TYPES_ACCEPTES } from "./PiecesJointes";
import { ChoixFichier, ListePieces } from "./ListePieces";
import { reduirePhoto } from "./reductionPhoto";
import "./piecesJointes.css";

interface ProprietesPiecesJointesInvite {
  table: TableModule;
  ficheId: string;
  /** Every file the guest knows of; those of this record are shown. */
  pieces: readonly PieceInvite[];
  peutEcrire: boolean;
  /** Why a waiting file was refused when it was sent again. */
  refusEnvoi: string;
  envoyer: (demande: DemandeEnvoiPiece, progression: (part: number) => void) => Promise<ResultatEnvoiPiece>;
}

interface EnvoiEnCours {
  nom: string;
  part: number;
}

export function PiecesJointesInvite({ table, ficheId, pieces, peutEcrire, refusEnvoi, envoyer }: ProprietesPiecesJointesInvite) {
  const idTitre = useId();
  const [envoi, setEnvoi] = useState<EnvoiEnCours | null>(null);
  const [message, setMessage] = useState("");
  const dela = pieces.filter((piece) => piece.table === table && piece.id_fiche === ficheId);

  async function ajouter(fichier: File | undefined, photo: boolean) {
    if (!fichier || envoi) return;
    setMessage("");
    setEnvoi({ nom: fichier.name, part: 0 });
    try {
      const { photo: contenu, nom } = photo ? await reduirePhoto(fichier, fichier.name) : { photo: fichier, nom: fichier.name };
      setEnvoi({ nom, part: 0 });
      const resultat = await envoyer({ table, ficheId, fichier: contenu, nom }, (part) => setEnvoi({ nom, part }));
      setMessage(resultat.message);
    } catch (erreur) {
      setMessage(erreur instanceof RefusPieceJointe ? erreur.message : "Envoi impossible : le fichier n'a pas pu être lu.");
    } finally {
      setEnvoi(null);
    }
  }

  const choix = (photo: boolean) => (e: React.ChangeEvent<HTMLInputElement>) => {
    const fichier = e.target.files?.[0];
    e.target.value = "";
    void ajouter(fichier, photo);
  };

  return (
    <section className="veldor-pj veldor-no-print" aria-labelledby={idTitre}>
      <ListePieces
        idTitre={idTitre}
        pieces={dela}
        ligne={(piece) => (
          <>
            <span className="veldor-pj-nom">{piece.nom_fichier}</span>
            <span className="veldor-mod-discret">
              {tailleLisible(piece.taille)}
              {piece.enAttente ? " · en attente d'envoi" : piece.ajoute_par ? ` · ${piece.ajoute_par}` : ""}
            </span>
          </>
        )}
      />
      {peutEcrire && (
        <div className="veldor-pj-ajout">
          <ChoixFichier
            icone="appareil-photo"
            libelle="Photographier un document"
            accept="image/*"
            capture="environment"
            disabled={envoi !== null}
            onChange={choix(true)}
          />
          <ChoixFichier icone="ajouter" libelle="Joindre un fichier" accept={TYPES_ACCEPTES} disabled={envoi !== null} onChange={choix(false)} />
          <span className="veldor-mod-discret">PDF, JPEG, PNG ou WebP, 20 Mo au plus · les photos sont réduites avant l'envoi</span>
        </div>
      )}
      {envoi && (
        <label className="veldor-pj-progression">
          Envoi de « {envoi.nom} »
          <progress max={1} value={envoi.part} />
        </label>
      )}
      {[message, refusEnvoi].filter(Boolean).map((texte) => (
        <p key={texte} className="veldor-pj-message" role="status">
          {texte}
        </p>
      ))}
    </section>
  );
}
