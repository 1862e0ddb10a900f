import { describe, expect, it, vi } from "vitest";
import { enveloppeEnTexte, lireEnveloppeTexte } from "./enveloppeTexte";

// Hundreds of thousands of bytes written, read and compared: slow on a loaded machine.
vi.setConfig({ testTimeout: 60000 });

const enveloppe = (donnees: number[]) => ({
  version: 1,
  algorithme: "AES-256-GCM",
  kdf: "PBKDF2-SHA-256",
  iterations: 600000,
  sel: [0, 255, 7],
  iv: [1, 2, 3],
  donnees,
});

const octets = (n: number) => Array.from({ length: n }, (_v, i) => (i * 7919) % 256);

describe("backup envelope as text", () => {
  it.each([0, 1, 17, 300001])("writes %i bytes exactly as two-space JSON would, and reads them back", async (n) => {
    const source = enveloppe(octets(n));
    const texte = await enveloppeEnTexte(source);
    expect(texte).toBe(JSON.stringify(source, null, 2));
    const lue = await lireEnveloppeTexte(texte);
    expect([...lue.donnees]).toEqual(source.donnees);
    expect(lue.objet).toEqual({ ...source, donnees: [] });
  });

  it("reads compact JSON written by another program, whatever the key order", async () => {
    const texte = JSON.stringify({ donnees: [9, 0, 255], iv: [4], sel: [5], version: 1 });
    const lue = await lireEnveloppeTexte(texte);
    expect([...lue.donnees]).toEqual([9, 0, 255]);
    expect(lue.objet).toEqual({ donnees: [], iv: [4], sel: [5], version: 1 });
  });

  it.each([
    ["a byte above 255", '{"donnees":[1,256]}'],
    ["a negative number", '{"donnees":[1,-2]}'],
    ["a decimal", '{"donnees":[1.5]}'],
    ["a string", '{"donnees":["1"]}'],
    ["a trailing comma", '{"donnees":[1,2,]}'],
    ["two numbers without comma", '{"donnees":[1 2]}'],
    ["an empty slot", '{"donnees":[1,,2]}'],
    ["a cut file", '{"donnees":[1,2,3'],
    ["a list instead of an object", "[1,2]"],
    ["text that is not JSON", "pas une sauvegarde"],
  ])("refuses %s", async (_cas, texte) => {
    await expect(lireEnveloppeTexte(texte)).rejects.toThrow();
  });
});
