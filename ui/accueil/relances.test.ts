import { describe, expect, it } from "vitest";
import { catalogueModules, fichesExemples, type DefinitionModule, type Fiche, type IdModule } from "../catalogue";
import { fusionnerStructure } from "../socle/structure";
import { attenteEnMots, messageRelance, rassemblerRelances } from "./relances";

// Monday 14 December 2026, 09:00 local time.
const AUJOURDHUI = new Date(2026, 11, 14, 9, 0);
const moduleDe = (id: IdModule): DefinitionModule => catalogueModules.find((module) => module.id === id)!;

let compteur = 0;
/** An ordinary record of the module last changed `jours` days before today, late in that evening. */
function fiche(id: IdModule, statut: string, jours: number, valeurs: Record<string, unknown> = {}): Fiche {
  compteur += 1;
  const [modele] = fichesExemples(moduleDe(id), "");
  const modifie = new Date(2026, 11, 14 - jours, 23, 30).toISOString();
  return { ...modele!, id: `id-${compteur}`, est_exemple: false, statut, modifie_le: modifie, version_enregistrement: 4, ...valeurs } as Fiche;
}

describe("rassemblerRelances", () => {
  const cas: [string, IdModule, string, number, Record<string, number>, number | null][] = [
    ["vœu soumis depuis 21 jours, délai par défaut", "module1", "Soumis EEF", 21, {}, 21],
    ["vœu soumis depuis 20 jours, délai par défaut", "module1", "Soumis EEF", 20, {}, null],
    ["vœu en attente depuis 40 jours", "module1", "En attente", 40, {}, 40],
    ["vœu sur liste d'attente, délai réglé à 7", "module1", "Liste d'attente", 7, { module1: 7 }, 7],
    ["vœu sur liste d'attente depuis 6 jours, délai 7", "module1", "Liste d'attente", 6, { module1: 7 }, null],
    ["vœu accepté depuis 90 jours", "module1", "Accepté", 90, {}, null],
    ["vœu refusé depuis 90 jours", "module1", "Refusé", 90, {}, null],
    ["test passé depuis 30 jours, délai du vœu à 60", "module3", "Passé", 30, { module1: 60 }, 30],
    ["entretien convoqué depuis 30 jours", "module3", "Convoqué", 30, {}, null],
    ["visa en traitement depuis 45 jours, délai 45", "module4", "En traitement", 45, { module4: 45 }, 45],
    ["visa en traitement depuis 44 jours, délai 45", "module4", "En traitement", 44, { module4: 45 }, null],
    ["pièce numérisée depuis 90 jours (n'attend personne)", "module2", "Numérisé prêt", 90, {}, null],
    ["budget prévu depuis 90 jours (n'attend personne)", "module5", "Prévu", 90, {}, null],
    ["délai illisible : le défaut s'applique", "module1", "Soumis EEF", 21, { module1: 0 }, 21],
  ];

  it.each(cas)("%s", (_cas, id, statut, jours, delais, attendu) => {
    const relances = rassemblerRelances(
      { [moduleDe(id).table]: [fiche(id, statut, jours)] },
      fusionnerStructure({ delaisRelance: delais }),
      AUJOURDHUI,
    );
    expect(relances.map((relance) => relance.joursAttente)).toEqual(attendu === null ? [] : [attendu]);
  });

  it("laisse de côté la formation, les exemples à côté de vraies fiches et les dates illisibles, et trie par attente", () => {
    const voeux = [
      fiche("module1", "Soumis EEF", 30, { code_voeu: "VOE-A" }),
      fiche("module1", "En attente", 50, { code_voeu: "VOE-B" }),
      fiche("module1", "Soumis EEF", 60, { code_voeu: "VOE-F", est_formation: true }),
      fiche("module1", "Soumis EEF", 60, { code_voeu: "VOE-X", est_exemple: true }),
      fiche("module1", "Soumis EEF", 60, { code_voeu: "VOE-D", modifie_le: "hier" }),
    ];
    const visa = [fiche("module4", " En traitement ", 30, { code_demarche: "VIS-A" })];
    const relances = rassemblerRelances({ voeux_universites: voeux, visa_logement: visa }, fusionnerStructure({}), AUJOURDHUI);
    expect(relances.map(({ libelle, joursAttente, statut, depuis, jourDu }) => [libelle, joursAttente, statut, depuis, jourDu])).toEqual([
      ["VOE-B", 50, "En attente", "25/10/2026", "20261115"],
      ["VIS-A", 30, "En traitement", "14/11/2026", "20261205"],
      ["VOE-A", 30, "Soumis EEF", "14/11/2026", "20261205"],
    ]);
  });

  it("compte les exemples quand le module n'a rien d'autre", () => {
    const relances = rassemblerRelances(
      { voeux_universites: [fiche("module1", "Soumis EEF", 25, { est_exemple: true })] },
      fusionnerStructure({}),
      AUJOURDHUI,
    );
    expect(relances).toHaveLength(1);
  });
});

describe("textes des relances", () => {
  it.each([
    [1, "sans nouvelles depuis 1 jour"],
    [21, "sans nouvelles depuis 21 jours"],
  ])("%i → %s", (jours, texte) => {
    expect(attenteEnMots(jours)).toBe(texte);
  });

  it("prépare un message qui nomme la fiche, son interlocuteur et son statut", () => {
    const voeu = fiche("module1", "Soumis EEF", 30, { code_voeu: "VOE-2026-0007", etablissement_ville: "Université de Lille — Lille" });
    const [relance] = rassemblerRelances({ voeux_universites: [voeu] }, fusionnerStructure({}), AUJOURDHUI);
    expect(messageRelance(relance!, "Lycée Savorgnan")).toBe(
      [
        "Bonjour,",
        "Je me permets de revenir vers vous au sujet de mon dossier : Vœu universitaire « VOE-2026-0007 » (Université de Lille — Lille), au statut « Soumis EEF » depuis le 14/11/2026.",
        "Pourriez-vous m'indiquer où en est son traitement et s'il manque une pièce de ma part ?",
        "Merci d'avance. Lycée Savorgnan",
      ].join("\n"),
    );
  });
});
