import { describe, expect, it } from "vitest";
import { AssemblageContenu, type MorceauResultat, travailChiffrement } from "./chiffrementSansGel";

const sel = new Uint8Array([1, 2, 3, 4]);
const iv = new Uint8Array(12).fill(7);
const iterations = 1000;

async function chiffrer(texte: string): Promise<Uint8Array<ArrayBuffer>> {
  const morceaux: MorceauResultat[] = [];
  const donnees = new TextEncoder().encode(texte);
  await travailChiffrement({ operation: "encrypt", phrase: "phrase-de-test", sel, iv, iterations, donnees }, (m) => morceaux.push(m));
  const [morceau] = morceaux;
  if (!morceau || !("chiffre" in morceau)) throw new Error("pas de données chiffrées");
  return new Uint8Array(morceau.chiffre);
}

async function ouvrir(donnees: Uint8Array<ArrayBuffer>, phrase = "phrase-de-test") {
  const assemblage = new AssemblageContenu();
  const morceaux: MorceauResultat[] = [];
  await travailChiffrement({ operation: "decrypt", phrase, sel, iv, iterations, donnees }, (m) => {
    morceaux.push(m);
    assemblage.recevoir(m);
  });
  return { contenu: assemblage.contenu(), envois: morceaux.length };
}

describe("decrypting a content sent back in pieces", () => {
  const fiches = Array.from({ length: 450 }, (_v, n) => ({ id: `f-${n}`, nom: `Élève ${n}` }));

  it.each([
    ["lists longer than one piece, beside plain members", { application: "x", vide: [], fiches, structure: { a: [1, 2] } }],
    ["a __proto__ key kept as a plain member", JSON.parse('{"__proto__": [1, 2], "b": {"__proto__": 3}}')],
    ["an empty object", {}],
    ["a list at the top", [1, { a: 2 }]],
    ["null", null],
    ["a string", "texte"],
  ])("gives back %s exactly as JSON.parse would", async (_cas, valeur) => {
    const texte = JSON.stringify(valeur);
    const { contenu } = await ouvrir(await chiffrer(texte));
    expect(contenu).toStrictEqual(JSON.parse(texte));
    expect(Object.getPrototypeOf(contenu ?? {})).toBe(Object.getPrototypeOf(JSON.parse(texte) ?? {}));
  });

  it("sends a long list in slices, not in one piece", async () => {
    const { envois } = await ouvrir(await chiffrer(JSON.stringify({ fiches })));
    // The root, the empty start of the list, then 200 + 200 + 50.
    expect(envois).toBe(5);
  });

  it.each([
    ["a wrong phrase", "phrase-de-tesT", (d: Uint8Array<ArrayBuffer>) => d],
    ["one changed byte", "phrase-de-test", (d: Uint8Array<ArrayBuffer>) => d.map((o, i) => (i === 3 ? o ^ 1 : o))],
  ])("refuses %s", async (_cas, phrase, abimer) => {
    await expect(ouvrir(abimer(await chiffrer('{"a":1}')), phrase)).rejects.toThrow();
  });

  it("refuses decrypted bytes that are not JSON", async () => {
    await expect(ouvrir(await chiffrer("pas du JSON"))).rejects.toThrow();
  });
});
