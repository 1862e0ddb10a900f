import { describe, expect, it } from "vitest";
import { plageAffichee, plageCouvre, plageManque } from "./plageLignes";

// Lignes de 40 px sur un écran de 800 px : 20 lignes y tiennent.
const ecran = { hauteurEcran: 800, hauteurLigne: 40 };

describe("plageAffichee", () => {
  it.each([
    ["liste en haut de l'écran", { haut: 0, total: 5000 }, 0, { debut: 0, fin: 20 }],
    ["liste qui commence 300 px plus bas", { haut: 300, total: 5000 }, 0, { debut: 0, fin: 13 }],
    ["1 010 px défilés dans la liste, une ligne coupée", { haut: -1010, total: 5000 }, 0, { debut: 25, fin: 46 }],
    ["même place avec une marge de 5", { haut: -1010, total: 5000 }, 5, { debut: 20, fin: 51 }],
    ["marge coupée au début de la liste", { haut: -80, total: 5000 }, 5, { debut: 0, fin: 27 }],
    ["marge coupée à la fin de la liste", { haut: -39_400, total: 1000 }, 5, { debut: 980, fin: 1000 }],
    ["liste plus courte que l'écran", { haut: 100, total: 4 }, 5, { debut: 0, fin: 4 }],
    ["liste sous l'écran", { haut: 1200, total: 5000 }, 5, { debut: 0, fin: 5 }],
    ["défilement au-delà d'une liste devenue courte", { haut: -80_000, total: 30 }, 5, { debut: 30, fin: 30 }],
    ["liste vide", { haut: 0, total: 0 }, 5, { debut: 0, fin: 0 }],
  ])("%s", (_, position, marge, attendu) => {
    expect(plageAffichee({ ...ecran, ...position }, marge)).toEqual(attendu);
  });

  it("compte une ligne d'au moins 1 px", () => {
    expect(plageAffichee({ haut: 0, hauteurEcran: 10, hauteurLigne: 0, total: 50 }, 0)).toEqual({ debut: 0, fin: 10 });
  });
});

describe("plageCouvre et plageManque", () => {
  const dessinee = { debut: 100, fin: 150 };
  it.each([
    ["écran au milieu des lignes dessinées", { debut: 110, fin: 130 }, true, false],
    ["juste la réserve de chaque côté", { debut: 106, fin: 144 }, true, false],
    ["une ligne de moins que la réserve en bas", { debut: 120, fin: 145 }, false, false],
    ["une ligne de moins que la réserve en haut", { debut: 105, fin: 120 }, false, false],
    ["écran parti au-delà des lignes dessinées", { debut: 400, fin: 420 }, false, true],
    ["écran en partie au-dessus des lignes dessinées", { debut: 90, fin: 110 }, false, true],
  ])("%s", (_, ecranLignes, couvre, manque) => {
    expect(plageCouvre(dessinee, ecranLignes, 6, 5000)).toBe(couvre);
    expect(plageManque(dessinee, ecranLignes)).toBe(manque);
  });

  it("ne demande aucune réserve aux deux bouts de la liste", () => {
    expect(plageCouvre({ debut: 0, fin: 30 }, { debut: 0, fin: 20 }, 6, 5000)).toBe(true);
    expect(plageCouvre({ debut: 970, fin: 1000 }, { debut: 980, fin: 1000 }, 6, 1000)).toBe(true);
    expect(plageCouvre({ debut: 0, fin: 30 }, { debut: 0, fin: 25 }, 6, 5000)).toBe(false);
  });

  it("une plage d'écran vide ne manque de rien", () => {
    expect(plageManque({ debut: 30, fin: 30 }, { debut: 30, fin: 30 })).toBe(false);
  });
});
