import { afterEach, describe, expect, it, vi } from "vitest";
import { genererSelHex, hacherSecret } from "./hachage";

afterEach(() => vi.restoreAllMocks());

describe("hacherSecret", () => {
  // Published PBKDF2-HMAC-SHA-256 vectors (salt "salt" = 73616c74), first 32 bytes.
  it.each([
    ["password", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"],
    ["password", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"],
    ["password", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"],
    ["passwd", 1, "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"],
  ])("gives the published result for %s, %i iterations", async (secret, iterations, attendu) => {
    expect(await hacherSecret(secret, "73616c74", iterations)).toBe(attendu);
  });

  it("reads the salt in either case", async () => {
    expect(await hacherSecret("password", "73616C74", 1)).toBe(await hacherSecret("password", "73616c74", 1));
  });

  it("derives with 600000 iterations unless told otherwise", async () => {
    const derivation = vi.spyOn(crypto.subtle, "deriveBits");
    await hacherSecret("123456", genererSelHex());
    expect(derivation.mock.calls[0]?.[0]).toMatchObject({ name: "PBKDF2", hash: "SHA-256", iterations: 600000 });
  });

  it("gives two hashes for the same PIN on two accounts", async () => {
    const [premier, second] = await Promise.all([
      hacherSecret("123456", genererSelHex(), 1000),
      hacherSecret("123456", genererSelHex(), 1000),
    ]);
    expect(premier).toMatch(/^[0-9a-f]{64}$/);
    expect(second).not.toBe(premier);
  });

  it.each(["abc", "zz11", "73 61"])("refuses the unreadable salt %j", async (sel) => {
    await expect(hacherSecret("123456", sel, 1)).rejects.toThrow("Sel de compte invalide.");
  });
});

describe("genererSelHex", () => {
  it("draws 16 bytes by default, as lower-case hexadecimal", () => {
    expect(genererSelHex()).toMatch(/^[0-9a-f]{32}$/);
    expect(genererSelHex(4)).toMatch(/^[0-9a-f]{8}$/);
    expect(genererSelHex()).not.toBe(genererSelHex());
  });

  it("takes its bytes from the secure random source", () => {
    vi.spyOn(crypto, "getRandomValues").mockImplementation((tableau) => {
      (tableau as Uint8Array).set([0, 1, 171, 255]);
      return tableau;
    });
    expect(genererSelHex(4)).toBe("0001abff");
  });
});
