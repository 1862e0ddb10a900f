import { resteAPayer } from "../calculs";
import { dateDuJourFr } from "../dates";
import { genererCode } from "../generateurs";
import type { DefinitionChamp } from "../types";

// Every field of this catalogue is required except the notes and the computed amount.

export function champCode(cle: string, libelle: string, prefixe: string): DefinitionChamp {
  return { cle, libelle, type: "texte", obligatoire: true, court: true, auto: genererCode(prefixe) };
}

export function champDate(cle: string, libelle: string): DefinitionChamp {
  return { cle, libelle, type: "date", obligatoire: true, court: true, auto: dateDuJourFr };
}

export function champVoeuLie(libelle = "Vœu lié"): DefinitionChamp {
  return {
    cle: "code_voeu",
    libelle,
    type: "reference",
    obligatoire: true,
    court: true,
    reference: "voeux_universites",
  };
}

export function champTexte(cle: string, libelle: string): DefinitionChamp {
  return { cle, libelle, type: "texte", obligatoire: true };
}

export function champTexteCourt(cle: string, libelle: string): DefinitionChamp {
  return { ...champTexte(cle, libelle), court: true };
}

export function champChoix(cle: string, libelle: string, options: readonly string[]): DefinitionChamp {
  return { cle, libelle, type: "select", obligatoire: true, court: true, options };
}

export function champMontant(cle: string, libelle: string): DefinitionChamp {
  return { cle, libelle, type: "montant", obligatoire: true, court: true };
}

/** Amount due, amount paid and what remains, as modules 1 to 4 lay them out. */
export function champsReglement(
  libelleAttendu: string,
  libelleVerse: string,
  libelleReste: string,
): DefinitionChamp[] {
  return [
    champMontant("montant_attendu", libelleAttendu),
    champMontant("montant_verse", libelleVerse),
    { cle: "reste_a_payer", libelle: libelleReste, type: "calcule", court: true, calcule: resteAPayer },
  ];
}

export function champStatut(libelle: string, options: readonly string[]): DefinitionChamp {
  return { cle: "statut", libelle, type: "statut", obligatoire: true, court: true, options };
}

export function champObservations(libelle: string): DefinitionChamp {
  return { cle: "observations", libelle, type: "textarea" };
}
