interface ProprietesBarreContexte {
  titre: string;
  /** "Annuler" in the form, "Fermer" in the record sheet. */
  libelleFin: string;
  onQuitter: () => void;
}

/** Phone bar over the form and the record sheet: all three buttons leave the view. */
export function BarreContexteModule({ titre, libelleFin, onQuitter }: ProprietesBarreContexte) {
  return (
    <div className="veldor-module-contexte veldor-no-print">
      <button type="button" className="veldor-mod-bouton veldor-mod-bouton-discret" onClick={onQuitter}>
        Retour
      </button>
      <strong className="veldor-module-contexte-titre">{titre}</strong>
      <button type="button" className="veldor-mod-bouton veldor-mod-bouton-discret" onClick={onQuitter}>
        {libelleFin}
      </button>
    </div>
  );
}
