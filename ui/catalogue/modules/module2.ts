import type { DefinitionModule } from "../types";
import * as champ from "./champs";
import { indicateursSuivi } from "./suivi";

const nomCourt = "Dossier EEF";

const statutsPiece = ["Validé sur EEF", "Numérisé prêt", "En cours", "Manquant urgent"] as const;

export const module2: DefinitionModule = {
  id: "module2",
  nom: "Pièces justificatives et diplômes",
  nomCourt,
  icone: "inventaire",
  table: "pieces_dossier",
  objetCentral: "Pièce dossier EEF",
  champs: [
    // Generated codes share module 5's prefix; the sample codes use "PCE".
    champ.code("code_piece", "Réf. pièce", "CAI"),
    champ.date("date_echeance", "Date limite scan"),
    champ.voeuLie(),
    champ.choix("categorie_piece", "Rubrique EEF", [
      "Identité & Passeport",
      "Relevés de notes & Diplômes",
      "Test de langue (TCF/DELF/DALF)",
      "CV & Lettres de motivation",
      "Attestations stage / Emploi",
      "Justificatif financier (AVI / Garant)",
    ]),
    champ.texte("intitule_piece", "Document exact"),
    champ.choix("format_piece", "Format exigé", [
      "Scan PDF couleur + Original",
      "Copie légalisée + PDF",
      "Attestation officielle signée",
      "Traduction assermentée",
    ]),
    ...champ.reglement("Frais légalisation", "Déjà payé", "Reste frais"),
    champ.statut("Statut pièce", statutsPiece),
    champ.observations("Conformité & poids PDF"),
  ],
  colonnes: [
    "code_piece",
    "date_echeance",
    "code_voeu",
    "categorie_piece",
    "intitule_piece",
    "montant_attendu",
  ],
  triDefaut: { colonne: "date_echeance", sens: "asc" },
  indicateurs: indicateursSuivi(nomCourt, statutsPiece[0]),
  documents: [{ nom: "Checklist complète des pièces justificatives Études en France A4" }],
  exemples: [
    {
      code_piece: "PCE-ORV-101",
      date_echeance: "05/12/2026",
      code_voeu: "VOEU-ORV-001",
      categorie_piece: "Relevés de notes & Diplômes",
      intitule_piece: "Relevés de notes L1, L2, L3 + Attestation de réussite Baccalauréat",
      format_piece: "Scan PDF couleur + Original",
      montant_attendu: 12000,
      montant_verse: 12000,
      statut: "Validé sur EEF",
      observations:
        "Scans nets 300 dpi < 300 Ko ; originaux classés dans la pochette d'entretien.",
    },
    {
      code_piece: "PCE-ORV-102",
      date_echeance: "10/12/2026",
      code_voeu: "VOEU-ORV-002",
      categorie_piece: "CV & Lettres de motivation",
      intitule_piece: "CV académique 1 page + Projet d'étude et professionnel cohérent",
      format_piece: "Scan PDF couleur + Original",
      montant_attendu: 3000,
      montant_verse: 3000,
      statut: "Numérisé prêt",
      observations:
        "Relu sans faute ; cohérence vérifiée entre parcours antérieur et débouchés.",
    },
    {
      code_piece: "PCE-ORV-103",
      date_echeance: "12/12/2026",
      code_voeu: "VOEU-ORV-001",
      categorie_piece: "Test de langue (TCF/DELF/DALF)",
      intitule_piece: "Attestation officielle TCF Tout Public (Niveau B2 / C1)",
      format_piece: "Attestation officielle signée",
      montant_attendu: 75000,
      montant_verse: 75000,
      statut: "En cours",
      observations: "Attestation numérique attendue sous 15 jours à l'Institut Français.",
    },
  ],
};
