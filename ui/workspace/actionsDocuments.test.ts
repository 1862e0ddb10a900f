import { afterEach, describe, expect, it, vi } from "vitest";
import { catalogueModules, type DefinitionModule, type Fiche } from "../catalogue";
import { orientationsRecommandees } from "../documents/orientations";
import type { DescriptionDocument } from "../documents/types";
import { fusionnerStructure } from "../socle/structure";
import {
  exporterDocument,
  exporterFicheVierge,
  imprimerDocumentModule,
  messageAvecOrientation,
  nomFichierExport,
  nomFichierPartage,
  orientationFicheVierge,
  selectionAffichee,
} from "./actionsDocuments";

vi.mock("../documents/exportPdf", () => ({ exporterPdf: vi.fn() }));
vi.mock("../documents/ficheVierge", () => ({ genererFicheVierge: vi.fn() }));
vi.mock("../documents/imprimerDocument", () => ({ imprimerDocument: vi.fn() }));
const { exporterPdf } = await import("../documents/exportPdf");
const { genererFicheVierge } = await import("../documents/ficheVierge");
const { imprimerDocument } = await import("../documents/imprimerDocument");

afterEach(() => vi.clearAllMocks());

const [module1] = catalogueModules as [DefinitionModule];
const structure = fusionnerStructure({});
const description = (orientation: "portrait" | "landscape"): DescriptionDocument => ({
  titre: "Vœu",
  dateDocument: "05/03/2026",
  structure,
  entetes: ["Rubrique", "Information enregistrée"],
  lignes: [["Code", "VOEU-1"]],
  alignements: ["left", "left"],
  signable: true,
  orientation,
});
const definition = { pageSize: "A4", pageOrientation: "portrait", pageMargins: [0, 0, 0, 0], defaultStyle: {}, content: [] } as const;

describe("noms de fichiers", () => {
  it("export : module, orientation et millisecondes", () => {
    expect(nomFichierExport("module1", "portrait", 1767225600000)).toBe("module1-portrait-1767225600000.pdf");
    expect(nomFichierExport("module3", "landscape")).toMatch(/^module3-landscape-\d{13}\.pdf$/);
  });

  it("partage depuis le visualiseur : sans horodatage", () => {
    expect(nomFichierPartage("module2", "landscape")).toBe("module2-landscape.pdf");
  });
});

describe("choix des documents", () => {
  it.each([
    ["portrait", "Enregistré. (Portrait (A4 vertical))"],
    ["landscape", "Enregistré. (Paysage (A4 horizontal))"],
  ] as const)("message avec l'orientation %s", (orientation, attendu) => {
    expect(messageAvecOrientation("Enregistré.", orientation)).toBe(attendu);
  });

  it("la sélection exportée : les fiches cochées qui sont affichées, dans l'ordre affiché", () => {
    const affichees = ["c", "a", "b"].map((id) => ({ id }) as Fiche);
    expect(selectionAffichee(affichees, new Set(["b", "c", "cachee"])).map((f) => f.id)).toEqual(["c", "b"]);
  });

  it("la fiche vierge suit la liste seulement si son orientation a changé pendant la visite", () => {
    const orientations = { ...orientationsRecommandees, liste: "portrait" as const, vierge: "landscape" as const };
    expect(orientationFicheVierge(orientations, false)).toBe("landscape");
    expect(orientationFicheVierge(orientations, true)).toBe("portrait");
  });
});

describe("exporterDocument", () => {
  it("enregistre sous un nom horodaté et ajoute l'orientation au message", async () => {
    vi.mocked(exporterPdf).mockResolvedValue({ ok: true, chemin: "module1-landscape-1.pdf", message: "Fichier « x » téléchargé.", definition } as never);
    expect(await exporterDocument(description("landscape"), "module1", true)).toBe(
      "Fichier « x » téléchargé. (Paysage (A4 horizontal))",
    );
    const [, nomFichier, ouvrirApres] = vi.mocked(exporterPdf).mock.calls[0] ?? [];
    expect(nomFichier).toMatch(/^module1-landscape-\d+\.pdf$/);
    expect(ouvrirApres).toBe(true);
  });

  it("un échec d'enregistrement garde le message de l'enregistrement", async () => {
    vi.mocked(exporterPdf).mockResolvedValue({ ok: false, message: "Échec d'enregistrement Windows : refusé", definition } as never);
    expect(await exporterDocument(description("portrait"), "module1")).toBe(
      "Échec d'enregistrement Windows : refusé (Portrait (A4 vertical))",
    );
  });

  it("une erreur du générateur donne « Erreur export PDF : … »", async () => {
    vi.mocked(exporterPdf).mockRejectedValue(new Error("police absente"));
    expect(await exporterDocument(description("portrait"), "module1")).toBe("Erreur export PDF : police absente");
  });
});

describe("impression et fiche vierge", () => {
  it("impression : le message de l'impression avec l'orientation, ou l'erreur", () => {
    vi.mocked(imprimerDocument).mockReturnValueOnce({ ok: true, message: "Aperçu d'impression A4 envoyé vers l'imprimante.", definition } as never);
    expect(imprimerDocumentModule(description("portrait"))).toBe(
      "Aperçu d'impression A4 envoyé vers l'imprimante. (Portrait (A4 vertical))",
    );
    vi.mocked(imprimerDocument).mockImplementationOnce(() => {
      throw new Error("cadre refusé");
    });
    expect(imprimerDocumentModule(description("portrait"))).toBe("Erreur impression : cadre refusé");
  });

  it("fiche vierge : l'orientation demandée, et son libellé dans le message", async () => {
    vi.mocked(genererFicheVierge).mockResolvedValue({ ok: true, message: "Fichier « fiche-vierge-module1-portrait.pdf » téléchargé.", definition } as never);
    expect(await exporterFicheVierge(module1, structure, "portrait")).toBe(
      "Fichier « fiche-vierge-module1-portrait.pdf » téléchargé. (Portrait (A4 vertical))",
    );
    expect(genererFicheVierge).toHaveBeenCalledWith(module1, structure, "portrait");
    vi.mocked(genererFicheVierge).mockRejectedValue(new Error("disque"));
    expect(await exporterFicheVierge(module1, structure, "landscape")).toBe("Erreur export PDF : disque");
  });
});
