import { Dialogue } from "./Dialogue";

interface ProprietesDialogueSuppression {
  libelle: string;
  onConfirmer: () => void;
  onAnnuler: () => void;
}

/** The one confirmation before records are deleted for good. */
export function DialogueSuppression({ libelle, onConfirmer, onAnnuler }: ProprietesDialogueSuppression) {
  return (
    <Dialogue
      titre="Confirmer la suppression"
      onFermer={onAnnuler}
      actions={
        <>
          <button type="button" className="veldor-mod-bouton" onClick={onAnnuler}>
            Annuler
          </button>
          <button type="button" className="veldor-mod-bouton veldor-mod-bouton-danger" onClick={onConfirmer}>
            Confirmer la suppression
          </button>
        </>
      }
    >
      <p>
        Voulez-vous supprimer définitivement <strong>{libelle}</strong> ? Cette opération est enregistrée dans le journal
        d'audit SHA-256.
      </p>
    </Dialogue>
  );
}
