// The heading and list of a record's attachments, whoever draws each line:
// the owner's window (open, rename, delete) or a guest's device (name and size).
import type { InputHTMLAttributes, ReactNode } from "react";
import { Icone } from "../socle/Icone";

interface ProprietesListePieces<T extends { id: string }> {
  idTitre: string;
  pieces: readonly T[];
  ligne: (piece: T) => ReactNode;
}

export function ListePieces<T extends { id: string }>({ idTitre, pieces, ligne }: ProprietesListePieces<T>) {
  return (
    <>
      <h3 id={idTitre} className="veldor-pj-titre">
        <Icone nom="trombone" taille={18} /> Pièces jointes ({pieces.length})
      </h3>
      {pieces.length === 0 ? (
        <p className="veldor-mod-discret">Aucune pièce jointe pour cette fiche.</p>
      ) : (
        <ul className="veldor-pj-liste">
          {pieces.map((piece) => (
            <li key={piece.id} className="veldor-pj-element">
              {ligne(piece)}
            </li>
          ))}
        </ul>
      )}
    </>
  );
}

/** A button that opens the device's file picker (or camera); the input stays reachable under its label. */
export function ChoixFichier({ icone, libelle, ...entree }: { icone: string; libelle: string } & InputHTMLAttributes<HTMLInputElement>) {
  return (
    <label className="veldor-mod-bouton veldor-pj-choisir">
      <Icone nom={icone} taille={18} /> {libelle}
      <input type="file" {...entree} />
    </label>
  );
}
