import { afterEach, describe, expect, it, vi } from "vitest";
import { effacerSessionUid, ecrireSessionUid, lireSessionUid, verrouillageDu } from "./verrouillage";

afterEach(() => vi.unstubAllGlobals());

describe("verrouillageDu", () => {
  const masque = Date.parse("2026-12-01T10:00:00.000Z");
  it.each([
    [null, masque + 3600000, false],
    [undefined, masque + 3600000, false],
    [masque, masque + 14 * 60000 + 59000, false],
    [masque, masque + 899999, false],
    [masque, masque + 900000, true],
    [masque, masque + 900001, true],
  ])("hidden at %j, now %j: %j", (instant, maintenant, attendu) => {
    expect(verrouillageDu(instant, maintenant)).toBe(attendu);
  });
});

describe("veldor-session-uid", () => {
  it("stores, reads and removes the unlocked account's id", () => {
    const valeurs = new Map<string, string>();
    vi.stubGlobal("sessionStorage", {
      getItem: (cle: string) => valeurs.get(cle) ?? null,
      setItem: (cle: string, valeur: string) => valeurs.set(cle, valeur),
      removeItem: (cle: string) => valeurs.delete(cle),
    });
    ecrireSessionUid("compte-1");
    expect(valeurs.get("veldor-session-uid")).toBe("compte-1");
    expect(lireSessionUid()).toBe("compte-1");
    effacerSessionUid();
    expect(lireSessionUid()).toBeNull();
  });

  it.each([
    ["missing", undefined],
    [
      "refusing access",
      {
        getItem: () => {
          throw new Error("SecurityError");
        },
        setItem: () => {
          throw new Error("QuotaExceededError");
        },
        removeItem: () => {
          throw new Error("SecurityError");
        },
      },
    ],
  ])("falls back to no session when storage is %s", (_, stockage) => {
    vi.stubGlobal("sessionStorage", stockage);
    expect(() => ecrireSessionUid("compte-1")).not.toThrow();
    expect(() => effacerSessionUid()).not.toThrow();
    expect(lireSessionUid()).toBeNull();
  });
});
