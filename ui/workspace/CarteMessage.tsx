interface ProprietesCarteMessage {
  message: string;
  onFermer: () => void;
}

/** The screen's one status line, kept until it is closed or replaced. */
export function CarteMessage({ message, onFermer }: ProprietesCarteMessage) {
  return (
    <div className="veldor-mod-message veldor-no-print" role="status">
      <span>{message}</span>
      <button type="button" className="veldor-mod-bouton veldor-mod-bouton-discret" onClick={onFermer}>
        Fermer
      </button>
    </div>
  );
}
