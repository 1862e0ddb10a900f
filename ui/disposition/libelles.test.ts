import { describe, expect, it } from "vitest";
import { catalogueModules } from "../catalogue";
import { libelleCourtColonne, libelleFiche } from "./libelles";
import { couleurStatut } from "./statut";

describe("libelleFiche", () => {
  it.each([
    ["a naming key first", { id: "x", code_voeu: "VOEU-1", designation: "  Loyer  " }, "Loyer"],
    ["the list order of naming keys", { numero: "N-9", immatriculation: "AB-12" }, "AB-12"],
    ["a blank naming key skipped", { id: "x", nom_complet: "   ", numero_dossier: "D-7" }, "D-7"],
    ["the first code-like key in record order", { id: "x", code_piece: " PCE-1 ", code_voeu: "VOEU-1" }, "PCE-1"],
    ["a blank code-like key skipped", { id: "x", reference_mvt: "", code_voeu: "VOEU-2" }, "VOEU-2"],
    ["a numeric code", { id: "x", numero_ordre: 42 }, "42"],
    ["the id when nothing names it", { id: "abc-123", titre: "Sans code" }, "abc-123"],
    ["an empty text without anything", { titre: "Sans code" }, ""],
  ])("uses %s", (_cas, fiche, attendu) => {
    expect(libelleFiche(fiche)).toBe(attendu);
  });

  it("names the catalogue's sample records by their own code, never by the university choice they point to", () => {
    const [voeux, pieces] = catalogueModules;
    expect(libelleFiche({ id: "1", ...voeux!.exemples[0] })).toBe("VOEU-ORV-001");
    expect(libelleFiche({ id: "2", ...pieces!.exemples[0] })).toBe("PCE-ORV-101");
  });
});

describe("libelleCourtColonne", () => {
  it.each([
    ["Immatriculation du véhicule", "Véhicule"],
    ["Numéro de dossier", "Réf."],
    ["Réf. N° interne", "Réf."],
    ["Catégorie (EEF)", "Cat."],
    ["Statut vœu", "Statut"],
    ["Date limite dépôt", "Date"],
    ["Montant réellement versé (FCFA)", "Versé"],
    ["Montant attendu", "Attendu"],
    ["Reste à verser", "Arriéré"],
    ["Total des arriérés", "Arriéré"],
    ["Solde restant", "Solde"],
    ["Coût total du projet", "Coût"],
    ["Montant payé au consulat", "Montant"],
    ["Prix unitaire", "Prix"],
    ["Code vœu", "Code vœu"],
    ["Université (ville) & Ville", "Université"],
    ["Pays (code)", "Pays"],
    ["Frais légalisation", "Frais"],
    ["Frais visa", "Frais visa"],
    ["Formation visée à l'étranger", "Formation"],
    ["Établissement d'accueil en France", "Établissement"],
    ["Vœu rattaché au dossier", "Vœu rattaché"],
  ])("shortens %j to %j", (libelle, attendu) => {
    expect(libelleCourtColonne({ libelle }, "cle")).toBe(attendu);
  });

  it("falls back on the key when the field is unknown or has no label", () => {
    expect(libelleCourtColonne(undefined, "date_mvt")).toBe("Date");
    expect(libelleCourtColonne({ libelle: "" }, "poste_campus")).toBe("poste_campus");
  });
});

describe("couleurStatut", () => {
  it.each([
    ["Validé sur EEF", "vert"],
    ["Payé", "vert"],
    ["Terminé", "vert"],
    ["CONFIRMÉ", "vert"],
    ["En cours", "orange"],
    ["Liste d'attente", "orange"],
    ["Planifié", "orange"],
    ["Annulée", "rouge"],
    ["Rejeté", "rouge"],
    ["En retard", "rouge"],
    ["Archivé", "gris"],
    ["Refusé", null],
    ["Accepté", null],
    ["", null],
    [undefined, null],
  ])("gives %j the colour %j", (statut, attendu) => {
    expect(couleurStatut(statut)).toBe(attendu);
  });

  it("takes the first matching rule: a status both valid and pending is green", () => {
    expect(couleurStatut("Validation en cours")).toBe("vert");
  });
});
