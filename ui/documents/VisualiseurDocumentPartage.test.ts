import { afterEach, describe, expect, it, vi } from "vitest";
import { partagerPdf } from "./VisualiseurDocumentPartage";

afterEach(() => vi.unstubAllGlobals());

function installerPont(invoke: (commande: string, args: Record<string, unknown>) => Promise<unknown>) {
  const double = vi.fn(invoke);
  vi.stubGlobal("__VELDOR_HOTE__", { invoke: double });
  return double;
}

const pdf = async () => ({ base64: "JVBERi0=" });

describe("partage du PDF par le visualiseur", () => {
  it("enregistre le fichier sous son nom de partage, sans l'ouvrir, et donne le chemin", async () => {
    const invoke = installerPont(async () => "/home/ana/Documents/VELDOR Orvanel Pro/module1-portrait.pdf");
    expect(await partagerPdf(pdf, "module1-portrait.pdf")).toBe(
      "Fichier prêt à partager : /home/ana/Documents/VELDOR Orvanel Pro/module1-portrait.pdf",
    );
    expect(invoke).toHaveBeenCalledWith("enregistrer_fichier_local", {
      dossierApp: "VELDOR Orvanel Pro",
      nomFichier: "module1-portrait.pdf",
      contenuBase64: "JVBERi0=",
      ouvrirApres: false,
    });
  });

  it("un hôte sans chemin : le nom du fichier", async () => {
    installerPont(async () => "");
    expect(await partagerPdf(pdf, "module2-landscape.pdf")).toBe("Fichier prêt à partager : module2-landscape.pdf");
  });

  it("un échec d'enregistrement donne le message de l'enregistrement", async () => {
    installerPont(async () => {
      throw new Error("Disque plein");
    });
    expect(await partagerPdf(pdf, "module1-portrait.pdf")).toBe("Échec d'enregistrement Windows : Disque plein");
  });

  it("une erreur du générateur donne « Partage PDF impossible. »", async () => {
    const invoke = installerPont(async () => "x");
    const enEchec = () => Promise.reject(new Error("police absente"));
    expect(await partagerPdf(enEchec, "module1-portrait.pdf")).toBe("Partage PDF impossible.");
    expect(invoke).not.toHaveBeenCalled();
  });
});
