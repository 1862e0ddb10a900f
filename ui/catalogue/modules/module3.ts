import type { DefinitionModule } from "../types";
import * as champ from "./champs";
import { indicateursSuivi } from "./suivi";

const nomCourt = "Entretien & TCF";

const statutsJalon = ["Réussi / Validé", "Convoqué", "À préparer", "Passé"] as const;

export const module3: DefinitionModule = {
  id: "module3",
  nom: "Tests de langue, entretien et jalons",
  nomCourt,
  icone: "calendrier",
  table: "entretiens_tests",
  objetCentral: "Test / Entretien Campus",
  champs: [
    champ.code("code_jalon", "Réf. jalon", "ENT"),
    champ.date("date_rdv", "Date rendez-vous"),
    champ.voeuLie(),
    champ.choix("type_etape", "Étape officielle", [
      "Test TCF-TP / TCF-DAP",
      "Examen DELF B2 / DALF C1",
      "Paiement frais Campus France",
      "Entretien pédagogique Campus France",
      "Validation choix définitif",
      "Rendez-vous Visa TLS / VFS",
    ]),
    champ.texte("centre_lieu", "Centre / Espace CF"),
    champ.texteCourt("niveau_vise", "Niveau / Score"),
    ...champ.reglement("Frais officiels", "Déjà réglé", "Reste frais"),
    champ.statut("Statut jalon", statutsJalon),
    champ.observations("Questions clés & entraînement"),
  ],
  colonnes: ["code_jalon", "date_rdv", "type_etape", "centre_lieu", "niveau_vise", "montant_attendu"],
  triDefaut: { colonne: "date_rdv", sens: "asc" },
  indicateurs: indicateursSuivi(nomCourt, statutsJalon[0]),
  documents: [{ nom: "Rétroplanning officiel TCF, entretien pédagogique et visa A4" }],
  exemples: [
    {
      code_jalon: "JAL-ORV-201",
      date_rdv: "24/11/2026",
      code_voeu: "VOEU-ORV-001",
      type_etape: "Test TCF-TP / TCF-DAP",
      centre_lieu: "Institut Français du Congo — Brazzaville",
      niveau_vise: "B2 (450+ pts) · Obtenu C1 (512 pts)",
      montant_attendu: 75000,
      montant_verse: 75000,
      statut: "Réussi / Validé",
      observations: "Expression écrite 14/20 ; attestation valable 2 ans ajoutée au dossier EEF.",
    },
    {
      code_jalon: "JAL-ORV-202",
      date_rdv: "18/01/2027",
      code_voeu: "VOEU-ORV-001",
      type_etape: "Entretien pédagogique Campus France",
      centre_lieu: "Espace Campus France — Guichet Entretiens",
      niveau_vise: "Avis favorable",
      montant_attendu: 50000,
      montant_verse: 50000,
      statut: "Convoqué",
      observations:
        "Apporter tous les originaux des relevés, passeport et convocation imprimée ; préparer le discours projet professionnel.",
    },
    {
      code_jalon: "JAL-ORV-203",
      date_rdv: "25/05/2027",
      code_voeu: "VOEU-ORV-002",
      type_etape: "Rendez-vous Visa TLS / VFS",
      centre_lieu: "Centre de Visas — Dépôt biométrique VLS-TS",
      niveau_vise: "Visa Long Séjour",
      montant_attendu: 65000,
      montant_verse: 0,
      statut: "À préparer",
      observations:
        "À réserver dès réception de l'Accord Préalable d'Inscription (API) Campus France.",
    },
  ],
};
