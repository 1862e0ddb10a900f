import { describe, expect, it } from "vitest";
import { abregerLibelle, abreviationsLibelles, largeurTexteEm, libelleAvecDevise } from "./libelles";

describe("abreviationsLibelles", () => {
  it("compte 29 remplacements, qui tous se compilent", () => {
    expect(abreviationsLibelles).toHaveLength(29);
    for (const { source } of abreviationsLibelles) expect(() => new RegExp(source, "gi")).not.toThrow();
  });

  it.each([
    ["Montant total (FCFA)", "Montant total"],
    ["Prix (en f cfa) unitaire", "Prix unitaire"],
    ["Poids (kg)", "Poids"],
    ["Numéro d'inscription", "N° inscription"],
    ["Numero d’ordre", "N° ordre"],
    ["Numéro de la facture", "N° facture"],
    ["Numéro du dossier", "N° dossier"],
    ["numéro de série", "N° série"],
    ["Numéro passeport", "N° passeport"],
    ["Date d'expiration du passeport", "Fin passeport"],
    ["Date d’expiration de l’attestation", "Fin attestation"],
    ["Date de mise en service", "Date service"],
    ["Date prévue de départ", "Date départ"],
    ["Montant total payé", "Total payé"],
    ["Montant restant à payer", "Reste à payer"],
    ["Montant du loyer", "loyer"],
    ["Montant de la caution", "caution"],
    ["Montant des frais", "frais"],
    ["Quantité totale livrée", "Qté livrée"],
    ["Nombre total de jours", "Nb jours"],
    ["Nombre de pièces", "Nb pièces"],
    ["Référence du dossier", "Réf. dossier"],
    ["Reference de la banque", "Réf. banque"],
    ["Référence d’inscription", "Réf. inscription"],
    ["Fiche récapitulative annuelle", "Fiche annuelle"],
    ["Charges déductibles admises", "Charges déductibles"],
    ["Valeur réelle du stock", "Valeur stock"],
    ["Remise calculée", "Remise "],
    ["Solde actuellement dû", "Solde dû"],
    ["Pièces concernées", "Pièces "],
    ["Étape officielle", "Étape "],
    ["Écarts constatés", "Écarts "],
    ["Heures enregistrées", "Heures "],
    ["Frais  bancaires   divers", "Frais bancaires divers"],
  ])("%j devient %j", (libelle, attendu) => {
    expect(abregerLibelle(libelle)).toBe(attendu);
  });

  // \b only knows ASCII word characters: an accented letter ends a word and can start one.
  it.each([
    ["Montant calculé", "Montant calculé"],
    ["Total calculé net", "Total calculé net"],
    ["Dossier concerné", "Dossier concerné"],
    ["Pièce enregistré", "Pièce enregistré"],
    ["Préréférence du lot", "PréRéf. lot"],
    ["Déjàofficielle", "Déjà"],
    ["Mentionofficielle", "Mentionofficielle"],
    ["Éofficielle", "É"],
  ])("frontières de mot ASCII : %j devient %j", (libelle, attendu) => {
    expect(abregerLibelle(libelle)).toBe(attendu);
  });
});

describe("largeurTexteEm", () => {
  it.each([
    ["", 0],
    ["Code vœu *", 5.24],
    ["Montant (FCFA) *", 8.56],
    ["Date limite scan *", 8.7],
    ["I", 0.68],
    ["MW@#%", 4.6],
    ["ÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ", 10.2],
    ["mw", 1.56],
    ["il1!.,;:'’|()[] ", 5.12],
    ["frtj-/", 2.52],
    ["éèœ°*", 2.8],
  ])("%j mesure %f em", (texte, largeur) => {
    expect(largeurTexteEm(texte)).toBe(largeur);
  });
});

describe("libelleAvecDevise", () => {
  it.each([
    ["Montant", true, "FCFA", "Montant (FCFA)"],
    ["Montant", false, "FCFA", "Montant"],
    ["Montant (FCFA)", true, "CDF", "Montant (CDF)"],
    ["Prix (XOF)", false, "FCFA", "Prix"],
    ["Prix (USD)", false, "FCFA", "Prix"],
    ["Prix ( f cfa )", false, "FCFA", "Prix"],
    ["Solde (montant en FCFA)", true, "FCFA", "Solde (FCFA)"],
    ["Prix (HT)", true, "FCFA", "Prix (HT) (FCFA)"],
    ["Frais (€)", true, "€", "Frais (€)"],
    ["Total  (EUR)  net ", false, "FCFA", "Total net"],
    ["Reste", true, "", "Reste"],
  ])("%j (montant : %s, devise %s) devient %j", (label, estMontant, devise, attendu) => {
    expect(libelleAvecDevise(label, estMontant, devise)).toBe(attendu);
  });
});
