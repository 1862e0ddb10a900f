// The desktop reminder while the window is open: looked at on start-up, when
// the records change and every hour (so that a new day sends the next one),
// and a click on it shows the dashboard's deadlines.
import { useEffect, useRef } from "react";
import type { TablesLues } from "../socle/comptage";
import { invoquer } from "../socle/pontNatif";
import { lireEtatRappel, noterRappelEnvoye } from "../socle/preferences/rappels";
import type { Structure } from "../socle/structure";
import { rassemblerEcheances } from "./echeances";
import { JOURS_RAPPELES, jourDe, rappelAttendu, texteRappel } from "./rappelDuJour";
import { rassemblerRelances } from "./relances";

/** What the window sends when its notification is clicked. */
export const EVENEMENT_MONTRER_ECHEANCES = "veldor:montrer-echeances";
const MS_PAR_HEURE = 3_600_000;
const SELECTEUR_CARTE = '[data-testid="carte-echeances"]';

export interface ProprietesRappel {
  /** Only the owner's desktop window reminds: never a guest, never a browser. */
  actif: boolean;
  tables: TablesLues;
  structure: Pick<Structure, "delaisRelance">;
  montrerEcheances: () => void;
}

export function useRappelEcheances({ actif, tables, structure, montrerEcheances }: ProprietesRappel): void {
  const donnees = useRef({ tables, structure });
  donnees.current = { tables, structure };

  useEffect(() => {
    if (!actif) return undefined;
    const regarder = () => {
      const maintenant = new Date();
      // The tables change after every pull while sharing: gather nothing once today's reminder is out.
      if (!rappelAttendu(lireEtatRappel(), maintenant)) return;
      const { tables: lues, structure: reglages } = donnees.current;
      const texte = texteRappel(rassemblerEcheances(lues, maintenant, JOURS_RAPPELES), rassemblerRelances(lues, reglages, maintenant));
      if (!texte) return;
      // Noted before sending: a slow answer must not let a second one through.
      noterRappelEnvoye(jourDe(maintenant));
      invoquer("notifier_echeances", { ...texte }).catch(() => undefined);
    };
    regarder();
    const minuterie = window.setInterval(regarder, MS_PAR_HEURE);
    return () => window.clearInterval(minuterie);
  }, [actif, tables, structure]);

  useEffect(() => {
    if (!actif) return undefined;
    const montrer = () => {
      montrerEcheances();
      // Two frames: the dashboard is drawn and its arrival has scrolled to the top.
      requestAnimationFrame(() =>
        requestAnimationFrame(() => document.querySelector(SELECTEUR_CARTE)?.scrollIntoView({ block: "start" })),
      );
    };
    window.addEventListener(EVENEMENT_MONTRER_ECHEANCES, montrer);
    return () => window.removeEventListener(EVENEMENT_MONTRER_ECHEANCES, montrer);
  }, [actif, montrerEcheances]);
}
