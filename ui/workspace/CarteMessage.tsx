interface ProprietesCarteMessage {
  message: string | null;
  onFermer: () => void;
}

/**
 * The screen's one status line, kept until it is closed or replaced. Its live
 * region stays in the page while there is no message: a region added together
 * with its text is often not read out.
 */
export function CarteMessage({ message, onFermer }: ProprietesCarteMessage) {
  return (
    <div className="veldor-mod-annonce" role="status">
      {message && (
        <div className="veldor-mod-message veldor-no-print">
          <span>{message}</span>
          <button type="button" className="veldor-mod-bouton veldor-mod-bouton-discret" onClick={onFermer}>
            Fermer
          </button>
        </div>
      )}
    </div>
  );
}
