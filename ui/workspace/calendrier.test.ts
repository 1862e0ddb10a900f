import { describe, expect, it } from "vitest";
import { anneesCalendrier, casesDuMois, dateChoisie, deplacerDecennie, moisInitial } from "./calendrier";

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

  it("ouvre sur le mois de la valeur valide, sinon sur le mois courant", () => {
    const aujourdHui = new Date(2026, 10, 20);
    expect(moisInitial("05/03/1999", aujourdHui)).toEqual({ annee: 1999, mois: 2 });
    expect(moisInitial("31/02/1999", aujourdHui)).toEqual({ annee: 2026, mois: 10 });
    expect(moisInitial("", aujourdHui)).toEqual({ annee: 2026, mois: 10 });
    expect(moisInitial("01/01/1905", aujourdHui)).toEqual({ annee: 1920, mois: 0 });
  });

  it.each([
    [1935, -1, 1925],
    [1925, -1, 1920],
    [2045, 1, 2050],
    [2000, 1, 2010],
  ] as const)("%i décalé de %i décennie → %i", (annee, sens, attendu) => {
    expect(deplacerDecennie({ annee, mois: 4 }, sens)).toEqual({ annee: attendu, mois: 4 });
  });

  it("écrit le jour choisi en JJ/MM/AAAA", () => {
    expect(dateChoisie(7, { annee: 2027, mois: 0 })).toBe("07/01/2027");
  });
});
