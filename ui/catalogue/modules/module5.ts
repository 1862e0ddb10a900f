import { soldeNet, compterStatut, totalEntrees, totalSorties } from "../indicateurs";
import type { DefinitionModule } from "../types";
import * as champ from "./champs";

const statutsBudget = ["Payé", "Encaissé", "Bloqué AVI", "Prévu"] as const;

/** The budget has no computed field: each line is one movement of money. */
export const module5: DefinitionModule = {
  id: "module5",
  nom: "Budget projet études et caution AVI",
  nomCourt: "Budget",
  icone: "banque",
  table: "budget_campus",
  objetCentral: "Opération budget Campus",
  champs: [
    champ.code("reference_mvt", "Réf. pièce", "CAI"),
    champ.date("date_mvt", "Date opération"),
    champ.voeuLie(),
    champ.choix("type_mouvement", "Sens flux", ["Entrée", "Sortie"]),
    champ.choix("poste_campus", "Poste projet études", [
      "Apport famille / Épargne",
      "Bourse / Soutien extérieur",
      "Frais Campus France & TCF",
      "Caution bancaire AVI",
      "Frais Visa VLS-TS & TLS/VFS",
      "Billet d'avion & Installation",
      "Traductions, légalisations & CVEC",
    ]),
    champ.texte("designation", "Libellé précis"),
    champ.choix("mode_paiement", "Mode règlement", [
      "Virement bancaire",
      "Espèces",
      "MTN Mobile Money",
      "Airtel Money",
      "Carte bancaire",
      "Orange Money",
    ]),
    champ.montant("montant_mvt", "Montant"),
    champ.statut("Statut", statutsBudget),
    champ.observations("Reçu bancaire & suivi"),
  ],
  colonnes: ["reference_mvt", "date_mvt", "type_mouvement", "poste_campus", "designation", "mode_paiement"],
  triDefaut: { colonne: "date_mvt", sens: "desc" },
  indicateurs: [
    { libelle: "Total entrées", estMontant: true, formule: totalEntrees },
    { libelle: "Total sorties", estMontant: true, formule: totalSorties },
    { libelle: "Solde net", estMontant: true, formule: soldeNet },
    { libelle: "Budget (Payé)", estMontant: false, formule: compterStatut(statutsBudget[0]) },
  ],
  documents: [{ nom: "Plan de financement complet du projet d'études à l'étranger A4" }],
  exemples: [
    {
      reference_mvt: "FIN-ORV-401",
      date_mvt: "08/11/2026",
      code_voeu: "VOEU-ORV-002",
      type_mouvement: "Entrée",
      poste_campus: "Apport famille / Épargne",
      designation: "Constitution cagnotte familiale dédiée caution AVI et démarches",
      mode_paiement: "Virement bancaire",
      montant_mvt: 3500000,
      statut: "Encaissé",
      observations: "Fonds sécurisés sur compte épargne dédié au départ universitaire.",
    },
    {
      reference_mvt: "FIN-ORV-402",
      date_mvt: "18/11/2026",
      code_voeu: "VOEU-ORV-001",
      type_mouvement: "Sortie",
      poste_campus: "Frais Campus France & TCF",
      designation: "Inscription TCF Tout Public (75 000) + Frais dossier EEF (50 000)",
      mode_paiement: "Espèces",
      montant_mvt: 125000,
      statut: "Payé",
      observations: "Quittances officielles Institut Français et Banque partenaire numérisées.",
    },
    {
      reference_mvt: "FIN-ORV-403",
      date_mvt: "27/11/2026",
      code_voeu: "VOEU-ORV-001",
      type_mouvement: "Sortie",
      poste_campus: "Traductions, légalisations & CVEC",
      designation: "Légalisations diplômes, timbres fiscaux et numérisation dossier complet",
      mode_paiement: "MTN Mobile Money",
      montant_mvt: 18000,
      statut: "Payé",
      observations: "Toutes les pièces originales prêtes pour le contrôle de l'entretien.",
    },
  ],
};
