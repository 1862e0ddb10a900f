// "Pièces jointes" of a record on a guest's phone or tablet: the names and
// sizes of the owner's files, and two ways to add one: a photo taken with the
// camera (reduced before it is sent) or a file chosen on the device. The bytes
// go to the owner's machine; files waiting for the Wi-Fi are marked.
import { useId, useState } from "react";
import type { DemandeEnvoiPiece, PieceInvite, ResultatEnvoiPiece } from "../socle/entreesEcrans";
import { Icone } from "../socle/Icone";
import type { TableModule } from "../catalogue";
import { RefusPieceJointe, tailleLisible } from "../store/piecesJointes";
import { TYPES_ACCEPTES } from "./PiecesJointes";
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
      <h3 id={idTitre} className="veldor-pj-titre">
        <Icone nom="trombone" taille={18} /> Pièces jointes ({dela.length})
      </h3>
      {dela.length === 0 ? (
        <p className="veldor-mod-discret">Aucune pièce jointe pour cette fiche.</p>
      ) : (
        <ul className="veldor-pj-liste">
          {dela.map((piece) => (
            <li key={piece.id} className="veldor-pj-element">
              <span className="veldor-pj-nom">{piece.nom_fichier}</span>
              <span className="veldor-mod-discret">
                {tailleLisible(piece.taille)}
                {piece.enAttente ? " · en attente d'envoi" : piece.ajoute_par ? ` · ${piece.ajoute_par}` : ""}
              </span>
            </li>
          ))}
        </ul>
      )}
      {peutEcrire && (
        <div className="veldor-pj-ajout">
          <label className="veldor-mod-bouton veldor-pj-choisir">
            <Icone nom="appareil-photo" taille={18} /> Photographier un document
            <input type="file" accept="image/*" capture="environment" disabled={envoi !== null} onChange={choix(true)} />
          </label>
          <label className="veldor-mod-bouton veldor-pj-choisir">
            <Icone nom="ajouter" taille={18} /> Joindre un fichier
            <input type="file" accept={TYPES_ACCEPTES} disabled={envoi !== null} onChange={choix(false)} />
          </label>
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
