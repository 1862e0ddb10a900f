import { describe, expect, it } from "vitest";
import { droitsDuRole } from "../../access/roles";
import type { ContexteAcces } from "../../socle/navigation/etatNavigation";
import {
  entreesBarreLaterale,
  estActive,
  modulesBarreInferieure,
  sectionsTiroirModules,
  sectionsTiroirPlus,
  type SectionMenu,
} from "./menus";

const acces = (role: string, invite = false): ContexteAcces => ({ droits: droitsDuRole(role), invite });
const libelles = (sections: SectionMenu[], titre: string) =>
  sections.find((section) => section.titre === titre)?.entrees.map((entree) => entree.libelle);

describe("tool entries per role", () => {
  it.each([
    ["proprietaire", false, ["Paramètres", "Équipe & Wi-Fi", "Journal SHA-256", "Formation", "Aide interactive", "À propos"]],
    ["gestionnaire", false, ["Journal SHA-256", "Formation", "Aide interactive", "À propos"]],
    ["operateur", false, ["Formation", "Aide interactive", "À propos"]],
    ["lecteur", false, ["Formation", "Aide interactive", "À propos"]],
    ["role-inconnu", false, ["Formation", "Aide interactive", "À propos"]],
    ["proprietaire", true, ["Formation", "Aide interactive", "À propos"]],
  ])("modules drawer for %s (guest %s)", (role, invite, attendu) => {
    expect(libelles(sectionsTiroirModules(acces(role, invite)), "Administration & Outils")).toEqual(attendu);
  });

  it.each([
    ["proprietaire", ["Tableau de bord", "Paramètres", "Équipe & Wi-Fi", "Audit SHA-256", "Formation", "Aide", "À propos"]],
    ["gestionnaire", ["Tableau de bord", "Audit SHA-256", "Formation", "Aide", "À propos"]],
    ["lecteur", ["Tableau de bord", "Formation", "Aide", "À propos"]],
  ])("Plus drawer for %s", (role, attendu) => {
    expect(libelles(sectionsTiroirPlus(acces(role)), "Administration & Outils")).toEqual(attendu);
  });

  it.each([
    ["proprietaire", ["Équipe", "Audit"]],
    ["gestionnaire", ["Audit"]],
    ["lecteur", []],
  ])("side bar for %s has the restricted entries %j", (role, restreintes) => {
    const entrees = entreesBarreLaterale(acces(role)).map((entree) => entree.libelle);
    expect(entrees.slice(0, 1)).toEqual(["Accueil"]);
    expect(entrees.slice(6)).toEqual([...restreintes, "Formation", "Aide", "À propos"]);
    expect(entrees).not.toContain("Paramètres");
  });
});

describe("module entries", () => {
  it("lists the five modules in catalogue order, full or short names", () => {
    const complets = libelles(sectionsTiroirModules(acces("lecteur")), "Modules métier");
    expect(complets).toHaveLength(5);
    expect(complets?.[0]).toBe("Vœux d'universités et admissions");
    const laterales = entreesBarreLaterale(acces("lecteur")).slice(1, 6);
    expect(laterales[0]).toMatchObject({
      libelle: "Vœux d'universités et admissions",
      libelleCourt: "Vœux",
    });
  });

  it("puts the first three modules in the bottom bar and the others in the Plus drawer", () => {
    expect(modulesBarreInferieure().map((entree) => entree.cle)).toEqual(["module1", "module2", "module3"]);
    expect(sectionsTiroirPlus(acces("lecteur"))[0]?.entrees.map((entree) => entree.cle)).toEqual(["module4", "module5"]);
  });

  it("sends the dashboard entries with the reset flag", () => {
    expect(sectionsTiroirModules(acces("lecteur"))[0]?.entrees[0]?.destination).toEqual({ ecran: "accueil", reinitialiser: true });
  });
});

describe("estActive", () => {
  const [accueil, module1, module2] = entreesBarreLaterale(acces("lecteur"));
  it("marks the current screen and, on the module screen, only the current module", () => {
    expect(estActive(accueil!, { ecran: "accueil", moduleId: "module1" })).toBe(true);
    expect(estActive(module1!, { ecran: "accueil", moduleId: "module1" })).toBe(false);
    expect(estActive(module2!, { ecran: "module", moduleId: "module2" })).toBe(true);
    expect(estActive(module1!, { ecran: "module", moduleId: "module2" })).toBe(false);
  });
});
