import { compterFiches, compterStatut, sommeHorsAnnulees } from "../indicateurs";
import type { DefinitionIndicateur } from "../types";

/** The four indicators shared by the modules that follow a payment per record (1 to 4). */
export function indicateursSuivi(nomCourt: string, statutAtteint: string): DefinitionIndicateur[] {
  return [
    { libelle: "Total encaissé", estMontant: true, formule: sommeHorsAnnulees("montant_verse") },
    { libelle: "Reste à recouvrer", estMontant: true, formule: sommeHorsAnnulees("reste_a_payer") },
    { libelle: `${nomCourt} (${statutAtteint})`, estMontant: false, formule: compterStatut(statutAtteint) },
    { libelle: `Total ${nomCourt.toLowerCase()}`, estMontant: false, formule: compterFiches },
  ];
}
