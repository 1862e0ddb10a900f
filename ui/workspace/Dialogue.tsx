import { useId, useRef, type ReactNode } from "react";
import { usePiegeFocus } from "../accessibilite/focus";

interface ProprietesDialogue {
  titre: string;
  children: ReactNode;
  /** The buttons at the bottom. */
  actions: ReactNode;
  /** Escape and a press on the backdrop do what this does (the dialog's gentlest way out). */
  onFermer: () => void;
  /** Extra element at the right of the title bar, such as a close button. */
  enTete?: ReactNode;
  large?: boolean;
}

/** Modal dialog over the screen: it holds the keyboard until it closes, then gives it back. */
export function Dialogue({ titre, children, actions, onFermer, enTete, large = false }: ProprietesDialogue) {
  const idTitre = useId();
  const refBoite = useRef<HTMLDivElement>(null);

  usePiegeFocus(refBoite, { onEchap: onFermer });

  return (
    <div
      className="veldor-mod-dialogue-fond veldor-no-print"
      onPointerDown={(e) => {
        if (e.target === e.currentTarget) onFermer();
      }}
    >
      <div
        ref={refBoite}
        className={large ? "veldor-mod-dialogue veldor-mod-dialogue-large" : "veldor-mod-dialogue"}
        role="dialog"
        aria-modal="true"
        aria-labelledby={idTitre}
        tabIndex={-1}
      >
        <div className="veldor-mod-dialogue-entete">
          <h2 id={idTitre} className="veldor-mod-dialogue-titre">
            {titre}
          </h2>
          {enTete}
        </div>
        <div className="veldor-mod-dialogue-corps">{children}</div>
        <div className="veldor-mod-dialogue-actions">{actions}</div>
      </div>
    </div>
  );
}
