import { describe, expect, it } from "vitest";
import { fusionnerStructure } from "../socle/structure";
import { pageImpression } from "./pageImpression";
import type { DescriptionDocument } from "./types";

const PNG = "data:image/png;base64,iVBORw0KGgo=";

function description(valeurs: Partial<DescriptionDocument> = {}): DescriptionDocument {
  return {
    titre: "État — Vœux",
    dateDocument: "05/03/2026",
    structure: fusionnerStructure({}),
    entetes: ["Code", "Montant"],
    lignes: [["VOEU-1", "10 FCFA"]],
    alignements: ["center", "right"],
    signable: true,
    ...valeurs,
  };
}

describe("page d'impression", () => {
  it("échappe tous les textes insérés", () => {
    const piege = `<img src=x onerror="alert(1)">&`;
    const page = pageImpression(
      description({
        titre: piege,
        reference: piege,
        structure: fusionnerStructure({ nomOrganisme: piege, mentionsDroite: piege, signataireNom: piege }),
        entetes: [piege],
        lignes: [[piege]],
        ligneTotaux: [piege],
      }),
    );
    expect(page).not.toContain("<img src=x");
    expect(page).not.toContain('onerror="');
    expect(page).toContain("&lt;img src=x onerror=&quot;alert(1)&quot;&gt;&amp;");
  });

  it.each([
    ["portrait", "size: A4 portrait; margin: 12mm", "font-size: 12px", "A4 Portrait · Page 1 / 1"],
    ["landscape", "size: A4 landscape; margin: 10mm", "font-size: 11px", "A4 Paysage · Page 1 / 1"],
  ] as const)("%s : boîte de page, taille du tableau et pied", (orientation, page, police, pied) => {
    const html = pageImpression(description({ orientation }));
    expect(html).toContain(page);
    expect(html).toMatch(new RegExp(`table \\{[^}]*${police}`));
    expect(html).toContain(pied);
  });

  it("document français avec le titre, méta-informations et ligne de totaux", () => {
    const html = pageImpression(description({ reference: "VOEU-1", ligneTotaux: ["TOTAL (2)", "20 FCFA"] }));
    expect(html).toMatch(/^<!DOCTYPE html>\n<html lang="fr">/);
    expect(html).toContain("<title>État — Vœux</title>");
    expect(html).toContain("République du Congo\nDevise : FCFA (XAF)\nRéf. : VOEU-1\nDate : 05/03/2026");
    expect(html).toContain('<tr class="tot"><td style="text-align:center;vertical-align:middle;padding:10px 12px"><strong>TOTAL (2)</strong>');
  });

  it("alignement et marges de chaque cellule, sinon ceux de la colonne et de la densité", () => {
    const html = pageImpression(
      description({
        densiteTableau: "compact",
        alignementsCellules: [[{ h: "left", v: "top", pad: "confort" }]],
      }),
    );
    expect(html).toContain('<td style="text-align:left;vertical-align:top;padding:14px 16px">VOEU-1</td>');
    expect(html).toContain('<td style="text-align:right;vertical-align:middle;padding:6px 9px">10 FCFA</td>');
  });

  it("bloc de signature : ville et fonction par défaut, place pour signer ; absent si non signable", () => {
    const html = pageImpression(description({ structure: fusionnerStructure({ villeSignature: "", signataireFonction: "" }) }));
    expect(html).toContain("Fait à ________, le 05/03/2026");
    expect(html).toContain("Le Responsable");
    expect(html).toContain("Signature et cachet");
    expect(pageImpression(description({ signable: false }))).not.toContain('class="sign"');
  });

  it("n'insère que des images intégrées, jamais une adresse à charger ni un attribut cassé", () => {
    const avecLogo = (logoDataUrl: string) =>
      pageImpression(description({ structure: fusionnerStructure({ afficherLogo: true, logoDataUrl }) }));
    expect(avecLogo(PNG)).toContain(`<img src="${PNG}"`);
    expect(avecLogo("https://exemple.invalid/logo.png")).not.toContain("<img");
    expect(avecLogo(`data:image/png;base64,AAA" onerror="alert(1)`)).not.toContain("<img");
    const sansAffichage = pageImpression(description({ structure: fusionnerStructure({ logoDataUrl: PNG }) }));
    expect(sansAffichage).not.toContain("<img");
  });
});
