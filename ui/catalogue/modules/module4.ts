import type { DefinitionModule } from "../types";
import * as champ from "./champs";
import { indicateursSuivi } from "./suivi";

const nomCourt = "Visa & AVI";

const statutsVolet = ["Validé / Obtenu", "Dossier prêt", "En traitement", "Prioritaire"] as const;

export const module4: DefinitionModule = {
  id: "module4",
  nom: "Visa VLS-TS, garant et logement",
  nomCourt,
  icone: "paiement",
  table: "visa_logement",
  objetCentral: "Démarche Visa / Logement",
  champs: [
    champ.code("code_demarche", "Réf. démarche", "VIS"),
    champ.date("date_echeance", "Date échéance"),
    champ.voeuLie("Vœu retenu"),
    champ.choix("volet_demarche", "Volet Visa / Accueil", [
      "Caution bancaire AVI (615 €/mois)",
      "Prise en charge garant résident",
      "Demande Visa long séjour VLS-TS",
      "Logement CROUS / Studapart",
      "Billet d'avion & Assurance",
      "CVEC & Inscription fac",
    ]),
    champ.texte("organisme_partenaire", "Banque / Organisme"),
    champ.texte("intitule_demarche", "Objet précis"),
    ...champ.reglement("Montant requis", "Déjà mobilisé", "Reste à réunir"),
    champ.statut("Statut volet", statutsVolet),
    champ.observations("N° suivi & justificatifs"),
  ],
  colonnes: [
    "code_demarche",
    "date_echeance",
    "volet_demarche",
    "organisme_partenaire",
    "montant_attendu",
    "montant_verse",
  ],
  triDefaut: { colonne: "date_echeance", sens: "asc" },
  indicateurs: indicateursSuivi(nomCourt, statutsVolet[0]),
  documents: [{ nom: "Dossier récapitulatif Visa VLS-TS, AVI et logement étudiant A4" }],
  exemples: [
    {
      code_demarche: "VIS-ORV-301",
      date_echeance: "15/05/2027",
      code_voeu: "VOEU-ORV-002",
      volet_demarche: "Caution bancaire AVI (615 €/mois)",
      organisme_partenaire: "Partenaire bancaire AVI agréé (12 mois = 7 380 €)",
      intitule_demarche: "Émission Attestation de Virement Irrévocable pour dossier visa",
      montant_attendu: 4850000,
      montant_verse: 3200000,
      statut: "Prioritaire",
      observations:
        "Virement complémentaire familial programmé en avril ; frais de dossier AVI inclus.",
    },
    {
      code_demarche: "VIS-ORV-302",
      date_echeance: "20/05/2027",
      code_voeu: "VOEU-ORV-002",
      volet_demarche: "Logement CROUS / Studapart",
      organisme_partenaire: "CROUS Bordeaux-Aquitaine / Résidence étudiante",
      intitule_demarche: "Attestation d'hébergement ou réservation studio 3 premiers mois",
      montant_attendu: 350000,
      montant_verse: 150000,
      statut: "En traitement",
      observations: "Garantie Visale gratuite à activer dès obtention du visa VLS-TS.",
    },
    {
      code_demarche: "VIS-ORV-303",
      date_echeance: "15/07/2027",
      code_voeu: "VOEU-ORV-002",
      volet_demarche: "CVEC & Inscription fac",
      organisme_partenaire: "Portail CVEC & Scolarité Université de Bordeaux",
      intitule_demarche: "Attestation CVEC + Inscription administrative définitive",
      montant_attendu: 68000,
      montant_verse: 0,
      statut: "Dossier prêt",
      observations:
        "À acquitter en ligne avant le retrait de la carte d'étudiant à la rentrée.",
    },
  ],
};
