import { afterEach, describe, expect, it, vi } from "vitest";
import { IDENTITE_TITRES } from "./identiteTitres";
import { definitionTitreFormation, genererTitreFormation, textesTitreFormation, type ValeursTitreFormation } from "./titresFormation";
import type { ContenuPdf, NoeudPdf } from "./types";

vi.mock("./moteurPdf", () => ({ pdfEnBase64: vi.fn(async () => "JVBERi0=") }));
const { pdfEnBase64 } = await import("./moteurPdf");

afterEach(() => {
  vi.unstubAllGlobals();
  vi.mocked(pdfEnBase64).mockClear();
});

const certificat: ValeursTitreFormation = {
  typeTitre: "certificat",
  apprenant: "Awa Ndinga",
  moduleNom: "Vœux d'universités",
  note: 16,
  reference: "CERT-ORV-MODULE1-0412",
  dateReussite: "04/03/2026",
  dateDelivrance: "05/03/2026",
};
const diplome: ValeursTitreFormation = {
  typeTitre: "diplome",
  apprenant: "Awa Ndinga",
  reference: "DIPL-ORV-7781",
  dateReussite: "05/03/2026",
  dateDelivrance: "05/03/2026",
};

/** Every non-empty text of a definition, in order, wherever it sits. */
const textes = (contenu: ContenuPdf | ContenuPdf[] | undefined): string[] => tousLesTextes(contenu).filter(Boolean);

function tousLesTextes(contenu: ContenuPdf | ContenuPdf[] | undefined): string[] {
  if (contenu === undefined) return [];
  if (Array.isArray(contenu)) return contenu.flatMap(tousLesTextes);
  if (typeof contenu === "string") return [contenu];
  const noeud = contenu as NoeudPdf;
  return [
    ...(typeof noeud.text === "string" ? [noeud.text] : tousLesTextes(noeud.text)),
    ...tousLesTextes(noeud.stack),
    ...tousLesTextes(noeud.columns),
    ...(noeud.table?.body.flat().map((cellule) => cellule.text) ?? []),
  ];
}

function images(contenu: ContenuPdf | ContenuPdf[] | undefined): string[] {
  if (contenu === undefined || typeof contenu === "string") return [];
  if (Array.isArray(contenu)) return contenu.flatMap(images);
  return [...(contenu.image ? [contenu.image] : []), ...images(contenu.stack), ...images(contenu.columns)];
}

describe("textes des titres", () => {
  it("certificat noté 16 : la note vérifiée, le seuil et la ligne du module", () => {
    const { titre, declaration, tableau, nomFichier } = textesTitreFormation(certificat);
    expect(titre).toBe("CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE");
    expect(declaration).toBe(
      "VELDOR certifie que Awa Ndinga a réussi avec succès le module « Vœux d'universités » de la formation officielle à l'utilisation de VELDOR Orvanel Pro, avec la note vérifiée de 16/20 (seuil requis : 14/20).",
    );
    expect(tableau).toEqual([
      ["Application métier", "VELDOR Orvanel Pro (v1.0.1)"],
      ["Module validé", "Vœux d'universités — Note 16/20"],
      ["Date de réussite / Date de délivrance", "04/03/2026 / 05/03/2026"],
    ]);
    expect(nomFichier).toBe("Certificat-VELDOR-CERT-ORV-MODULE1-0412.pdf");
  });

  it("diplôme : les cinq modules et son propre nom de fichier", () => {
    const { titre, declaration, tableau, nomFichier } = textesTitreFormation(diplome);
    expect(titre).toBe("DIPLÔME OFFICIEL VELDOR DE FIN DE FORMATION");
    expect(declaration).toBe(
      "VELDOR certifie que Awa Ndinga a complété et réussi avec succès l'ensemble des 5 modules de la formation officielle à l'utilisation de l'application métier VELDOR Orvanel Pro (v1.0.1).",
    );
    expect(tableau[1]).toEqual(["Parcours validé", "Intégralité des 5 modules métier"]);
    expect(nomFichier).toBe("Diplome-VELDOR-DIPL-ORV-7781.pdf");
  });

  it("certificat sans nom de module ni note : vide et 0", () => {
    const { declaration, tableau } = textesTitreFormation({ ...certificat, moduleNom: undefined, note: undefined });
    expect(declaration).toContain("le module «  » de la formation");
    expect(declaration).toContain("la note vérifiée de 0/20");
    expect(tableau[1]).toEqual(["Module validé", " — Note 0/20"]);
  });
});

