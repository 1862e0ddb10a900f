import { describe, expect, it } from "vitest";
import { catalogueModules, fichesExemples, type Fiche } from "../catalogue";
import type { EtatRappel } from "../socle/preferences/rappels";
import { fusionnerStructure } from "../socle/structure";
import { rassemblerEcheances, type Echeance } from "./echeances";
import { JOURS_RAPPELES, jourDe, rappelAttendu, texteRappel } from "./rappelDuJour";
import { rassemblerRelances, type Relance } from "./relances";

// Monday 14 December 2026, local time.
const MATIN = new Date(2026, 11, 14, 8, 0);
const SOIR = new Date(2026, 11, 14, 23, 59, 30);
const LENDEMAIN = new Date(2026, 11, 15, 0, 0, 30);

const echeance = (libelle: string, joursRestants: number): Echeance =>
  ({ libelle, libelleChamp: "Date limite", joursRestants }) as Echeance;
const relance = (libelle: string, joursAttente: number): Relance => ({ libelle, joursAttente }) as Relance;

describe("texteRappel", () => {
  const cas: [string, Echeance[], Relance[], { titre: string; corps: string } | null][] = [
    ["rien", [], [], null],
    ["seulement des échéances lointaines", [echeance("Vœu Lyon", 3), echeance("Visa", 30)], [], null],
    [
      "en retard, aujourd'hui, dans deux jours, mais pas dans trois",
      [echeance("Visa", -4), echeance("Vœu Lyon", 0), echeance("Vœu Nantes", 2), echeance("Vœu Paris", 3)],
      [],
      {
        titre: "Échéances : 3 échéances dont 1 en retard",
        corps:
          "Visa — Date limite en retard de 4 jours\nVœu Lyon — Date limite aujourd'hui\nVœu Nantes — Date limite dans 2 jours",
      },
    ],
    [
      "une relance seule",
      [echeance("Visa", 10)],
      [relance("Vœu Lille", 23)],
      { titre: "Échéances : 1 relance à faire", corps: "À relancer : Vœu Lille (sans nouvelles depuis 23 jours)" },
    ],
    [
      "une échéance de demain et deux relances",
      [echeance("Test TCF", 1)],
      [relance("Vœu Lille", 30), relance("Visa", 21)],
      {
        titre: "Échéances : 1 échéance, 2 relances à faire",
        corps:
          "Test TCF — Date limite demain\nÀ relancer : Vœu Lille (sans nouvelles depuis 30 jours)\nÀ relancer : Visa (sans nouvelles depuis 21 jours)",
      },
    ],
    [
      "cinq lignes tiennent",
      [0, 0, 1, 1, 2].map((j, i) => echeance(`F${i}`, j)),
      [],
      {
        titre: "Échéances : 5 échéances",
        corps: [0, 0, 1, 1, 2]
          .map((j, i) => `F${i} — Date limite ${["aujourd'hui", "demain", "dans 2 jours"][j]}`)
          .join("\n"),
      },
    ],
    [
      "au-delà de cinq, les dernières sont comptées",
      [-1, 0, 0, 1, 1, 2].map((j, i) => echeance(`F${i}`, j)),
      [relance("R", 21)],
      {
        titre: "Échéances : 6 échéances dont 1 en retard, 1 relance à faire",
        corps: [
          "F0 — Date limite en retard d'un jour",
          "F1 — Date limite aujourd'hui",
          "F2 — Date limite aujourd'hui",
          "F3 — Date limite demain",
          "… et 3 autres",
        ].join("\n"),
      },
    ],
  ];
  it.each(cas)("%s", (_nom, echeances, relances, attendu) => {
    expect(texteRappel(echeances, relances)).toEqual(attendu);
  });

  it("se bâtit sur les échéances et relances du tableau de bord", () => {
    const [voeux] = catalogueModules;
    const [modele] = fichesExemples(voeux!, "");
    const champ = voeux!.champs.find((c) => c.type === "date")!.cle;
    const base = { ...modele!, est_exemple: false, version_enregistrement: 1 } as Fiche;
    const tables = {
      [voeux!.table]: [
        { ...base, id: "a", [champ]: "15/12/2026", statut: "Brouillon", modifie_le: MATIN.toISOString() },
        { ...base, id: "b", [champ]: "", statut: "Soumis EEF", modifie_le: new Date(2026, 10, 1, 12).toISOString() },
        { ...base, id: "c", [champ]: "17/12/2026", statut: "Brouillon", modifie_le: MATIN.toISOString() },
        { ...base, id: "d", [champ]: "16/12/2026", statut: "Brouillon", modifie_le: MATIN.toISOString() },
      ],
    };
    // The reminder gathers only the near deadlines: the same ones, in the same order, as the whole list holds.
    const proches = rassemblerEcheances(tables, MATIN, JOURS_RAPPELES);
    expect(proches.map((e) => e.ficheId)).toEqual(["a", "d"]);
    expect(proches).toEqual(rassemblerEcheances(tables, MATIN).filter((e) => e.joursRestants <= JOURS_RAPPELES));
    const texte = texteRappel(proches, rassemblerRelances(tables, fusionnerStructure({}), MATIN));
    expect(texte?.titre).toBe("Échéances : 2 échéances, 1 relance à faire");
    expect(texte?.corps.split("\n")).toEqual([
      expect.stringMatching(/ — .* demain$/),
      expect.stringMatching(/ — .* dans 2 jours$/),
      expect.stringMatching(/^À relancer : .* \(sans nouvelles depuis 43 jours\)$/),
    ]);
  });
});

describe("rappelAttendu, horloge fixe", () => {
  const cas: [string, EtatRappel, Date, boolean][] = [
    ["premier démarrage", { actif: true, dernierJour: null }, MATIN, true],
    ["désactivé", { actif: false, dernierJour: null }, MATIN, false],
    ["déjà envoyé ce matin, redémarrage le soir", { actif: true, dernierJour: "20261214" }, SOIR, false],
    ["envoyé la veille, le jour a changé pendant la nuit", { actif: true, dernierJour: "20261214" }, LENDEMAIN, true],
    ["désactivé après un envoi la veille", { actif: false, dernierJour: "20261214" }, LENDEMAIN, false],
  ];
  it.each(cas)("%s", (_nom, etat, maintenant, attendu) => {
    expect(rappelAttendu(etat, maintenant)).toBe(attendu);
  });

  it("compte le jour en heure locale", () => {
    expect([MATIN, SOIR, LENDEMAIN].map(jourDe)).toEqual(["20261214", "20261214", "20261215"]);
  });
});
