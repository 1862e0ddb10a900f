import { afterEach, describe, expect, it, vi } from "vitest";
import { catalogueModules } from "../catalogue";
import { lienWhatsApp, ouvrirWhatsApp, partagerFicheWhatsApp, recapitulatifWhatsApp } from "./whatsapp";

const module1 = catalogueModules[0]!;
const MESSAGE_OUVERT = "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.";

afterEach(() => vi.unstubAllGlobals());

function installerFenetre() {
  const open = vi.fn(() => null);
  vi.stubGlobal("window", { open });
  return open;
}

describe("lienWhatsApp", () => {
  it.each([
    ["the digits of the number given", "+33 6 12-34-56-78", "https://wa.me/33612345678?text=Bonjour%20%26%20merci"],
    ["the support line without number", undefined, "https://wa.me/242060000000?text=Bonjour%20%26%20merci"],
    ["the support line when the number has no digit", "pas de numéro", "https://wa.me/242060000000?text=Bonjour%20%26%20merci"],
  ])("goes to %s", (_cas, numero, attendu) => {
    expect(lienWhatsApp("Bonjour & merci", numero)).toBe(attendu);
  });

  it("encodes line breaks, asterisks and accents of the text", () => {
    expect(lienWhatsApp("*Vœu*\n- Frais : 1 000 FCFA")).toBe(
      "https://wa.me/242060000000?text=*V%C5%93u*%0A-%20Frais%20%3A%201%20000%20FCFA",
    );
  });
});

describe("ouvrirWhatsApp", () => {
  it("asks the host to open the link and opens no browsing context", async () => {
    const invoke = vi.fn(async () => null);
    vi.stubGlobal("__VELDOR_HOTE__", { invoke });
    const open = installerFenetre();
    expect(await ouvrirWhatsApp("Salut", "242 05 555")).toEqual({ ok: true, message: MESSAGE_OUVERT });
    expect(invoke).toHaveBeenCalledWith("ouvrir_url_externe", { url: "https://wa.me/24205555?text=Salut" });
    expect(open).not.toHaveBeenCalled();
  });

  it.each([
    ["without the host", undefined],
    ["when the host refuses", { invoke: async () => Promise.reject("Lien refusé") }],
  ])("opens a new browsing context without opener or referrer %s", async (_cas, pont) => {
    if (pont) vi.stubGlobal("__VELDOR_HOTE__", pont);
    const open = installerFenetre();
    expect(await ouvrirWhatsApp("Salut")).toEqual({ ok: true, message: MESSAGE_OUVERT });
    expect(open).toHaveBeenCalledWith("https://wa.me/242060000000?text=Salut", "_blank", "noopener,noreferrer");
  });

  it("reports a page that cannot open anything", async () => {
    vi.stubGlobal("window", { open: () => { throw new Error("bloqué"); } });
    expect(await ouvrirWhatsApp("Salut")).toEqual({ ok: false, message: "Impossible d'ouvrir WhatsApp : bloqué" });
  });
});

describe("recapitulatifWhatsApp", () => {
  const fiche = {
    id: "f1",
    code_voeu: "VOEU-ORV-001",
    etablissement_ville: "  ",
    formation_visee: "Master 1 Informatique",
    date_limite: "15/12/2026",
    montant_attendu: 185000,
    montant_verse: "",
    reste_a_payer: 185000,
    statut: "Soumis EEF",
    observations: null,
  };

  it("starts with the bold heading and lists filled fields in catalogue order, amounts formatted", () => {
    expect(recapitulatifWhatsApp(module1, fiche, "Lycée Savorgnan", "EUR")).toBe(
      [
        "*Lycée Savorgnan — Vœu universitaire*",
        "- Code vœu : VOEU-ORV-001",
        "- Formation visée : Master 1 Informatique",
        "- Date limite dépôt : 15/12/2026",
        "- Frais scolarité / CVEC : 185 000 EUR",
        "- Reste scolarité : 185 000 EUR",
        "- Statut vœu : Soumis EEF",
      ].join("\n"),
    );
  });

  it("sends the summary to the support line and answers the record sheet's message", async () => {
    const open = installerFenetre();
    expect(await partagerFicheWhatsApp(module1, fiche, "Lycée", "FCFA")).toEqual({
      ok: true,
      message: "WhatsApp ouvert avec le récapitulatif de la fiche.",
    });
    const lien = new URL(String((open.mock.calls[0] as unknown[])[0]));
    expect(lien.pathname).toBe("/242060000000");
    expect(lien.searchParams.get("text")).toBe(recapitulatifWhatsApp(module1, fiche, "Lycée", "FCFA"));
  });
});
