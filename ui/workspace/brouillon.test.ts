import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { stockageMemoire, stockageRefuse } from "../socle/preferences/stockageDeTest";
import { cleBrouillon, ecrireBrouillon, fusionnerBrouillon, lireBrouillon, retirerBrouillon } from "./brouillon";

describe("brouillons de formulaire", () => {
  beforeEach(() => vi.stubGlobal("localStorage", stockageMemoire()));
  afterEach(() => vi.unstubAllGlobals());

  it("sépare le travail réel et la formation", () => {
    expect(cleBrouillon("module1", false)).toBe("veldor-draft-module1-op");
    expect(cleBrouillon("module1", true)).toBe("veldor-draft-module1-form");
  });

  it("relit ce qui a été écrit, sous sa clé, et l'oublie une fois retiré", () => {
    ecrireBrouillon("module2", false, { code_piece: "CAI-1", montant_attendu: 1200 });
    expect(localStorage.getItem("veldor-draft-module2-op")).toBe('{"code_piece":"CAI-1","montant_attendu":1200}');
    expect(lireBrouillon("module2", false)).toEqual({ code_piece: "CAI-1", montant_attendu: 1200 });
    expect(lireBrouillon("module2", true)).toBeNull();
    retirerBrouillon("module2", false);
    expect(lireBrouillon("module2", false)).toBeNull();
  });

  it.each(["{pas du json", "[1,2]", "null", '"texte"'])("un brouillon illisible (%s) compte pour aucun", (texte) => {
    localStorage.setItem("veldor-draft-module1-op", texte);
    expect(lireBrouillon("module1", false)).toBeNull();
  });

  it("un stockage qui refuse tout ne fait pas échouer le formulaire", () => {
    vi.stubGlobal("localStorage", stockageRefuse());
    expect(() => ecrireBrouillon("module1", false, { a: 1 })).not.toThrow();
    expect(lireBrouillon("module1", false)).toBeNull();
    expect(() => retirerBrouillon("module1", false)).not.toThrow();
  });

  it("une valeur du brouillon gagne sur la valeur initiale sauf si elle est vide", () => {
    const initiales = { code: "VOE-2026-0001", date: "01/01/2026", statut: "Soumis EEF", ville: "" };
    const brouillon = { code: "", date: "15/12/2026", ville: "Lyon", inconnu: "x" };
    expect(fusionnerBrouillon(initiales, brouillon)).toEqual({
      code: "VOE-2026-0001",
      date: "15/12/2026",
      statut: "Soumis EEF",
      ville: "Lyon",
    });
    expect(fusionnerBrouillon(initiales, null)).toEqual(initiales);
  });
});
