import { describe, expect, it } from "vitest";
import {
  anneesCalendrier,
  casesDuMois,
  changerMois,
  dateChoisie,
  deplacerDansGrille,
  deplacerDecennie,
  jourInitial,
  nomJourComplet,
  semainesDuMois,
  type JourCalendrier,
} from "./calendrier";

/** "JJ/MM/AAAA" → a calendar day, so that the tables read as dates. */
const j = (texte: string): JourCalendrier => {
  const [jour = 0, mois = 0, annee = 0] = texte.split("/").map(Number);
  return { annee, mois: mois - 1, jour };
};

describe("calendrier", () => {
  it("propose 131 années, de 1920 à 2050", () => {
    const annees = anneesCalendrier();
    expect(annees).toHaveLength(131);
    expect([annees[0], annees.at(-1)]).toEqual([1920, 2050]);
  });

  it.each([
    // 1er juin 2026 est un lundi, 1er mars 2026 un dimanche, février 2024 a 29 jours (jeudi 1er).
    [{ annee: 2026, mois: 5 }, 0, 30],
    [{ annee: 2026, mois: 2 }, 6, 31],
    [{ annee: 2024, mois: 1 }, 3, 29],
    [{ annee: 2100, mois: 1 }, 0, 28],
  ])("%j commence après %i cases vides et compte %i jours", (mois, vides, jours) => {
    const cases = casesDuMois(mois);
    expect(cases.slice(0, vides).every((c) => c === null)).toBe(true);
    expect(cases[vides]).toBe(1);
    expect(cases.length - vides).toBe(jours);
    expect(cases.at(-1)).toBe(jours);
  });

  it.each([
    ["05/03/1999", "05/03/1999"],
    ["31/02/1999", "20/11/2026"],
    ["", "20/11/2026"],
    ["12/2026", "20/11/2026"],
    ["29/02/1904", "29/02/1920"],
    ["29/02/1902", "20/11/2026"],
    ["29/02/2096", "28/02/2050"],
  ])("la valeur « %s » ouvre le calendrier sur le %s", (valeur, attendu) => {
    expect(jourInitial(valeur, new Date(2026, 10, 20, 23, 30))).toEqual(j(attendu));
  });

  it.each([
    ["1935", -1, "15/06/1925"],
    ["1925", -1, "15/06/1920"],
    ["2045", 1, "15/06/2050"],
    ["2000", 1, "15/06/2010"],
  ] as const)("15/06/%s décalé de %i décennie → %s", (annee, sens, attendu) => {
    expect(deplacerDecennie(j(`15/06/${annee}`), sens)).toEqual(j(attendu));
  });

  it("un 29 février décalé de dix ans ou mis sur un autre mois reste dans le mois", () => {
    expect(deplacerDecennie(j("29/02/2024"), 1)).toEqual(j("28/02/2034"));
    expect(changerMois(j("31/01/2027"), { annee: 2027, mois: 3 })).toEqual(j("30/04/2027"));
    expect(changerMois(j("29/02/2024"), { annee: 2025, mois: 1 })).toEqual(j("28/02/2025"));
    expect(changerMois(j("14/12/2026"), { annee: 1999, mois: 6 })).toEqual(j("14/07/1999"));
  });

  // 14/12/2026 is a Monday; 31/01/2027 a Sunday.
  it.each([
    ["14/12/2026", "ArrowRight", false, "15/12/2026"],
    ["14/12/2026", "ArrowLeft", false, "13/12/2026"],
    ["14/12/2026", "ArrowDown", false, "21/12/2026"],
    ["14/12/2026", "ArrowUp", false, "07/12/2026"],
    ["31/12/2026", "ArrowRight", false, "01/01/2027"],
    ["01/03/2024", "ArrowLeft", false, "29/02/2024"],
    ["28/12/2026", "ArrowDown", false, "04/01/2027"],
    ["03/01/2027", "ArrowUp", false, "27/12/2026"],
    ["14/12/2026", "PageDown", false, "14/01/2027"],
    ["14/12/2026", "PageUp", false, "14/11/2026"],
    ["31/01/2027", "PageDown", false, "28/02/2027"],
    ["31/03/2024", "PageUp", false, "29/02/2024"],
    ["29/02/2024", "PageDown", true, "28/02/2025"],
    ["14/12/2026", "PageUp", true, "14/12/2025"],
    ["17/12/2026", "Home", false, "14/12/2026"],
    ["17/12/2026", "End", false, "20/12/2026"],
    ["14/12/2026", "Home", false, "14/12/2026"],
    ["31/01/2027", "End", false, "31/01/2027"],
    ["31/01/2027", "Home", false, "25/01/2027"],
    ["01/01/2027", "Home", false, "28/12/2026"],
    ["01/01/1920", "ArrowLeft", false, "01/01/1920"],
    ["03/01/1920", "ArrowUp", false, "01/01/1920"],
    ["15/01/1920", "PageUp", false, "01/01/1920"],
    ["15/06/1920", "PageUp", true, "01/01/1920"],
    ["31/12/2050", "ArrowRight", false, "31/12/2050"],
    ["20/12/2050", "PageDown", false, "31/12/2050"],
    ["15/06/2050", "PageDown", true, "31/12/2050"],
  ] as const)("%s, touche %s (Maj %s) → %s", (depart, touche, majuscule, attendu) => {
    expect(deplacerDansGrille(j(depart), touche, majuscule)).toEqual(j(attendu));
  });

  it.each(["Enter", " ", "Tab", "a", "Escape"])("la touche « %s » ne déplace pas le jour", (touche) => {
    expect(deplacerDansGrille(j("14/12/2026"), touche)).toBeNull();
  });

  it.each([
    ["14/12/2026", "lundi 14 décembre 2026"],
    ["01/08/2027", "dimanche 1 août 2027"],
    ["29/02/2024", "jeudi 29 février 2024"],
  ])("%s se dit « %s »", (date, nom) => {
    expect(nomJourComplet(j(date))).toBe(nom);
  });

  it("coupe le mois en semaines de sept cases", () => {
    // February 2027 starts on a Monday and fills exactly four weeks; March 2026 starts on a Sunday.
    expect(semainesDuMois({ annee: 2027, mois: 1 }).map((semaine) => semaine.length)).toEqual([7, 7, 7, 7]);
    const mars = semainesDuMois({ annee: 2026, mois: 2 });
    expect(mars).toHaveLength(6);
    expect(mars[0]).toEqual([null, null, null, null, null, null, 1]);
    expect(mars[5]).toEqual([30, 31, null, null, null, null, null]);
  });

  it("écrit le jour choisi en JJ/MM/AAAA", () => {
    expect(dateChoisie(7, { annee: 2027, mois: 0 })).toBe("07/01/2027");
  });
});
