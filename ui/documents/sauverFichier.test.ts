import { afterEach, describe, expect, it, vi } from "vitest";
import { nomDossierApplication, sauverFichier, sauverTexte, texteEnBase64 } from "./sauverFichier";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

function installerPont(invoke: (commande: string, args: Record<string, unknown>) => Promise<unknown>) {
  const double = vi.fn(invoke);
  vi.stubGlobal("__VELDOR_HOTE__", { invoke: double });
  return double;
}

/** A document that records the temporary link instead of following it. */
function installerDocument() {
  const lien = { href: "", download: "", rel: "", style: { display: "" }, clics: 0, retire: false, click() { this.clics += 1; }, remove() { this.retire = true; } };
  const ajoutes: unknown[] = [];
  vi.stubGlobal("document", { createElement: (balise: string) => (balise === "a" ? lien : null), body: { appendChild: (n: unknown) => ajoutes.push(n) } });
  return { lien, ajoutes };
}

describe("nomDossierApplication", () => {
  it.each([
    ["VELDOR Orvanel Pro", "VELDOR Orvanel Pro"],
    ["  Élève & Cie : Pro/2026 ", "Eleve  Cie  Pro2026"],
    ["?!*", "VELDOR"],
  ])("turns %j into %j", (nom, attendu) => {
    expect(nomDossierApplication(nom)).toBe(attendu);
  });
});

describe("texteEnBase64", () => {
  it("encodes the text as UTF-8 first", () => {
    const base64 = texteEnBase64("\uFEFFvœu;é");
    expect([...Buffer.from(base64, "base64")]).toEqual([...Buffer.from("\uFEFFvœu;é", "utf8")]);
  });

  it("handles texts longer than one conversion slice", () => {
    const texte = "é".repeat(70_000);
    expect(Buffer.from(texteEnBase64(texte), "base64").toString("utf8")).toBe(texte);
  });
});

describe("sauverFichier with the host", () => {
  it("asks the host to write into the application folder and answers the full path", async () => {
    const invoke = installerPont(async () => "/home/julie/Documents/VELDOR Orvanel Pro/module1-05-03-2026.csv");
    const resultat = await sauverFichier("module1-05-03-2026.csv", "text/csv;charset=utf-8", "QQ==", true);
    expect(invoke).toHaveBeenCalledWith("enregistrer_fichier_local", {
      dossierApp: "VELDOR Orvanel Pro",
      nomFichier: "module1-05-03-2026.csv",
      contenuBase64: "QQ==",
      ouvrirApres: true,
    });
    expect(resultat).toEqual({
      ok: true,
      chemin: "/home/julie/Documents/VELDOR Orvanel Pro/module1-05-03-2026.csv",
      message: "Fichier enregistré dans : /home/julie/Documents/VELDOR Orvanel Pro/module1-05-03-2026.csv",
    });
  });

  it("leaves the file closed unless asked, and reports the host's refusal without raising", async () => {
    const invoke = installerPont(async () => {
      throw "Écriture fichier impossible : disque plein";
    });
    const resultat = await sauverFichier("a.pdf", "application/pdf", "QQ==");
    expect(invoke.mock.calls[0]![1]).toMatchObject({ ouvrirApres: false });
    expect(resultat).toEqual({ ok: false, message: "Échec d'enregistrement Windows : Écriture fichier impossible : disque plein" });
  });
});

describe("sauverFichier without the host", () => {
  it("downloads the decoded bytes under the file name and releases the address 1.5 s later", async () => {
    vi.useFakeTimers();
    const { lien, ajoutes } = installerDocument();
    let blob: Blob | undefined;
    vi.spyOn(URL, "createObjectURL").mockImplementation((objet) => {
      blob = objet as Blob;
      return "blob:veldor/1";
    });
    const liberer = vi.spyOn(URL, "revokeObjectURL").mockImplementation(() => {});

    const resultat = await sauverFichier("module1-portrait-1.pdf", "application/pdf", texteEnBase64("%PDF-é"));

    expect(resultat).toEqual({ ok: true, chemin: "module1-portrait-1.pdf", message: "Fichier « module1-portrait-1.pdf » téléchargé." });
    expect(ajoutes).toEqual([lien]);
    expect(lien).toMatchObject({ href: "blob:veldor/1", download: "module1-portrait-1.pdf", clics: 1, retire: true });
    expect(blob?.type).toBe("application/pdf");
    expect(Buffer.from(await blob!.arrayBuffer()).toString("utf8")).toBe("%PDF-é");
    vi.advanceTimersByTime(1499);
    expect(liberer).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(liberer).toHaveBeenCalledWith("blob:veldor/1");
  });

  it("reports content that is not base64 without raising or downloading", async () => {
    const { lien } = installerDocument();
    const resultat = await sauverFichier("a.csv", "text/csv", "pas du base64 !");
    expect(resultat.ok).toBe(false);
    expect(resultat.message).toMatch(/^Échec du téléchargement : .+/);
    expect(lien.clics).toBe(0);
  });

  it("reports a page without document as a failed download", async () => {
    const resultat = await sauverFichier("a.csv", "text/csv", "QQ==");
    expect(resultat.ok).toBe(false);
    expect(resultat.message).toMatch(/^Échec du téléchargement : .+/);
  });
});

describe("sauverTexte", () => {
  it("hands the host the base64 of the text's UTF-8 bytes, built slice by slice", async () => {
    const invoke = installerPont(async () => "/docs/orv.json");
    // Over two slices, with accents cut across slice edges.
    const texte = "é€a".repeat(300000);
    expect(await sauverTexte("orv.json", "application/json", texte)).toMatchObject({ ok: true, chemin: "/docs/orv.json" });
    expect(invoke.mock.calls[0]?.[1]).toMatchObject({ nomFichier: "orv.json", contenuBase64: Buffer.from(texte).toString("base64") });
  });
});
