import { describe, expect, it } from "vitest";
import { empreinteCourte, horodatageAffiche, messageVerification } from "./journal";

describe("messageVerification", () => {
  it.each([
    [{ intact: true, total: 0 } as const, "Chaîne SHA-256 intacte (0 entrées)."],
    [{ intact: true, total: 1 } as const, "Chaîne SHA-256 intacte (1 entrées)."],
    [{ intact: false, total: 4, anomalieIndex: 0 } as const, "Anomalie détectée à l'index 0."],
    [{ intact: false, total: 9, anomalieIndex: 7 } as const, "Anomalie détectée à l'index 7."],
  ])("%j → %s", (resultat, message) => {
    expect(messageVerification(resultat)).toBe(message);
  });
});

describe("colonnes du journal", () => {
  it("montre l'horodatage UTC sans T ni millisecondes", () => {
    expect(horodatageAffiche("2026-03-05T14:02:09.123Z")).toBe("2026-03-05 14:02:09");
  });

  it("montre les 12 premiers caractères de l'empreinte", () => {
    expect(empreinteCourte("a1b2c3d4e5f60718293a4b5c6d7e8f90")).toBe("a1b2c3d4e5f6");
  });
});
