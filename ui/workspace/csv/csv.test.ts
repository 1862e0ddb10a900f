import { afterEach, describe, expect, it, vi } from "vitest";
import { catalogueModules, type ValeursFiche } from "../../catalogue";
import { libelleFiche } from "../../disposition";
import type { ResultatEcriture } from "../ecritureFiche";
import { exporterCsv, nomFichierCsv, texteCsv } from "./exportCsv";
import { importerCsv, MESSAGE_CSV_ILLISIBLE, MESSAGE_CSV_VIDE } from "./importCsv";
import { cellulesCsv, lignesCsv } from "./lectureCsv";

const [module1, module2] = catalogueModules as [(typeof catalogueModules)[0], (typeof catalogueModules)[1]];
const ENTETE_MODULE1 =
  "Code vœu;Université & Ville;Formation visée;Procédure EEF;Date limite dépôt;Frais scolarité / CVEC;Acompte versé;Reste scolarité;Statut vœu;Motivation & prérequis";

afterEach(() => vi.unstubAllGlobals());

const voeu = (valeurs: ValeursFiche): ValeursFiche => ({
  id: "f1",
  code_voeu: "VOEU-1",
  etablissement_ville: "Lyon",
  formation_visee: "Master",
  type_procedure: "Hors DAP (L2/L3/Master)",
  date_limite: "15/12/2026",
  montant_attendu: 185000,
  montant_verse: 5000,
  reste_a_payer: 180000,
  statut: "Soumis EEF",
  observations: "",
  ...valeurs,
});

/** A writer that keeps what it receives and answers ok, or refuses when told. */
function ecrivain(refuser: (valeurs: ValeursFiche) => boolean = () => false) {
  const recues: ValeursFiche[] = [];
  const ecrire = async (valeurs: ValeursFiche): Promise<ResultatEcriture> => {
    recues.push(valeurs);
    return refuser(valeurs) ? { ok: false, message: "non" } : { ok: true, record: valeurs };
  };
  return { recues, ecrire };
}

describe("texteCsv", () => {
  it("writes a byte-order mark, the labels, every field in catalogue order, `;` and CR LF without final line end", () => {
    const texte = texteCsv(module1, [voeu({}), voeu({ code_voeu: "VOEU-2", montant_verse: undefined, observations: null })]);
    expect(texte).toBe(
      "\uFEFF" +
        [
          ENTETE_MODULE1,
          "VOEU-1;Lyon;Master;Hors DAP (L2/L3/Master);15/12/2026;185000;5000;180000;Soumis EEF;",
          "VOEU-2;Lyon;Master;Hors DAP (L2/L3/Master);15/12/2026;185000;;180000;Soumis EEF;",
        ].join("\r\n"),
    );
  });

  it.each([
    ["a semicolon", "A; B", '"A; B"'],
    ["a double quote", 'dit "oui"', '"dit ""oui"""'],
    ["a line feed", "ligne 1\nligne 2", '"ligne 1\nligne 2"'],
    ["a carriage return", "a\rb", '"a\rb"'],
    ["a comma", "a, b", '"a, b"'],
    ["a comma then a formula", 'x,=HYPERLINK("http://x","y")', '"x,=HYPERLINK(""http://x"",""y"")"'],
    ["a tab", "a\tb", '"a\tb"'],
    ["nothing special", "Université Lyon 2", "Université Lyon 2"],
  ])("quotes a cell holding %s only when needed", (_cas, valeur, attendu) => {
    const derniere = texteCsv(module1, [voeu({ observations: valeur })]).split("\r\n").slice(1).join("\r\n");
    expect(derniere.endsWith(`;${attendu}`)).toBe(true);
  });

  it.each([
    [1234.5, "1234.5"],
    [1e21, "1000000000000000000000"],
    [1.5e-7, "0.00000015"],
    [-3, "-3"],
  ])("writes the number %d in plain decimal notation", (nombre, attendu) => {
    expect(texteCsv(module1, [voeu({ montant_attendu: nombre })])).toContain(`;${attendu};`);
  });
});

