import { describe, expect, it } from "vitest";
import { empreinteSha256 } from "./empreinte";

async function empreinteWebCrypto(texte: string): Promise<string> {
  const octets = new Uint8Array(await crypto.subtle.digest("SHA-256", new TextEncoder().encode(texte)));
  return Array.from(octets, (octet) => octet.toString(16).padStart(2, "0")).join("");
}

describe("empreinteSha256", () => {
  it("matches the published digest of « abc »", () => {
    expect(empreinteSha256("abc")).toBe("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  });

  it.each(["", "abc", "Vœu universitaire — Université & Ville é", "0".repeat(64) + "|2026-12-01T03:49:33.818Z|x", "😀 emoji", "x".repeat(1000)])(
    "gives what Web Crypto gives for %j",
    async (texte) => {
      expect(empreinteSha256(texte)).toBe(await empreinteWebCrypto(texte));
      expect(empreinteSha256(texte)).toMatch(/^[0-9a-f]{64}$/);
    },
  );
});
