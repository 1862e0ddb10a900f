import { describe, expect, it } from "vitest";
import { catalogueModules, etapesDesStatuts, fichesExemples, type Fiche, type TableModule } from "../catalogue";
import { avancementDossier, descriptionAvancement, pourcentage } from "./avancement";

const fiche = (statut: unknown, valeurs: Record<string, unknown> = {}): Fiche =>
  ({ id: crypto.randomUUID(), statut, est_formation: false, est_exemple: false, ...valeurs }) as unknown as Fiche;

describe("avancementDossier", () => {
  it("range chaque statut du catalogue à son étape, module par module", () => {
    const tables = Object.fromEntries(
      catalogueModules.map((module) => [module.table, Object.keys(etapesDesStatuts[module.id]).map((statut) => fiche(statut))]),
    ) as Record<TableModule, Fiche[]>;
    expect(avancementDossier(tables).map(({ moduleId, total, parEtape }) => [moduleId, total, parEtape])).toEqual([
      ["module1", 6, { aFaire: 0, enCours: 3, termine: 2, refuse: 1 }],
      ["module2", 4, { aFaire: 1, enCours: 2, termine: 1, refuse: 0 }],
      ["module3", 4, { aFaire: 1, enCours: 2, termine: 1, refuse: 0 }],
      ["module4", 4, { aFaire: 1, enCours: 2, termine: 1, refuse: 0 }],
      ["module5", 4, { aFaire: 1, enCours: 1, termine: 2, refuse: 0 }],
    ]);
  });

  it("compte les exemples, laisse la formation, range « Annulée » parmi les refus et un statut inconnu à faire", () => {
    const [voeux] = catalogueModules;
    const exemples = fichesExemples(voeux!, "2026-12-01T08:00:00.000Z");
    const [avancement] = avancementDossier({
      voeux_universites: [...exemples, fiche("Accepté", { est_formation: true }), fiche("Annulée"), fiche("Archivé"), fiche(undefined)],
    });
    expect(avancement).toEqual({ moduleId: "module1", total: 6, parEtape: { aFaire: 2, enCours: 2, termine: 1, refuse: 1 } });
  });

  it("décrit une barre en mots, et un module vide", () => {
    const [voeux, pieces] = avancementDossier({ voeux_universites: [fiche("Accepté"), fiche("Refusé"), fiche("Soumis EEF")] });
    expect(descriptionAvancement("Vœux", voeux!)).toBe("Vœux : 3 fiche(s) — 0 à faire, 1 en cours, 1 terminée(s), 1 refusée(s).");
    expect(descriptionAvancement("Dossier EEF", pieces!)).toBe("Dossier EEF : aucune fiche.");
    expect([pourcentage(1, 3), pourcentage(2, 3), pourcentage(0, 0)]).toEqual([33, 67, 0]);
  });
});
