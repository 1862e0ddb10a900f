import { describe, expect, it } from "vitest";
import { structureParDefaut, structurePourPays, type Structure } from "../socle/structure";
import { avecVisuel, messageOrientation, retourAuManuscrit, textesAffichage, visuels } from "./parametres";

const IMAGE = "data:image/png;base64,iVBORw0KGgo=";
const base: Structure = { ...structureParDefaut, niveaux: [] };

describe("visuels", () => {
  it.each(visuels.map((visuel) => [visuel.bouton, visuel] as const))("%s range l'image et active son drapeau", (_nom, visuel) => {
    const apres = avecVisuel(base, visuel, IMAGE);
    expect(apres[visuel.image]).toBe(IMAGE);
    expect(apres[visuel.drapeau]).toBe(true);
    const autres = visuels.filter((autre) => autre !== visuel);
    for (const autre of autres) expect(apres[autre.drapeau]).toBe(false);
  });

  it("le retour au manuscrit coupe signature et cachet, garde les images et laisse le logo", () => {
    const equipee: Structure = {
      ...base,
      afficherLogo: true,
      logoDataUrl: IMAGE,
      apposerSignature: true,
      signatureDataUrl: IMAGE,
      apposerCachet: true,
      cachetDataUrl: IMAGE,
    };
    expect(retourAuManuscrit(equipee)).toEqual({ ...equipee, apposerSignature: false, apposerCachet: false });
    expect(retourAuManuscrit({ ...base, afficherLogo: false }).afficherLogo).toBe(false);
  });
});

describe("choix du pays dans les paramètres", () => {
  it("remplace la mention saisie par celle du pays et garde le reste", () => {
    const saisie = { ...base, nomOrganisme: "Cabinet Horizon", mentionsDroite: "Texte libre saisi" };
    expect(structurePourPays(saisie, "BJ")).toEqual({
      ...saisie,
      paysCode: "BJ",
      devise: "FCFA",
      mentionsDroite: "Bénin\nDevise : FCFA (XOF)",
    });
  });
});

describe("messageOrientation", () => {
  it.each([
    ["fiche", "landscape", "Orientation des fiches individuelles enregistrée : Paysage."],
    ["liste", "portrait", "Orientation des états récapitulatifs enregistrée : Portrait."],
    ["vierge", "landscape", "Orientation des fiches vierges enregistrée : Paysage."],
  ] as const)("%s en %s", (type, orientation, message) => {
    expect(messageOrientation(type, orientation)).toBe(message);
  });
});

describe("textesAffichage", () => {
  it.each([
    [true, "Hauteur (48 dp)", "Écart libellé (6 dp)", "Rétablir par défaut (40 dp / 2 dp)"],
    [false, "Hauteur (48 px)", "Écart libellé (6 px)", "Rétablir les valeurs par défaut"],
  ])("téléphone %s", (telephone, hauteur, ecart, retablir) => {
    const textes = textesAffichage(telephone);
    expect([textes.hauteur(48), textes.ecart(6), textes.retablir]).toEqual([hauteur, ecart, retablir]);
  });
});
