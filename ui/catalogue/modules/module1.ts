import type { DefinitionModule } from "../types";
import * as champ from "./champs";
import { indicateursSuivi } from "./suivi";

const nomCourt = "Vœux";

const statutsVoeu = [
  "Soumis EEF",
  "Accepté",
  "Choix définitif",
  "En attente",
  "Liste d'attente",
  "Refusé",
] as const;

export const module1: DefinitionModule = {
  id: "module1",
  nom: "Vœux d'universités et admissions",
  nomCourt,
  icone: "document",
  table: "voeux_universites",
  objetCentral: "Vœu universitaire",
  champs: [
    champ.code("code_voeu", "Code vœu", "VOE"),
    champ.texte("etablissement_ville", "Université & Ville"),
    champ.texte("formation_visee", "Formation visée"),
    champ.choix("type_procedure", "Procédure EEF", [
      "Hors DAP (L2/L3/Master)",
      "DAP Blanche (Licence 1)",
      "DAP Jaune (Architecture)",
      "École connectée / Concours",
      "Établissement non connecté",
    ]),
    champ.date("date_limite", "Date limite dépôt"),
    ...champ.reglement("Frais scolarité / CVEC", "Acompte versé", "Reste scolarité"),
    champ.statut("Statut vœu", statutsVoeu),
    champ.observations("Motivation & prérequis"),
  ],
  colonnes: [
    "code_voeu",
    "etablissement_ville",
    "formation_visee",
    "type_procedure",
    "date_limite",
    "montant_attendu",
  ],
  triDefaut: { colonne: "date_limite", sens: "asc" },
  indicateurs: indicateursSuivi(nomCourt, statutsVoeu[0]),
  documents: [{ nom: "Tableau récapitulatif du panier de vœux Campus France A4" }],
  exemples: [
    {
      code_voeu: "VOEU-ORV-001",
      etablissement_ville: "Université Claude Bernard Lyon 1 — Lyon",
      formation_visee: "Master 1 Informatique — Systèmes d'Information",
      type_procedure: "Hors DAP (L2/L3/Master)",
      date_limite: "15/12/2026",
      montant_attendu: 185000,
      montant_verse: 0,
      statut: "Soumis EEF",
      observations:
        "Lettre de motivation ciblée sur le projet professionnel en génie logiciel ; niveau B2 requis.",
    },
    {
      code_voeu: "VOEU-ORV-002",
      etablissement_ville: "Université de Bordeaux — Talence",
      formation_visee: "Licence 3 Économie-Gestion — Parcours Finance",
      type_procedure: "Hors DAP (L2/L3/Master)",
      date_limite: "15/12/2026",
      montant_attendu: 165000,
      montant_verse: 0,
      statut: "Accepté",
      observations:
        "Avis favorable de la commission pédagogique ; lettre d'acceptation téléchargée.",
    },
    {
      code_voeu: "VOEU-ORV-003",
      etablissement_ville: "Université de Lille — Villeneuve-d'Ascq",
      formation_visee: "Licence 1 Sciences pour l'Ingénieur (DAP)",
      type_procedure: "DAP Blanche (Licence 1)",
      date_limite: "15/12/2026",
      montant_attendu: 175000,
      montant_verse: 0,
      statut: "En attente",
      observations:
        "Résultat attendu avant le 30 avril ; exonération partielle possible selon critères.",
    },
  ],
};
