import { describe, expect, it } from "vitest";
import { catalogueModules, fichesExemples, type DefinitionModule, type Fiche } from "../catalogue";
import { delaiEnMots, rassemblerEcheances, STATUTS_FINAUX, type Echeance } from "./echeances";

// Monday 14 December 2026, local time, in the morning and just before midnight.
const MATIN = new Date(2026, 11, 14, 0, 0, 30);
const SOIR = new Date(2026, 11, 14, 23, 59, 30);

const [voeux, pieces, entretiens, visa, budget] = catalogueModules as unknown as [
  DefinitionModule,
  DefinitionModule,
  DefinitionModule,
  DefinitionModule,
  DefinitionModule,
];

const champDate = (module: DefinitionModule): string => module.champs.find((champ) => champ.type === "date")!.cle;

let compteur = 0;
/** An ordinary record of the module, shaped like its first sample. */
function fiche(module: DefinitionModule, valeurs: Record<string, unknown>): Fiche {
  compteur += 1;
  const [modele] = fichesExemples(module, "2026-12-01T08:00:00.000Z");
  return { ...modele!, id: `id-${compteur}`, est_exemple: false, version_enregistrement: 3, ...valeurs } as Fiche;
}

const statutOuvert = (module: DefinitionModule): string =>
  module.champs.find((c) => c.type === "statut")!.options!.find((statut) => !STATUTS_FINAUX[module.id]?.includes(statut))!;

/** A record of the module dated `date`, with a status that leaves it open. */
const datee = (module: DefinitionModule, date: string, valeurs: Record<string, unknown> = {}): Fiche =>
  fiche(module, { [champDate(module)]: date, statut: statutOuvert(module), ...valeurs });

const resume = (echeances: readonly Echeance[]) =>
  echeances.map(({ libelle, joursRestants, groupe }) => ({ libelle, joursRestants, groupe }));

