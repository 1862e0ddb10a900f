// "Pièces jointes" of one record: the scans and documents kept with it,
// added from the file picker or dropped on the section, renamed, deleted
// after a confirmation, and opened inside the window (a picture, or a PDF's
// first page), from where the default program can open them too.
import { useCallback, useEffect, useId, useState, type DragEvent } from "react";
import { sauverOctets } from "../documents/sauverFichier";
import { EVENEMENT_DONNEES_TIREES } from "../socle/entreesEcrans";
import {
  ajouterPieceJointe,
  lirePieceJointe,
  listerPiecesJointes,
  RefusPieceJointe,
  renommerPieceJointe,
  supprimerPieceJointe,
  tailleLisible,
  type DescriptionPieceJointe,
  type PieceJointe,
} from "../store/piecesJointes";
import { ApercuPdf } from "./ApercuPdf";
import { ChoixFichier, ListePieces } from "./ListePieces";
import { Dialogue } from "./Dialogue";
import "./piecesJointes.css";

interface ProprietesPiecesJointes {
  table: string;
  ficheId: string;
  utilisateur: string;
  peutEcrire: boolean;
  peutSupprimer: boolean;
  /** After any change, so that the list's paper-clips follow. */
  onModifiees: () => void;
}

export const TYPES_ACCEPTES = "application/pdf,image/jpeg,image/png,image/webp,.pdf,.jpg,.jpeg,.png,.webp";

const dateCourte = (iso: string) => new Date(iso).toLocaleDateString("fr-FR", { day: "2-digit", month: "2-digit", year: "numeric" });

const texteErreur = (erreur: unknown) =>
  erreur instanceof RefusPieceJointe ? erreur.message : `Pièce jointe non enregistrée : ${erreur instanceof Error ? erreur.message : String(erreur)}`;

