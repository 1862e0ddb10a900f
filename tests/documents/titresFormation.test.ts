// The certificate and the diploma made by the real PDF writer, read back with
// poppler: one A4 portrait page each, their texts and the publisher's pictures.
// The files and their pictures stay under test-artefacts/documents/.
import { beforeAll, describe, expect, it } from "vitest";
import { IDENTITE_TITRES } from "../../ui/documents/identiteTitres";
import { pdfEnBase64 } from "../../ui/documents/moteurPdf";
import { definitionTitreFormation, type ValeursTitreFormation } from "../../ui/documents/titresFormation";
import { ecrirePdf, infosPdf, nombreImages, textePdf } from "./outilsPdf";

const certificat: ValeursTitreFormation = {
  typeTitre: "certificat",
  apprenant: "Awa Ndinga-Mbemba",
  moduleNom: "Vœux d'universités et réponses",
  note: 16,
  reference: "CERT-ORV-MODULE1-0412",
  dateReussite: "04/03/2026",
  dateDelivrance: "05/03/2026",
};
const diplome: ValeursTitreFormation = {
  typeTitre: "diplome",
  apprenant: "Awa Ndinga-Mbemba",
  reference: "DIPL-ORV-7781",
  dateReussite: "05/03/2026",
  dateDelivrance: "05/03/2026",
};

const chemins = { certificat: "", diplome: "" };
beforeAll(async () => {
  chemins.certificat = ecrirePdf("certificat", await pdfEnBase64(definitionTitreFormation(certificat)));
  chemins.diplome = ecrirePdf("diplome", await pdfEnBase64(definitionTitreFormation(diplome)));
});

/** Text of the file with runs of blanks and line breaks made single spaces. */
const texteSuivi = (chemin: string) => textePdf(chemin).replace(/\s+/g, " ");

describe.each([
  ["certificat", certificat],
  ["diplome", diplome],
] as const)("%s", (nom, valeurs) => {
  let chemin: string;
  beforeAll(() => {
    chemin = chemins[nom];
  });

  it("tient sur une page A4 portrait avec le logo, la signature et le cachet", () => {
    expect(infosPdf(chemin)).toEqual({ pages: 1, largeur: 595, hauteur: 842 });
    expect(nombreImages(chemin)).toBe(3);
  });

  it("porte l'en-tête de l'éditeur, le titulaire, la signature et le pied", () => {
    const texte = texteSuivi(chemin);
    for (const attendu of [
      "VELDOR",
      IDENTITE_TITRES.slogan,
      `WhatsApp officiel : ${IDENTITE_TITRES.numeroSupport}`,
      `Réf. : ${valeurs.reference}`,
      `Réussite : ${valeurs.dateReussite}`,
      `Délivré le : ${valeurs.dateDelivrance}`,
      "Décerné à",
      "Awa Ndinga-Mbemba",
      "Application métier",
      "VELDOR Orvanel Pro (v1.0.1)",
      `${valeurs.dateReussite} / ${valeurs.dateDelivrance}`,
      `Fait à Brazzaville, le ${valeurs.dateDelivrance}`,
      "POUR VELDOR",
      "Le Manager",
      IDENTITE_TITRES.nomSignataire,
      `Réf. ${valeurs.reference} · Page 1 / 1`,
    ]) {
      expect(texte).toContain(attendu);
    }
  });
});

describe("textes propres à chaque titre", () => {
  it("le certificat noté 16 donne sa note, le seuil et le module validé", () => {
    const texte = texteSuivi(chemins.certificat);
    expect(texte).toContain("CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE");
    expect(texte).toContain("avec la note vérifiée de 16/20 (seuil requis : 14/20).");
    expect(texte).toContain("Module validé");
    expect(texte).toContain("Vœux d'universités et réponses — Note 16/20");
  });

  it("le diplôme donne le parcours entier", () => {
    const texte = texteSuivi(chemins.diplome);
    expect(texte).toContain("DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION");
    expect(texte).toContain("l'ensemble des 5 modules de la formation officielle");
    expect(texte).toContain("Parcours validé");
    expect(texte).toContain("Intégralité des 5 modules métier");
  });
});
