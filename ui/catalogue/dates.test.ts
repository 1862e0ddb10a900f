import { describe, expect, it } from "vitest";
import {
  cleTriDateFr,
  controlerDateEnCours,
  dateDuJourFr,
  isoVersDateFr,
  masquerDateSaisie,
  segmentDate,
  validerDateFr,
} from "./dates";

const FORMAT = "Format attendu : JJ/MM/AAAA (ex. 20/11/2026).";
const MOIS = "Le mois doit être compris entre 01 et 12.";
const ANNEE = "L'année doit être comprise entre 1900 et 2100.";
const JOUR = "Le jour doit être compris entre 01 et 31.";
const OBLIGATOIRE = "La date est obligatoire (format JJ/MM/AAAA).";

describe("validerDateFr", () => {
  it.each([
    ["20/11/2026", "2026-11-20"],
    ["29/02/2024", "2024-02-29"],
    ["29/02/2000", "2000-02-29"],
    [" 05/12/2026 ", "2026-12-05"],
    ["01/01/1900", "1900-01-01"],
    ["31/12/2100", "2100-12-31"],
  ])("accepte %j", (texte, iso) => {
    expect(validerDateFr(texte)).toEqual({ valide: true, iso });
  });

  it.each([
    ["5/12/2026", FORMAT],
    ["2026-11-20", FORMAT],
    ["20-11-2026", FORMAT],
    ["20/11/26", FORMAT],
    ["", FORMAT],
    ["aa/bb/cccc", FORMAT],
    ["20/00/2026", MOIS],
    ["20/13/2026", MOIS],
    ["00/13/1800", MOIS],
    ["01/01/1899", ANNEE],
    ["01/01/2101", ANNEE],
    ["00/12/2101", ANNEE],
    ["31/02/2026", "La date 31/02/2026 n'existe pas dans le calendrier."],
    ["29/02/2100", "La date 29/02/2100 n'existe pas dans le calendrier."],
    ["29/02/2025", "La date 29/02/2025 n'existe pas dans le calendrier."],
    ["31/04/2026", "La date 31/04/2026 n'existe pas dans le calendrier."],
    [" 00/05/2026", "La date 00/05/2026 n'existe pas dans le calendrier."],
  ])("refuse %j : %s", (texte, erreur) => {
    expect(validerDateFr(texte)).toEqual({ valide: false, erreur });
  });
});

describe("controlerDateEnCours", () => {
  it.each([
    ["", false],
    ["   ", false],
    ["2", false],
    ["20", false],
    ["20/1", false],
    ["20/11", false],
    ["20/11/2", false],
    ["20/11/2026", true],
    ["31/12", true],
  ])("laisse passer %j (obligatoire : %s)", (texte, obligatoire) => {
    expect(controlerDateEnCours(texte, obligatoire)).toEqual({ valide: true });
  });

  it.each([
    ["", true, OBLIGATOIRE],
    ["  ", true, OBLIGATOIRE],
    ["32", false, JOUR],
    ["00", false, JOUR],
    ["12/13", false, MOIS],
    ["12/00", false, MOIS],
    ["32/13", false, JOUR],
    ["31/02/2026", false, "La date 31/02/2026 n'existe pas dans le calendrier."],
    ["01/01/1800", false, ANNEE],
    ["12/1/20261", false, FORMAT],
  ])("signale %j (obligatoire : %s)", (texte, obligatoire, erreur) => {
    expect(controlerDateEnCours(texte, obligatoire)).toEqual({ valide: false, erreur });
  });

  it("n'est pas obligatoire par défaut", () => {
    expect(controlerDateEnCours("")).toEqual({ valide: true });
  });
});

describe("masquerDateSaisie", () => {
  it("montre la frappe de 20112026 chiffre après chiffre", () => {
    const frappes = "20112026".split("").map((_, i) => masquerDateSaisie("20112026".slice(0, i + 1)));
    expect(frappes).toEqual([
      "2",
      "20",
      "20/1",
      "20/11",
      "20/11/2",
      "20/11/20",
      "20/11/202",
      "20/11/2026",
    ]);
  });

  it.each([
    ["2026-11-20", "20/11/2026"],
    [" 2026-11-20T08:30:00Z ", "20/11/2026"],
    ["20/11/2026", "20/11/2026"],
    ["20/11/20269", "20/11/2026"],
    ["2a0b/1c1", "20/11"],
    ["abc", ""],
    ["20.11.2026", "20/11/2026"],
    ["", ""],
  ])("%j devient %j", (texte, attendu) => {
    expect(masquerDateSaisie(texte)).toBe(attendu);
  });
});

describe("isoVersDateFr", () => {
  it.each([
    ["2026-11-20", "20/11/2026"],
    ["2026-11-20T10:00:00.000Z", "20/11/2026"],
    ["20/11/2026", "20/11/2026"],
    [" 2026-11-20", " 2026-11-20"],
    ["", ""],
  ])("%j donne %j", (texte, attendu) => {
    expect(isoVersDateFr(texte)).toBe(attendu);
  });
});

describe("dateDuJourFr", () => {
  it.each([
    [new Date(2026, 0, 5, 23, 59), "05/01/2026"],
    [new Date(2026, 10, 20, 0, 0), "20/11/2026"],
    [new Date(1999, 11, 31, 12, 0), "31/12/1999"],
  ])("prend la date locale de %s", (maintenant, attendu) => {
    expect(dateDuJourFr(maintenant)).toBe(attendu);
  });
});

describe("segmentDate", () => {
  it.each([
    [0, 0, 2],
    [2, 0, 2],
    [3, 3, 5],
    [5, 3, 5],
    [6, 6, 10],
    [10, 6, 10],
    [42, 6, 10],
  ])("la position %i sélectionne %i à %i", (position, debut, fin) => {
    expect(segmentDate(position)).toEqual({ debut, fin });
  });
});

describe("cleTriDateFr", () => {
  const comparer = (a: unknown, b: unknown) => {
    const [cleA, cleB] = [cleTriDateFr(a), cleTriDateFr(b)];
    return cleA < cleB ? -1 : cleA > cleB ? 1 : 0;
  };

  it("trie par calendrier, pas par texte", () => {
    const dates = ["15/12/2026", "01/01/2027", "20/11/2026", "05/12/2026"];
    expect([...dates].sort(comparer)).toEqual([
      "20/11/2026",
      "05/12/2026",
      "15/12/2026",
      "01/01/2027",
    ]);
  });

  it.each([
    ["01/01/2027", "31/12/2026", 1],
    ["31/12/2026", "01/01/2027", -1],
    ["15/12/2026", "15/12/2026", 0],
    ["", "01/01/2026", -1],
    [undefined, "", 0],
    ["à venir", "2026-01-01", 1],
  ])("compare %j et %j", (a, b, signe) => {
    expect(comparer(a, b)).toBe(signe);
  });
});
