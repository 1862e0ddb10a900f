import { unzipSync } from "fflate";
import { describe, expect, it } from "vitest";
import { assemblerZip, nomsDansLeDossier } from "./dossierZip";

describe("dossier à envoyer", () => {
  it("nomme chaque fichier par sa pièce, sans caractère refusé, sans doublon", () => {
    expect(
      nomsDansLeDossier([
        { code: "PCE-ORV-102", nom: "Relevé de notes L3.pdf" },
        { code: "PCE-ORV-102", nom: "relevé de notes l3.pdf" },
        { code: "PCE-ORV-102", nom: "Relevé de notes L3.pdf" },
        { code: "VIS/2026:01", nom: 'passe"port*?.jpg' },
        { code: "", nom: "sans-code.png" },
        { code: "", nom: "" },
        { code: "X", nom: "sans extension" },
      ]),
    ).toEqual([
      "PCE-ORV-102 — Relevé de notes L3.pdf",
      "PCE-ORV-102 — relevé de notes l3 (2).pdf",
      "PCE-ORV-102 — Relevé de notes L3 (3).pdf",
      "VIS_2026_01 — passe_port__.jpg",
      "sans-code.png",
      "piece",
      "X — sans extension",
    ]);
  });

  it("rend exactement les octets de chaque fichier, gros ou vide, dans l'ordre donné", async () => {
    const gros = new Uint8Array(2_500_000).map((_, i) => (i * 7) % 251);
    const zip = await assemblerZip([
      { nom: "00 — Liste.pdf", contenu: new Blob(["%PDF-1.7 liste"]) },
      { nom: "PCE-ORV-102 — Relevé.pdf", contenu: new Blob([gros]) },
      { nom: "vide.png", contenu: new Blob([]) },
    ]);
    const relu = unzipSync(zip);
    expect(Object.keys(relu)).toEqual(["00 — Liste.pdf", "PCE-ORV-102 — Relevé.pdf", "vide.png"]);
    expect(new TextDecoder().decode(relu["00 — Liste.pdf"])).toBe("%PDF-1.7 liste");
    expect(Buffer.from(relu["PCE-ORV-102 — Relevé.pdf"]!).equals(Buffer.from(gros))).toBe(true);
    expect(relu["vide.png"]).toHaveLength(0);
  });
});
