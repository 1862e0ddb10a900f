// The desktop reminder of the day: what it says, built from the dashboard's
// deadlines and follow-ups, and whether it goes out now. Pure.
import type { EtatRappel } from "../socle/preferences/rappels";
import { delaiEnMots, type Echeance } from "./echeances";
import { attenteEnMots, type Relance } from "./relances";

/** Besides the overdue ones, the deadlines of today and the next two days. */
export const JOURS_RAPPELES = 2;
/** Lines of the body before "… et N autres". */
const LIGNES_MAX = 5;

export interface TexteRappel {
  titre: string;
  corps: string;
}

const pluriel = (nombre: number, mot: string): string => `${nombre} ${mot}${nombre > 1 ? "s" : ""}`;
const deux = (n: number): string => String(n).padStart(2, "0");

/** The local calendar day of an instant, "AAAAMMJJ". */
export const jourDe = (instant: Date): string =>
  `${instant.getFullYear()}${deux(instant.getMonth() + 1)}${deux(instant.getDate())}`;

/** The reminder's title and body, or null when nothing is due. */
export function texteRappel(echeances: readonly Echeance[], relances: readonly Relance[]): TexteRappel | null {
  const proches = echeances.filter((echeance) => echeance.joursRestants <= JOURS_RAPPELES);
  if (proches.length === 0 && relances.length === 0) return null;
  const enRetard = proches.filter((echeance) => echeance.joursRestants < 0).length;
  const parties: string[] = [];
  if (proches.length > 0) {
    parties.push(pluriel(proches.length, "échéance") + (enRetard > 0 ? ` dont ${enRetard} en retard` : ""));
  }
  if (relances.length > 0) parties.push(`${pluriel(relances.length, "relance")} à faire`);
  const lignes = [
    ...proches.map((e) => `${e.libelle} — ${e.libelleChamp} ${delaiEnMots(e.joursRestants)}`),
    ...relances.map((r) => `À relancer : ${r.libelle} (${attenteEnMots(r.joursAttente)})`),
  ];
  const corps =
    lignes.length > LIGNES_MAX
      ? [...lignes.slice(0, LIGNES_MAX - 1), `… et ${lignes.length - (LIGNES_MAX - 1)} autres`]
      : lignes;
  return { titre: `Échéances : ${parties.join(", ")}`, corps: corps.join("\n") };
}

/** On, and nothing sent yet on this calendar day: only then is it worth gathering what is due. */
export function rappelAttendu(etat: EtatRappel, maintenant: Date): boolean {
  return etat.actif && etat.dernierJour !== jourDe(maintenant);
}
