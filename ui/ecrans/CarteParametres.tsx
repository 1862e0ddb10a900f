import type { ReactNode } from "react";
import type { Structure } from "../socle/structure";

/** Stores the record through the shell and shows its message on the screen. */
export type Enregistreur = (structure: Structure, message?: string) => Promise<void>;

/** One card of the settings screen; its id is the target of the phone anchors. */
export function CarteParametres({ id, titre, children }: { id: string; titre: string; children: ReactNode }) {
  return (
    <section id={id} className="veldor-panneau veldor-parametres-carte" aria-labelledby={`${id}-titre`}>
      <h2 id={`${id}-titre`} className="veldor-panneau-titre">
        {titre}
      </h2>
      {children}
    </section>
  );
}