describe("text that a spreadsheet would read as a formula", () => {
  it.each([
    ["an equals sign", '=HYPERLINK("http://x","y")', `"'=HYPERLINK(""http://x"",""y"")"`],
    ["a plus sign", "+33 6 12 34 56 78", "'+33 6 12 34 56 78"],
    ["a minus sign", "-5 €", "'-5 €"],
    ["an at sign", "@SUM(A1)", "'@SUM(A1)"],
    ["a tab", "\t=1+1", `"'\t=1+1"`],
    ["a carriage return", "\r=1+1", `"'\r=1+1"`],
    ["quotes before an equals sign", "''=1", "'''=1"],
  ])("is exported after one single quote when it starts with %s", (_cas, valeur, attendu) => {
    expect(texteCsv(module1, [voeu({ observations: valeur })]).endsWith(`;${attendu}`)).toBe(true);
  });

  it.each([
    ["a negative amount", { montant_verse: -1500 }, ";-1500;"],
    ["a text starting elsewhere", { observations: "Total = 3 € - frais" }, ";Total = 3 € - frais"],
    ["a quote before an ordinary letter", { observations: "'abc" }, ";'abc"],
  ])("leaves %s as it is", (_cas, valeurs, attendu) => {
    expect(texteCsv(module1, [voeu(valeurs)])).toContain(attendu);
  });

  it("comes back from an export imported again exactly as it was, numbers included", async () => {
    const originales = [
      voeu({ observations: '=HYPERLINK("http://x","y")', etablissement_ville: "@Lyon", montant_verse: -250, reste_a_payer: 185250 }),
      voeu({ code_voeu: "-VOEU-3", formation_visee: "+Master", observations: "''=1", statut: "'Accepté" }),
      voeu({ observations: 'x,=HYPERLINK("http://x","y")', etablissement_ville: "Lyon,\tFrance" }),
    ];
    const { recues, ecrire } = ecrivain();
    await importerCsv(module1, texteCsv(module1, originales), ecrire);
    expect(recues).toEqual(originales.map(({ id: _id, ...valeurs }) => ({ ...valeurs, est_exemple: false })));
  });

  it("reads a hand-written quoted amount or text as the value after the quote", async () => {
    const { recues, ecrire } = ecrivain();
    await importerCsv(module1, "code_voeu;montant_verse;observations\nVOE-1;'-1 500;'=2+2", ecrire);
    expect(recues[0]).toMatchObject({ code_voeu: "VOE-1", montant_verse: -1500, observations: "=2+2" });
  });
});

