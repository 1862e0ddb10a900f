// A record's attachments in Chromium: picked, refused with a reason,
// counted in the list, shown inside the window, renamed and deleted, each
// step journalled with the file's SHA-256.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { bancCoquille, fermer } from "./coquille/banc";
import { ajouterFiches, capturerTroisLargeurs, LARGE, lireJournal, ouvrirModule, retourShell, sessionProprietaire } from "./ecranModuleOutils";

const banc = bancCoquille();
const PIECES = "Pièces justificatives et diplômes";
const logo = readFileSync(resolve(import.meta.dirname, "../../assets/medias/logos/logo-orvanel-256.png"));
/** A one-page PDF with a line of text, offsets computed so that any reader accepts it. */
function pdfUnePage(texte: string): Buffer {
  const objets = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    `<< /Length ${texte.length + 36} >>\nstream\nBT /F1 18 Tf 30 100 Td (${texte}) Tj ET\nendstream`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  ];
  let corps = "%PDF-1.4\n";
  const positions = objets.map((objet, rang) => {
    const position = corps.length;
    corps += `${rang + 1} 0 obj\n${objet}\nendobj\n`;
    return position;
  });
  const xref = corps.length;
  corps += `xref\n0 ${objets.length + 1}\n0000000000 65535 f \n${positions.map((p) => `${String(p).padStart(10, "0")} 00000 n \n`).join("")}`;
  corps += `trailer\n<< /Size ${objets.length + 1} /Root 1 0 R >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(corps, "latin1");
}

const sha256 = (octets: Buffer) => createHash("sha256").update(octets).digest("hex");
const empreinte = sha256(logo);

describe("pièces jointes d'une fiche", () => {
  it("joint un scan, refuse un faux JPEG, compte le trombone, montre l'image, renomme et supprime avec confirmation", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    await ajouterFiches(page, "pieces_dossier", [{ code_piece: "PCE-ORV-102", libelle_piece: "Relevé de notes L3" }]);
    await ouvrirModule(page, PIECES);
    await page.locator(".veldor-tableau tbody tr").getByRole("button", { name: "Ouvrir" }).click();
    const section = page.getByRole("region", { name: /^Pièces jointes/ });
    await section.getByText("Aucune pièce jointe pour cette fiche.").waitFor();

    await section.getByLabel("Joindre un fichier").setInputFiles([
      { name: "releve-l3.png", mimeType: "image/png", buffer: logo },
      { name: "faux.jpg", mimeType: "image/jpeg", buffer: Buffer.from("ceci n'est pas une image") },
    ]);
    await expect.poll(() => section.getByRole("status").innerText()).toBe(
      "1 pièce(s) jointe(s) ajoutée(s). « faux.jpg » n'est ni un PDF ni une image JPEG, PNG ou WebP : seuls ces formats sont acceptés.",
    );
    expect(await section.getByRole("heading").innerText()).toBe("Pièces jointes (1)");
    expect(await section.getByRole("listitem").innerText()).toMatch(/^releve-l3\.png\s+\d+ Ko · \d{2}\/\d{2}\/\d{4} · proprietaire/);

    // Shown inside the window, decoded.
    await section.getByRole("button", { name: "Ouvrir releve-l3.png" }).click();
    const dialogue = page.getByRole("dialog", { name: "releve-l3.png" });
    const image = dialogue.getByRole("img", { name: "releve-l3.png" });
    await expect.poll(() => image.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(256);
    await capturerTroisLargeurs(page, "piece-jointe-image");
    await dialogue.getByRole("button", { name: "Fermer" }).click();

    await section.getByRole("button", { name: "Renommer releve-l3.png" }).click();
    await section.getByLabel("Nouveau nom").fill("Relevé de notes L3.png");
    await section.getByRole("button", { name: "Valider" }).click();
    await section.getByText("Relevé de notes L3.png", { exact: true }).waitFor();

    // The list's paper-clip counts it.
    await retourShell(page);
    await expect.poll(() => page.getByRole("img", { name: "1 pièce(s) jointe(s)" }).count()).toBe(1);

    await page.locator(".veldor-tableau tbody tr").getByRole("button", { name: "Ouvrir" }).click();
    await section.getByRole("button", { name: "Supprimer Relevé de notes L3.png" }).click();
    const confirmation = page.getByRole("dialog", { name: "Supprimer la pièce jointe" });
    await confirmation.getByRole("button", { name: "Annuler" }).click();
    expect(await section.getByRole("heading").innerText()).toBe("Pièces jointes (1)");
    await section.getByRole("button", { name: "Supprimer Relevé de notes L3.png" }).click();
    await confirmation.getByRole("button", { name: "Supprimer définitivement" }).click();
    await section.getByText("Aucune pièce jointe pour cette fiche.").waitFor();

    const journal = (await lireJournal(page)).filter((e) => e.action.endsWith("PIECE_JOINTE"));
    expect(journal.map((e) => [e.action, e.details])).toEqual([
      ["AJOUT_PIECE_JOINTE", `fichier=releve-l3.png;sha256=${empreinte}`],
      ["RENOMMAGE_PIECE_JOINTE", `fichier=Relevé de notes L3.png;sha256=${empreinte}`],
      ["SUPPRESSION_PIECE_JOINTE", `fichier=Relevé de notes L3.png;sha256=${empreinte}`],
    ]);
    expect(journal.every((e) => e.cible.startsWith("pieces_dossier:"))).toBe(true);
    await fermer(session);
  });

  it("« Dossier à envoyer » : un ZIP que unzip lit, la liste en tête puis chaque pièce nommée par sa fiche, octets intacts", async () => {
    const session = await sessionProprietaire(banc, LARGE);
    const { page } = session;
    const pdf = pdfUnePage("Releve de notes L3");
    await ajouterFiches(page, "pieces_dossier", [{ code_piece: "PCE-ORV-101" }, { code_piece: "PCE-ORV-102" }]);
    await ouvrirModule(page, PIECES);
    const joindre = async (code: string, nom: string, buffer: Buffer, type: string, nombre: number) => {
      await page.locator(".veldor-tableau tbody tr", { hasText: code }).getByRole("button", { name: "Ouvrir" }).click();
      const section = page.getByRole("region", { name: /^Pièces jointes/ });
      await section.getByLabel("Joindre un fichier").setInputFiles({ name: nom, mimeType: type, buffer });
      await expect.poll(() => section.getByRole("heading").innerText()).toBe(`Pièces jointes (${nombre})`);
      await retourShell(page);
    };
    // A PNG sent as ".jpg" is named by what it is.
    await joindre("PCE-ORV-101", "Passeport.jpg", logo, "image/jpeg", 1);
    await joindre("PCE-ORV-102", "Relevé de notes L3.pdf", pdf, "application/pdf", 1);
    await joindre("PCE-ORV-102", "Relevé de notes L3.pdf", pdf, "application/pdf", 2);

    // A PDF shows its first page inside the window.
    await page.locator(".veldor-tableau tbody tr", { hasText: "PCE-ORV-102" }).getByRole("button", { name: "Ouvrir" }).click();
    await page.getByRole("button", { name: "Ouvrir Relevé de notes L3.pdf", exact: true }).first().click();
    const apercu = page.getByRole("dialog", { name: "Relevé de notes L3.pdf" });
    await apercu.getByText("Page 1 sur 1").waitFor();
    const toile = apercu.getByRole("img", { name: "Première page de Relevé de notes L3.pdf" });
    // Drawn: the page's text leaves dark pixels on the white page.
    const encre = await toile.evaluate((canvas: HTMLCanvasElement) => {
      const { data } = canvas.getContext("2d")!.getImageData(0, 0, canvas.width, canvas.height);
      let sombres = 0;
      for (let i = 0; i < data.length; i += 4) if (data[i]! < 100 && data[i + 3]! > 0) sombres += 1;
      return { largeur: canvas.width, sombres };
    });
    expect(encre.largeur).toBeGreaterThan(200);
    expect(encre.sombres).toBeGreaterThan(100);
    await capturerTroisLargeurs(page, "piece-jointe-pdf");
    await apercu.getByRole("button", { name: "Fermer" }).click();
    await retourShell(page);

    const telechargement = page.waitForEvent("download");
    await page.getByRole("button", { name: "Dossier à envoyer" }).click();
    const fichier = await telechargement;
    expect(fichier.suggestedFilename()).toMatch(/^Dossier à envoyer — Pièces justificatives et diplômes — \d{4}-\d{2}-\d{2}\.zip$/);
    await expect.poll(() => page.locator(".veldor-mod-message span").innerText()).toMatch(/^Dossier à envoyer : 3 pièce\(s\) jointe\(s\) et la liste\. /);

    const dossier = mkdtempSync(join(tmpdir(), "veldor-zip-"));
    try {
      const chemin = join(dossier, "dossier.zip");
      await fichier.saveAs(chemin);
      // Names are flagged UTF-8 in the archive: unzip shows them as such in a UTF-8 locale.
      const unzip = (...args: string[]) => execFileSync("unzip", args, { env: { ...process.env, LC_ALL: "C.UTF-8" } });
      const liste = unzip("-Z1", chemin).toString("utf8").trim().split("\n");
      // The list's order: the most recently changed record first.
      expect(liste).toEqual([
        "00 — Liste — Pièces justificatives et diplômes.pdf",
        "PCE-ORV-102 — Relevé de notes L3.pdf",
        "PCE-ORV-102 — Relevé de notes L3 (2).pdf",
        "PCE-ORV-101 — Passeport.png",
      ]);
      expect(unzip("-l", chemin).toString("utf8")).toMatch(/\s4 files\s*$/);
      expect(liste.slice(1).map((nom) => sha256(unzip("-p", chemin, nom)))).toEqual([sha256(pdf), sha256(pdf), empreinte]);
      const couverture = join(dossier, "liste.pdf");
      writeFileSync(couverture, unzip("-p", chemin, liste[0]!));
      expect(execFileSync("pdftotext", [couverture, "-"], { encoding: "utf8" })).toContain("PCE-ORV-102");
    } finally {
      rmSync(dossier, { recursive: true, force: true });
    }
    await fermer(session);
  });
});
