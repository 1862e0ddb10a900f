import { afterEach, describe, expect, it, vi } from "vitest";
import { invoquer, pontNatif, pontPresent } from "./pontNatif";

const global = globalThis as Record<string, unknown>;

afterEach(() => {
  delete global.__VELDOR_HOTE__;
  delete global.veldorPont;
});

describe("pontNatif", () => {
  it("is absent when neither global offers invoke", () => {
    global.veldorPont = { autre: () => 1 };
    expect(pontNatif()).toBeNull();
    expect(pontPresent()).toBe(false);
  });

  it("prefers the first global, falls back to the second", async () => {
    const premier = { invoke: vi.fn(async () => "premier") };
    const second = { invoke: vi.fn(async () => "second") };
    global.veldorPont = second;
    expect(await invoquer("etat_serveur_wifi")).toBe("second");
    global.__VELDOR_HOTE__ = premier;
    expect(await invoquer("ouvrir_url_externe", { url: "x" })).toBe("premier");
    expect(premier.invoke).toHaveBeenCalledWith("ouvrir_url_externe", { url: "x" });
  });

  it.each([
    ["a plain text", "Caractère base64 invalide", "Caractère base64 invalide"],
    ["an Error", new Error("Écriture fichier impossible : disque plein"), "Écriture fichier impossible : disque plein"],
    ["an object with a message", { message: "Snapshot JSON invalide : x" }, "Snapshot JSON invalide : x"],
  ])("turns a rejection with %s into an Error with the host's text", async (_cas, raison, texte) => {
    global.__VELDOR_HOTE__ = { invoke: () => Promise.reject(raison) };
    await expect(invoquer("enregistrer_fichier_local")).rejects.toThrow(texte);
  });

  it("rejects in French without a bridge", async () => {
    await expect(invoquer("etat_serveur_wifi")).rejects.toThrow("Fonction disponible uniquement dans l'application de bureau.");
  });
});