describe("exporterCsv", () => {
  it("names the file after the module and today's date", () => {
    expect(nomFichierCsv(module1, new Date(2026, 2, 5, 23, 59))).toBe("module1-05-03-2026.csv");
  });

  it("saves UTF-8 bytes with the byte-order mark through the host, unopened, and counts the lines", async () => {
    const invoke = vi.fn(async () => "/docs/VELDOR Orvanel Pro/module1-05-03-2026.csv");
    vi.stubGlobal("__VELDOR_HOTE__", { invoke });
    const fiches = [voeu({ etablissement_ville: "Lyon; Villeurbanne" }), voeu({ code_voeu: "VOEU-2" })];
    const resultat = await exporterCsv(module1, fiches, new Date(2026, 2, 5));

    expect(resultat).toEqual({
      ok: true,
      chemin: "/docs/VELDOR Orvanel Pro/module1-05-03-2026.csv",
      message: "2 ligne(s) CSV exportée(s). Fichier enregistré dans : /docs/VELDOR Orvanel Pro/module1-05-03-2026.csv",
    });
    const args = (invoke.mock.calls[0] as unknown as [string, Record<string, unknown>])[1];
    expect(args).toMatchObject({ nomFichier: "module1-05-03-2026.csv", ouvrirApres: false });
    const octets = Buffer.from(String(args.contenuBase64), "base64");
    expect([...octets.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    expect(octets.toString("utf8")).toBe(texteCsv(module1, fiches));
    expect(octets.toString("utf8")).toContain('"Lyon; Villeurbanne"');
  });

  it("shows the save message alone when saving fails, and does nothing without rows", async () => {
    vi.stubGlobal("__VELDOR_HOTE__", { invoke: async () => Promise.reject("Création dossier impossible : refus") });
    expect(await exporterCsv(module1, [voeu({})])).toEqual({
      ok: false,
      message: "Échec d'enregistrement Windows : Création dossier impossible : refus",
    });
    expect(await exporterCsv(module1, [])).toBeNull();
  });
});

describe("reading CSV text", () => {
  it.each([
    ["quoted separators and doubled quotes", 'a;"b;c";"dit ""oui""";', ";", ["a", "b;c", 'dit "oui"', ""]],
    ["commas with a quoted semicolon", 'VOE-1,"Lyon; Villeurbanne", 1 234,5', ",", ["VOE-1", "Lyon; Villeurbanne", "1 234", "5"]],
    ["trimmed cells around quotes", '  a  ; "b" ;c', ";", ["a", "b", "c"]],
  ])("splits %s", (_cas, ligne, separateur, attendu) => {
    expect(cellulesCsv(ligne, separateur)).toEqual(attendu);
  });

  it.each([
    ["LF and CR LF line ends, blank lines dropped", "\uFEFFa;b\r\n\r\n  \n1;2\n3;4\n", ["a;b", "1;2", "3;4"]],
    ["a line end inside quotes kept in its cell", 'a;b\r\n1;"deux\r\nlignes"\r\n3;4', ["a;b", '1;"deux\r\nlignes"', "3;4"]],
    ["a stray quote spoiling only its own line", 'a;b\n5" écran;2\n3;4', ["a;b", '5" écran;2', "3;4"]],
  ])("cuts lines with %s", (_cas, texte, attendu) => {
    expect(lignesCsv(texte)).toEqual(attendu);
  });
});

describe("importerCsv", () => {
  it("imports an exported file back into the same values, notes on several lines included", async () => {
    const originales = [
      voeu({ observations: 'Lettre "ciblée" ;\r\nniveau B2' }),
      voeu({ code_voeu: "VOEU-2", etablissement_ville: "Lille; Villeneuve", montant_attendu: 1234.5, montant_verse: 0, reste_a_payer: 1234.5 }),
    ];
    const { recues, ecrire } = ecrivain();
    const resultat = await importerCsv(module1, texteCsv(module1, originales), ecrire);
    expect(resultat).toEqual({ ok: true, message: "2 ligne(s) importée(s) depuis le fichier CSV.", importees: 2 });
    expect(recues).toEqual(originales.map(({ id: _id, ...valeurs }) => ({ ...valeurs, est_exemple: false })));
  });

  it("reads a hand-written file with commas, field keys in any case, spaced amounts and unknown columns", async () => {
    const texte = [
      "CODE_VOEU,Colonne inconnue,etablissement_ville,montant_attendu,Acompte versé,statut",
      'VOE-9,ignorée,"Lyon; Villeurbanne","1 234,50",  1 000 ,Accepté',
      "VOE-10,x,Paris,abc,,En attente",
    ].join("\n");
    const { recues, ecrire } = ecrivain();
    expect((await importerCsv(module1, texte, ecrire)).message).toBe("2 ligne(s) importée(s) depuis le fichier CSV.");
    expect(recues[0]).toMatchObject({
      code_voeu: "VOE-9",
      etablissement_ville: "Lyon; Villeurbanne",
      montant_attendu: 1234.5,
      montant_verse: 1000,
      reste_a_payer: 234.5,
      statut: "Accepté",
      est_exemple: false,
    });
    expect(recues[1]).toMatchObject({ montant_attendu: 0, montant_verse: 0, reste_a_payer: 0 });
    expect(Object.values(recues[0]!)).not.toContain("ignorée");
  });

  it("fills generated codes and dates left empty, in catalogue order so a piece keeps its own name", async () => {
    const { recues, ecrire } = ecrivain();
    await importerCsv(module2, "code_voeu;code_piece;Statut pièce\nVOEU-ORV-001;;En cours\nVOEU-ORV-002", ecrire);
    const [premiere, seconde] = recues as [ValeursFiche, ValeursFiche];
    expect(premiere.code_piece).toMatch(/^CAI-\d{4}-\d{4}$/);
    expect(premiere.date_echeance).toMatch(/^\d{2}\/\d{2}\/\d{4}$/);
    expect(Object.keys(premiere).slice(0, 2)).toEqual(["code_piece", "date_echeance"]);
    expect(libelleFiche(premiere)).toBe(premiere.code_piece);
    expect(seconde.code_voeu).toBe("VOEU-ORV-002");
    expect(libelleFiche(seconde)).toBe(seconde.code_piece);
    expect(seconde).not.toHaveProperty("statut");
  });

  it("skips refused writes and counts only the written lines", async () => {
    const { recues, ecrire } = ecrivain((valeurs) => valeurs.code_voeu === "B");
    const resultat = await importerCsv(module1, "code_voeu\nA\nB\nC", ecrire);
    expect(recues).toHaveLength(3);
    expect(resultat).toEqual({ ok: true, message: "2 ligne(s) importée(s) depuis le fichier CSV.", importees: 2 });
  });

  it.each([
    ["an empty file", ""],
    ["a byte-order mark alone", "\uFEFF"],
    ["a header without data", ENTETE_MODULE1],
    ["a header followed by blank lines", `${ENTETE_MODULE1}\r\n  \r\n\t\r\n`],
  ])("refuses %s with the empty-file message", async (_cas, texte) => {
    const { recues, ecrire } = ecrivain();
    expect(await importerCsv(module1, texte, ecrire)).toEqual({ ok: false, message: MESSAGE_CSV_VIDE, importees: 0 });
    expect(recues).toEqual([]);
  });

  it("reads a file chosen by the user, and refuses one that is not UTF-8", async () => {
    const { ecrire } = ecrivain();
    const fichier = new Blob(["\uFEFFcode_voeu;statut\r\nVOE-1;Accepté"], { type: "text/csv" });
    expect((await importerCsv(module1, fichier, ecrire)).importees).toBe(1);
    const latin1 = new Blob([new Uint8Array([0x63, 0x6f, 0x64, 0x65, 0x0a, 0xe9, 0x74, 0xe9])]);
    expect(await importerCsv(module1, latin1, ecrire)).toEqual({ ok: false, message: MESSAGE_CSV_ILLISIBLE, importees: 0 });
  });

  it("stops at a write that raises, keeping the lines written before", async () => {
    let appels = 0;
    const ecrire = async (): Promise<ResultatEcriture> => {
      appels += 1;
      if (appels === 2) throw new Error("base fermée");
      return { ok: true };
    };
    expect(await importerCsv(module1, "code_voeu\nA\nB\nC", ecrire)).toEqual({
      ok: false,
      message: MESSAGE_CSV_ILLISIBLE,
      importees: 1,
    });
    expect(appels).toBe(2);
  });
});
