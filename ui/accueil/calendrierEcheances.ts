// The open deadlines as a calendar file that any agenda can import: one
// all-day event per record and date field, reminded a week and a day before;
// and the follow-ups due, as to-dos dated the day they fell due.
import { catalogueModules, dateDuJourFr } from "../catalogue";
import {
  echapperTexte,
  horodatageUtc,
  jourSuivant,
  texteCalendrier,
  type ComposantCalendrier,
  type LigneCalendrier,
} from "../documents/icalendrier";
import { sauverFichier, texteEnBase64, type ResultatSauvegarde } from "../documents/sauverFichier";
import { NOM_APPLICATION } from "../socle/identite";
import type { Echeance } from "./echeances";
import { attenteEnMots, type Relance } from "./relances";

const TYPE_ICS = "text/calendar;charset=utf-8";
const RAPPELS = ["-P7D", "-P1D"] as const;

const nomModule = (element: Pick<Echeance, "moduleId">): string =>
  catalogueModules.find((module) => module.id === element.moduleId)?.nom ?? element.moduleId;

/** The same record and date field always give the same UID, so a new import updates the event. */
export const uidEcheance = (echeance: Pick<Echeance, "table" | "ficheId" | "champ">): string =>
  `${echeance.table}-${echeance.ficheId}-${echeance.champ}@veldor-orvanel-pro`;

function evenement(echeance: Echeance, horodatage: string): ComposantCalendrier {
  const titre = `${echeance.libelleChamp} : ${echeance.libelle}`;
  const description = [
    `Module : ${nomModule(echeance)}`,
    `Fiche : ${echeance.libelle}`,
    `Statut : ${echeance.statut || "—"}`,
    `${echeance.libelleChamp} : ${echeance.date}`,
  ].join("\n");
  const rappel = (declencheur: string): ComposantCalendrier => ({
    nom: "VALARM",
    proprietes: [
      ["ACTION", "DISPLAY"],
      ["DESCRIPTION", echapperTexte(titre)],
      ["TRIGGER", declencheur],
    ],
  });
  const proprietes: LigneCalendrier[] = [
    ["UID", echapperTexte(uidEcheance(echeance))],
    ["DTSTAMP", horodatage],
    ["DTSTART;VALUE=DATE", echeance.jourCompact],
    ["DTEND;VALUE=DATE", jourSuivant(echeance.jourCompact)],
    ["SEQUENCE", String(Math.max(0, echeance.version - 1))],
    ["SUMMARY", echapperTexte(titre)],
    ["DESCRIPTION", echapperTexte(description)],
    ["CATEGORIES", echapperTexte(nomModule(echeance))],
    ["TRANSP", "TRANSPARENT"],
  ];
  return { nom: "VEVENT", proprietes, composants: RAPPELS.map(rappel) };
}

/** One UID per record: a later export updates the same to-do. */
export const uidRelance = (relance: Pick<Relance, "table" | "ficheId">): string =>
  `relance-${relance.table}-${relance.ficheId}@veldor-orvanel-pro`;

function tache(relance: Relance, horodatage: string): ComposantCalendrier {
  const titre = `Relancer : ${relance.libelle}`;
  const description = [
    `Module : ${nomModule(relance)}`,
    `Fiche : ${relance.libelle}`,
    `Statut : ${relance.statut} (${attenteEnMots(relance.joursAttente)}, depuis le ${relance.depuis})`,
  ].join("\n");
  return {
    nom: "VTODO",
    proprietes: [
      ["UID", echapperTexte(uidRelance(relance))],
      ["DTSTAMP", horodatage],
      ["DTSTART;VALUE=DATE", relance.jourDu],
      ["DUE;VALUE=DATE", jourSuivant(relance.jourDu)],
      ["SEQUENCE", String(Math.max(0, relance.version - 1))],
      ["STATUS", "NEEDS-ACTION"],
      ["SUMMARY", echapperTexte(titre)],
      ["DESCRIPTION", echapperTexte(description)],
      ["CATEGORIES", echapperTexte(nomModule(relance))],
    ],
  };
}

/** The calendar text of the given deadlines and follow-ups, stamped with the time of the export. */
export function calendrierEcheances(
  echeances: readonly Echeance[],
  nomOrganisme: string,
  maintenant: Date = new Date(),
  relances: readonly Relance[] = [],
): string {
  const horodatage = horodatageUtc(maintenant);
  const nomCalendrier = nomOrganisme.trim() ? `Échéances — ${nomOrganisme.trim()}` : "Échéances";
  return texteCalendrier({
    nom: "VCALENDAR",
    proprietes: [
      ["VERSION", "2.0"],
      ["PRODID", echapperTexte(`-//VELDOR//${NOM_APPLICATION}//FR`)],
      ["CALSCALE", "GREGORIAN"],
      ["METHOD", "PUBLISH"],
      ["X-WR-CALNAME", echapperTexte(nomCalendrier)],
    ],
    composants: [
      ...echeances.map((echeance) => evenement(echeance, horodatage)),
      ...relances.map((relance) => tache(relance, horodatage)),
    ],
  });
}

/** "echeances-JJ-MM-AAAA.ics", today's date. */
export const nomFichierCalendrier = (maintenant: Date = new Date()): string =>
  `echeances-${dateDuJourFr(maintenant).replaceAll("/", "-")}.ics`;

/** Saves the calendar through the same way out as every other file; never raises. */
export async function exporterCalendrier(
  echeances: readonly Echeance[],
  nomOrganisme: string,
  maintenant: Date = new Date(),
  relances: readonly Relance[] = [],
): Promise<ResultatSauvegarde> {
  if (echeances.length === 0 && relances.length === 0) return { ok: false, message: "Aucune échéance ouverte à exporter." };
  const texte = calendrierEcheances(echeances, nomOrganisme, maintenant, relances);
  const resultat = await sauverFichier(nomFichierCalendrier(maintenant), TYPE_ICS, texteEnBase64(texte));
  if (!resultat.ok) return resultat;
  const et = relances.length > 0 ? ` et ${relances.length} relance(s)` : "";
  return { ...resultat, message: `${echeances.length} échéance(s)${et} exportée(s) dans le calendrier. ${resultat.message}` };
}
