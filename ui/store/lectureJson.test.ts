import { describe, expect, it } from "vitest";
import { lireJsonParTranches } from "./lectureJson";

describe("lireJsonParTranches", () => {
  const fiches = Array.from({ length: 450 }, (_v, i) => ({
    id: `f-${i}`,
    texte: i % 2 ? 'guillemet " et accolade } et crochet ] et \\\\ barre' : "é€ 😀",
    liste: [1, [2, { a: null }]],
    vrai: i % 3 === 0,
  }));

  it.each([
    ["a backup content", { application: "com.veldor.orvanel", structure: { nom: "B" }, voeux_universites: fiches, vide: [] }],
    ["a sync package with nested tables", { version_format: 1, tables: { a: fiches, b: [] }, tombstones: [{ id: "x" }] }],
    ["an empty object", {}],
    ["a top-level array", fiches.slice(0, 3)],
    ["a number", 12.5e3],
    ["a string", 'a "b" c'],
    ["null", null],
  ])("reads %s as JSON.parse does, compact or indented", async (_cas, valeur) => {
    for (const texte of [JSON.stringify(valeur), JSON.stringify(valeur, null, 2), ` \n${JSON.stringify(valeur, null, "\t")}\r\n`]) {
      expect(await lireJsonParTranches(texte)).toEqual(JSON.parse(texte));
    }
  });

  it("keeps a __proto__ key as a plain member", async () => {
    const lu = (await lireJsonParTranches('{"__proto__": {"pollue": true}, "a": 1}')) as Record<string, unknown>;
    expect(Object.keys(lu)).toEqual(["__proto__", "a"]);
    expect(({} as Record<string, unknown>).pollue).toBeUndefined();
    expect(Object.getPrototypeOf(lu)).toBe(Object.prototype);
  });

  it.each([
    ["", "empty text"],
    ['{"a":1', "a cut object"],
    ['{"a":[1,2}', "a mismatched bracket"],
    ['{"a":1,}', "a trailing comma"],
    ['{"a" 1}', "a missing colon"],
    ['{a:1}', "a bare key"],
    ['{"a":1} x', "text after the value"],
    ["[1,,2]", "an empty slot"],
    ['{"a":"sans fin}', "an unterminated string"],
    ["[1 2]", "two values without a comma"],
  ])("refuses %j (%s) as JSON.parse does", async (texte) => {
    expect(() => JSON.parse(texte)).toThrow();
    await expect(lireJsonParTranches(texte)).rejects.toThrow();
  });
});
