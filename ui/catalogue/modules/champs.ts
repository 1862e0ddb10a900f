import { resteAPayer } from "../calculs";
import { dateDuJourFr } from "../dates";
import { genererCode } from "../generateurs";
import type { DefinitionChamp } from "../types";

// Every field of this catalogue is required except the notes and the computed amount.

export function code(cle: string, libelle: string, prefixe: string): DefinitionChamp {
  return { cle, libelle, type: "texte", obligatoire: true, court: true, auto: genererCode(prefixe) };
}

export function date(cle: string, libelle: string): DefinitionChamp {
  return { cle, libelle, type: "date", obligatoire: true, court: true, auto: dateDuJourFr };
}

export function voeuLie(libelle = "Vœu lié"): DefinitionChamp {
  return {
    cle: "code_voeu",
    libelle,
    type: "reference",
    obligatoire: true,
    court: true,
    reference: "voeux_universites",
  };
}

export function texte(cle: string, libelle: string): DefinitionChamp {
  return { cle, libelle, type: "texte", obligatoire: true };
}

export function texteCourt(cle: string, libelle: string): DefinitionChamp {
  return { ...texte(cle, libelle), court: true };
}

export function choix(cle: string, libelle: string, options: readonly string[]): DefinitionChamp {
  return { cle, libelle, type: "select", obligatoire: true, court: true, options };
}

export function montant(cle: string, libelle: string): DefinitionChamp {
  return { cle, libelle, type: "montant", obligatoire: true, court: true };
}

/** Amount due, amount paid and what remains, as modules 1 to 4 lay them out. */
export function reglement(
  libelleAttendu: string,
  libelleVerse: string,
  libelleReste: string,
): DefinitionChamp[] {
  return [
    montant("montant_attendu", libelleAttendu),
    montant("montant_verse", libelleVerse),
    { cle: "reste_a_payer", libelle: libelleReste, type: "calcule", court: true, calcule: resteAPayer },
  ];
}

export function statut(libelle: string, options: readonly string[]): DefinitionChamp {
  return { cle: "statut", libelle, type: "statut", obligatoire: true, court: true, options };
}

export function observations(libelle: string): DefinitionChamp {
  return { cle: "observations", libelle, type: "textarea" };
}
