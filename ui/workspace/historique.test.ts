import { describe, expect, it } from "vitest";
import { catalogueModules } from "../catalogue";
import type { EntreeHistorique } from "../store/historique";
import { lignesHistorique } from "./historique";

const [voeux] = catalogueModules;

const entree = (valeurs: Partial<EntreeHistorique>): EntreeHistorique => ({
  id: "h1",
  table: "voeux_universites",
  fiche_id: "f1",
  cible: "voeux_universites:f1",
  horodatage: "2026-12-15T08:05:00.000Z",
  utilisateur: "amina",
  action: "modification",
  version: 2,
  changements: [],
  ...valeurs,
});

describe("lignesHistorique", () => {
  it("range les changements dans l'ordre du formulaire, nomme les champs par leur libellé, montre les montants et les vides comme la liste", () => {
    const [ligne] = lignesHistorique(
      voeux!,
      [
        entree({
          changements: [
            { champ: "statut", avant: "En attente", apres: "Accepté" },
            { champ: "montant_verse", avant: null, apres: 50000 },
            { champ: "relance_le", avant: null, apres: "15/12/2026" },
            { champ: "champ_inconnu", avant: "a", apres: null },
          ],
        }),
      ],
      "FCFA",
    );
    expect(ligne).toMatchObject({ auteur: "amina", action: "Modification" });
    expect(ligne!.quand).toMatch(/^\d\d\/12\/2026 à \d\d:\d\d$/);
    expect(ligne!.changements).toEqual([
      "Acompte versé : — → 50 000 FCFA",
      "Statut vœu : En attente → Accepté",
      "Relancé le : — → 15/12/2026",
      "champ_inconnu : a → —",
    ]);
  });

  it.each([
    ["creation", "Création"],
    ["suppression", "Suppression"],
    ["restauration", "Restauration"],
  ] as const)("%s → %s", (action, libelle) => {
    expect(lignesHistorique(voeux!, [entree({ action })], "FCFA")[0]!.action).toBe(libelle);
  });
});
