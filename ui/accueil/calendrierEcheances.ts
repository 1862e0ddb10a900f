// The open deadlines as a calendar file that any agenda can import: one
// all-day event per record and date field, reminded a week and a day before.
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

const TYPE_ICS = "text/calendar;charset=utf-8";
const RAPPELS = ["-P7D", "-P1D"] as const;

const nomModule = (echeance: Echeance): string =>
  catalogueModules.find((module) => module.id === echeance.moduleId)?.nom ?? echeance.moduleId;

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

/** The calendar text of the given deadlines, stamped with the time of the export. */
export function calendrierEcheances(echeances: readonly Echeance[], nomOrganisme: string, maintenant: Date = new Date()): string {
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
    composants: echeances.map((echeance) => evenement(echeance, horodatage)),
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
): Promise<ResultatSauvegarde> {
  if (echeances.length === 0) return { ok: false, message: "Aucune échéance ouverte à exporter." };
  const texte = calendrierEcheances(echeances, nomOrganisme, maintenant);
  const resultat = await sauverFichier(nomFichierCalendrier(maintenant), TYPE_ICS, texteEnBase64(texte));
  if (!resultat.ok) return resultat;
  return { ...resultat, message: `${echeances.length} échéance(s) exportée(s) dans le calendrier. ${resultat.message}` };
}