describe("rassemblerEcheances", () => {
  const casDates: [string, string, number | null, Echeance["groupe"] | null][] = [
    ["hier", "13/12/2026", -1, "retard"],
    ["il y a un an", "14/12/2025", -365, "retard"],
    ["aujourd'hui", "14/12/2026", 0, "semaine"],
    ["dans 7 jours", "21/12/2026", 7, "semaine"],
    ["dans 8 jours", "22/12/2026", 8, "mois"],
    ["dans 30 jours", "13/01/2027", 30, "mois"],
    ["dans 31 jours", "14/01/2027", 31, "plusTard"],
    ["après un 29 février", "01/03/2028", 443, "plusTard"],
    ["date impossible", "31/02/2027", null, null],
    ["date vide", "", null, null],
    ["date ISO", "2026-12-20", null, null],
    ["texte", "bientôt", null, null],
  ];

  for (const aujourdhui of [MATIN, SOIR]) {
    it.each(casDates)(`%s (%s) à ${aujourdhui.toTimeString().slice(0, 5)}`, (_cas, date, jours, groupe) => {
      const enregistree = datee(pieces, date, { code_piece: "PCE-1" });
      const echeances = rassemblerEcheances({ pieces_dossier: [enregistree] }, aujourdhui);
      if (jours === null) {
        expect(echeances).toEqual([]);
        return;
      }
      expect(echeances).toEqual([
        {
          moduleId: "module2",
          table: "pieces_dossier",
          ficheId: enregistree.id,
          libelle: "PCE-1",
          champ: "date_echeance",
          libelleChamp: "Date limite scan",
          date,
          jourCompact: date.split("/").reverse().join(""),
          statut: "Numérisé prêt",
          joursRestants: jours,
          groupe,
          version: 3,
        },
      ]);
    });
  }

  it.each([voeux, pieces, entretiens, visa].map((module) => [module.id, module] as const))(
    "%s : seules les options finales du statut ferment une échéance",
    (_id, module) => {
    const options = module.champs.find((champ) => champ.type === "statut")!.options!;
    const finaux = STATUTS_FINAUX[module.id]!;
    expect(finaux.every((statut) => options.includes(statut))).toBe(true);
    const fiches = [...options, "Annulée", "Statut venu d'ailleurs"].map((statut) =>
      datee(module, "20/12/2026", { statut, [module.colonnes[0]!]: statut }),
    );
    const ouvertes = rassemblerEcheances({ [module.table]: fiches }, MATIN).map((echeance) => echeance.statut);
    expect(ouvertes.sort()).toEqual([...options.filter((statut) => !finaux.includes(statut)), "Statut venu d'ailleurs"].sort());
    },
  );

  it("les statuts retenus comme finaux", () => {
    expect(STATUTS_FINAUX).toEqual({
      module1: ["Accepté", "Choix définitif", "Refusé"],
      module2: ["Validé sur EEF"],
      module3: ["Réussi / Validé", "Passé"],
      module4: ["Validé / Obtenu"],
    });
  });

  it("un exemple à côté d'une fiche réelle est écarté ; un module qui n'a que des exemples les montre", () => {
    const exemplesVoeux = fichesExemples(voeux, "2026-12-01T08:00:00.000Z");
    const exemplesPieces = fichesExemples(pieces, "2026-12-01T08:00:00.000Z");
    const reelle = datee(voeux, "16/12/2026", { code_voeu: "VOE-REEL" });
    const echeances = rassemblerEcheances(
      { voeux_universites: [...exemplesVoeux, reelle], pieces_dossier: exemplesPieces },
      MATIN,
    );
    // Sample pieces: 05/12 validated (closed), 10/12 ready to upload, 12/12 in progress.
    expect(resume(echeances)).toEqual([
      { libelle: "PCE-ORV-102", joursRestants: -4, groupe: "retard" },
      { libelle: "PCE-ORV-103", joursRestants: -2, groupe: "retard" },
      { libelle: "VOE-REEL", joursRestants: 2, groupe: "semaine" },
    ]);
  });

  it("les fiches de formation ne comptent jamais, même seules à côté d'exemples", () => {
    const formation = datee(entretiens, "15/12/2026", { code_jalon: "ENT-FORMATION", est_formation: true });
    const [exemple] = fichesExemples(entretiens, "2026-12-01T08:00:00.000Z").filter((f) => f.statut === "Convoqué");
    expect(rassemblerEcheances({ entretiens_tests: [formation] }, MATIN)).toEqual([]);
    expect(resume(rassemblerEcheances({ entretiens_tests: [formation, exemple!] }, MATIN))).toEqual([
      { libelle: "JAL-ORV-202", joursRestants: 35, groupe: "plusTard" },
    ]);
  });

  it("le budget n'a pas d'échéances ; les autres modules sont triés ensemble par date", () => {
    const echeances = rassemblerEcheances(
      {
        budget_campus: [datee(budget, "15/12/2026")],
        visa_logement: [datee(visa, "20/12/2026", { code_demarche: "VIS-B" }), datee(visa, "16/12/2026", { code_demarche: "VIS-A" })],
        voeux_universites: [datee(voeux, "20/12/2026", { code_voeu: "VOE-C" })],
        entretiens_tests: [datee(entretiens, "13/12/2026", { code_jalon: "ENT-D" })],
      },
      MATIN,
    );
    expect(echeances.map((e) => [e.moduleId, e.libelle])).toEqual([
      ["module3", "ENT-D"],
      ["module4", "VIS-A"],
      ["module1", "VOE-C"],
      ["module4", "VIS-B"],
    ]);
  });

  it("une fiche sans nom est nommée par son id, et un statut vide reste ouvert", () => {
    const anonyme = { id: "7f3c", statut: "", date_rdv: " 18/12/2026 ", est_exemple: false } as unknown as Fiche;
    expect(rassemblerEcheances({ entretiens_tests: [anonyme] }, MATIN)).toMatchObject([
      { libelle: "7f3c", statut: "", date: "18/12/2026", joursRestants: 4, version: 1 },
    ]);
  });

  it("les mêmes fiches relues un autre jour, ou après qu'une a changé, donnent ce que donneraient des copies neuves", () => {
    const fiches = [datee(pieces, "15/12/2026", { code_piece: "PCE-A" }), datee(pieces, "20/12/2026", { code_piece: "PCE-B" })];
    const LENDEMAIN = new Date(2026, 11, 15, 9, 0);
    const copies = () => ({ pieces_dossier: fiches.map((f) => ({ ...f })) });
    for (const jour of [MATIN, MATIN, LENDEMAIN, MATIN]) {
      expect(rassemblerEcheances({ pieces_dossier: fiches }, jour)).toEqual(rassemblerEcheances(copies(), jour));
    }
    expect(resume(rassemblerEcheances({ pieces_dossier: fiches }, LENDEMAIN)).map((e) => e.joursRestants)).toEqual([0, 5]);
    // A record written again is a new object: it is read afresh, the other one is kept.
    fiches[1] = { ...fiches[1]!, [champDate(pieces)]: "14/12/2026" };
    expect(resume(rassemblerEcheances({ pieces_dossier: fiches }, MATIN))).toEqual(resume(rassemblerEcheances(copies(), MATIN)));
    expect(resume(rassemblerEcheances({ pieces_dossier: fiches }, MATIN)).map((e) => e.joursRestants)).toEqual([0, 1]);
  });
});

describe("delaiEnMots", () => {
  it.each([
    [0, "aujourd'hui"],
    [1, "demain"],
    [3, "dans 3 jours"],
    [-1, "en retard d'un jour"],
    [-2, "en retard de 2 jours"],
  ])("%i jour(s) → %s", (jours, texte) => {
    expect(delaiEnMots(jours)).toBe(texte);
  });
});