describe("définition du certificat", () => {
  const definition = definitionTitreFormation(certificat);

  it("page A4 portrait, marges et police par défaut", () => {
    expect(definition).toMatchObject({
      pageSize: "A4",
      pageOrientation: "portrait",
      pageMargins: [36, 32, 36, 40],
      defaultStyle: { font: "Roboto", fontSize: 10, color: "#111318" },
    });
  });

  it("bande de couleur 390 + 133 sur la largeur utile", () => {
    expect((definition.content[0] as NoeudPdf).canvas).toEqual([
      { type: "rect", x: 0, y: 0, w: 390, h: 8, color: "#1D3F91" },
      { type: "rect", x: 390, y: 0, w: 133, h: 8, color: "#E8A808" },
    ]);
  });

  it("tous les textes dans l'ordre de la page", () => {
    expect(textes(definition.content)).toEqual([
      "VELDOR",
      IDENTITE_TITRES.slogan,
      `WhatsApp officiel : ${IDENTITE_TITRES.numeroSupport}`,
      "Réf. : CERT-ORV-MODULE1-0412",
      "Réussite : 04/03/2026",
      "Délivré le : 05/03/2026",
      "CERTIFICAT OFFICIEL DE RÉUSSITE DE MODULE",
      "Décerné à",
      "Awa Ndinga",
      textesTitreFormation(certificat).declaration,
      ...textesTitreFormation(certificat).tableau.flat(),
      "Fait à Brazzaville, le 05/03/2026",
      "POUR VELDOR",
      "Le Manager",
      IDENTITE_TITRES.nomSignataire,
    ]);
  });

  it("logo, signature et cachet de l'éditeur, en PNG intégrés", () => {
    const vues = images(definition.content);
    expect(vues).toEqual([IDENTITE_TITRES.logo, IDENTITE_TITRES.signature, IDENTITE_TITRES.cachet]);
    for (const image of vues) expect(image).toMatch(/^data:image\/png;base64,/);
  });

  it("pied : l'éditeur à gauche, la référence et la page à droite", () => {
    expect(textes(definition.footer?.(1, 1))).toEqual([
      `VELDOR — ${IDENTITE_TITRES.slogan} · ${IDENTITE_TITRES.numeroSupport}`,
      "Réf. CERT-ORV-MODULE1-0412 · Page 1 / 1",
    ]);
  });
});

describe("genererTitreFormation", () => {
  it("enregistre le PDF sous son nom, sans l'ouvrir", async () => {
    const invoke = vi.fn(async () => "/home/ana/Documents/VELDOR Orvanel Pro/Diplome-VELDOR-DIPL-ORV-7781.pdf");
    vi.stubGlobal("__VELDOR_HOTE__", { invoke });
    const resultat = await genererTitreFormation(diplome);
    expect(resultat).toMatchObject({
      ok: true,
      message: "Fichier enregistré dans : /home/ana/Documents/VELDOR Orvanel Pro/Diplome-VELDOR-DIPL-ORV-7781.pdf",
    });
    expect(invoke).toHaveBeenCalledWith("enregistrer_fichier_local", {
      dossierApp: "VELDOR Orvanel Pro",
      nomFichier: "Diplome-VELDOR-DIPL-ORV-7781.pdf",
      contenuBase64: "JVBERi0=",
      ouvrirApres: false,
    });
  });

  it("une erreur du générateur revient comme message, sans rien enregistrer", async () => {
    const invoke = vi.fn(async () => "x");
    vi.stubGlobal("__VELDOR_HOTE__", { invoke });
    vi.mocked(pdfEnBase64).mockRejectedValueOnce(new Error("image illisible"));
    const resultat = await genererTitreFormation(certificat);
    expect(resultat).toMatchObject({ ok: false, message: "Erreur export PDF : image illisible" });
    expect(invoke).not.toHaveBeenCalled();
  });
});