export function PiecesJointes({ table, ficheId, utilisateur, peutEcrire, peutSupprimer, onModifiees }: ProprietesPiecesJointes) {
  const idTitre = useId();
  const [pieces, setPieces] = useState<DescriptionPieceJointe[]>([]);
  const [message, setMessage] = useState("");
  const [enCours, setEnCours] = useState(false);
  const [survol, setSurvol] = useState(false);
  const [renommage, setRenommage] = useState<{ id: string; nom: string } | null>(null);
  const [aSupprimer, setASupprimer] = useState<DescriptionPieceJointe | null>(null);
  const [apercu, setApercu] = useState<PieceJointe | null>(null);

  const relire = useCallback(() => listerPiecesJointes(table, ficheId).then(setPieces), [table, ficheId]);
  useEffect(() => {
    void relire().catch(() => setMessage("Lecture des pièces jointes impossible."));
    // A guest's file pulled from the Wi-Fi shows up while the record is open.
    const apresTirage = () => void relire().catch(() => undefined);
    window.addEventListener(EVENEMENT_DONNEES_TIREES, apresTirage);
    return () => window.removeEventListener(EVENEMENT_DONNEES_TIREES, apresTirage);
  }, [relire]);

  async function apresChangement(texte: string) {
    setMessage(texte);
    await relire();
    onModifiees();
  }

  async function ajouter(fichiers: readonly File[]) {
    if (fichiers.length === 0 || enCours) return;
    setEnCours(true);
    const refus: string[] = [];
    let ajoutes = 0;
    for (const fichier of fichiers) {
      try {
        await ajouterPieceJointe(table, ficheId, fichier, fichier.name, utilisateur);
        ajoutes += 1;
      } catch (erreur) {
        refus.push(texteErreur(erreur));
      }
    }
    setEnCours(false);
    await apresChangement([ajoutes > 0 ? `${ajoutes} pièce(s) jointe(s) ajoutée(s).` : "", ...refus].filter(Boolean).join(" "));
  }

  function deposer(evenement: DragEvent) {
    evenement.preventDefault();
    setSurvol(false);
    if (peutEcrire) void ajouter([...evenement.dataTransfer.files]);
  }

  async function ouvrir(description: DescriptionPieceJointe) {
    const piece = await lirePieceJointe(description.id);
    if (!piece) return apresChangement("Cette pièce jointe n'existe plus.");
    setApercu(piece);
  }

  async function ouvrirAvecLeProgramme(piece: PieceJointe) {
    const resultat = await sauverOctets(piece.nom_fichier, piece.type_media, new Uint8Array(await piece.contenu.arrayBuffer()), true);
    setMessage(resultat.message);
  }

  async function renommer() {
    if (!renommage) return;
    try {
      await renommerPieceJointe(renommage.id, renommage.nom, utilisateur);
      setRenommage(null);
      await apresChangement("Pièce jointe renommée.");
    } catch (erreur) {
      setMessage(texteErreur(erreur));
    }
  }

  async function supprimer() {
    if (!aSupprimer) return;
    const piece = aSupprimer;
    setASupprimer(null);
    try {
      await supprimerPieceJointe(piece.id, utilisateur);
      await apresChangement(`« ${piece.nom_fichier} » supprimée.`);
    } catch (erreur) {
      setMessage(texteErreur(erreur));
    }
  }

  return (
    <section
      className={survol ? "veldor-pj veldor-pj-survol veldor-no-print" : "veldor-pj veldor-no-print"}
      aria-labelledby={idTitre}
      onDragOver={(e) => {
        if (!peutEcrire) return;
        e.preventDefault();
        setSurvol(true);
      }}
      onDragLeave={() => setSurvol(false)}
      onDrop={deposer}
    >
      <ListePieces
        idTitre={idTitre}
        pieces={pieces}
        ligne={(piece) =>
          renommage?.id === piece.id ? (
            <form
              className="veldor-pj-renommage"
              onSubmit={(e) => {
                e.preventDefault();
                void renommer();
              }}
            >
              <label>
                Nouveau nom
                <input value={renommage.nom} onChange={(e) => setRenommage({ id: piece.id, nom: e.target.value })} autoFocus />
              </label>
              <button type="submit" className="veldor-mod-bouton veldor-mod-bouton-principal">
                Valider
              </button>
              <button type="button" className="veldor-mod-bouton" onClick={() => setRenommage(null)}>
                Annuler
              </button>
            </form>
          ) : (
            <>
              <span className="veldor-pj-nom">{piece.nom_fichier}</span>
              <span className="veldor-mod-discret">
                {tailleLisible(piece.taille)} · {dateCourte(piece.ajoute_le)} · {piece.ajoute_par}
              </span>
              <span className="veldor-pj-actions">
                <button type="button" className="veldor-mod-bouton" onClick={() => void ouvrir(piece)} aria-label={`Ouvrir ${piece.nom_fichier}`}>
                  Ouvrir
                </button>
                {peutEcrire && (
                  <button
                    type="button"
                    className="veldor-mod-bouton"
                    onClick={() => setRenommage({ id: piece.id, nom: piece.nom_fichier })}
                    aria-label={`Renommer ${piece.nom_fichier}`}
                  >
                    Renommer
                  </button>
                )}
                {peutSupprimer && (
                  <button
                    type="button"
                    className="veldor-mod-bouton veldor-mod-bouton-danger"
                    onClick={() => setASupprimer(piece)}
                    aria-label={`Supprimer ${piece.nom_fichier}`}
                  >
                    Supprimer
                  </button>
                )}
              </span>
            </>
          )
        }
      />
      {peutEcrire && (
        <div className="veldor-pj-ajout">
          <ChoixFichier
            icone="ajouter"
            libelle="Joindre un fichier"
            accept={TYPES_ACCEPTES}
            multiple
            disabled={enCours}
            onChange={(e) => {
              const fichiers = [...(e.target.files ?? [])];
              e.target.value = "";
              void ajouter(fichiers);
            }}
          />
          <span className="veldor-mod-discret">ou déposez-les ici · PDF, JPEG, PNG ou WebP, 20 Mo au plus</span>
        </div>
      )}
      {message !== "" && (
        <p className="veldor-pj-message" role="status">
          {message}
        </p>
      )}
      {aSupprimer && (
        <Dialogue
          titre="Supprimer la pièce jointe"
          onFermer={() => setASupprimer(null)}
          actions={
            <>
              <button type="button" className="veldor-mod-bouton" onClick={() => setASupprimer(null)}>
                Annuler
              </button>
              <button type="button" className="veldor-mod-bouton veldor-mod-bouton-danger" onClick={() => void supprimer()}>
                Supprimer définitivement
              </button>
            </>
          }
        >
          <p>« {aSupprimer.nom_fichier} » sera retirée de cette fiche. Cette action est inscrite au journal.</p>
        </Dialogue>
      )}
      {apercu && (
        <Dialogue
          titre={apercu.nom_fichier}
          large
          onFermer={() => setApercu(null)}
          actions={
            <>
              <button type="button" className="veldor-mod-bouton" onClick={() => void ouvrirAvecLeProgramme(apercu)}>
                Ouvrir avec le programme par défaut
              </button>
              <button type="button" className="veldor-mod-bouton veldor-mod-bouton-principal" onClick={() => setApercu(null)}>
                Fermer
              </button>
            </>
          }
        >
          {apercu.type_media === "application/pdf" ? (
            <ApercuPdf contenu={apercu.contenu} nom={apercu.nom_fichier} />
          ) : (
            <ApercuImage contenu={apercu.contenu} nom={apercu.nom_fichier} />
          )}
        </Dialogue>
      )}
    </section>
  );
}

function ApercuImage({ contenu, nom }: { contenu: Blob; nom: string }) {
  const [adresse, setAdresse] = useState("");
  useEffect(() => {
    const url = URL.createObjectURL(contenu);
    setAdresse(url);
    return () => URL.revokeObjectURL(url);
  }, [contenu]);
  return adresse === "" ? null : <img className="veldor-pj-image" src={adresse} alt={nom} />;
}
