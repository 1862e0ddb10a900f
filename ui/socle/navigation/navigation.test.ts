import { describe, expect, it } from "vitest";
import { droitsDuRole } from "../../access/roles";
import type { IdModule } from "../../catalogue";
import {
  casRetour,
  etatNavigationInitial,
  naviguer,
  type ActionNavigation,
  type ContexteAcces,
  type Destination,
  type EtatNavigation,
} from "./etatNavigation";
import { depilerNavigation, empilerNavigation, LIMITE_HISTORIQUE, type EntreeNavigation } from "./historique";
import { registreEcrans, type IdEcran } from "./registreEcrans";

const proprietaire: ContexteAcces = { droits: droitsDuRole("proprietaire"), invite: false };
const ouvrir = (destination: Destination, acces = proprietaire): ActionNavigation => ({ type: "ouvrir", destination, acces });
const suite = (etat: EtatNavigation, ...actions: ActionNavigation[]) => actions.reduce(naviguer, etat);
const depart = () => etatNavigationInitial("module1");
const module = (moduleId: IdModule): EntreeNavigation => ({ ecran: "module", moduleId });

describe("empilerNavigation", () => {
  it("leaves the history unchanged when staying on the same entry", () => {
    const historique = [{ ecran: "aide" } as const];
    expect(empilerNavigation(historique, module("module2"), module("module2"))).toEqual(historique);
    expect(empilerNavigation(historique, { ecran: "aide" }, { ecran: "aide", moduleId: undefined })).toEqual(historique);
  });

  it("keeps only the last 40 origins after 41 navigations", () => {
    let historique: EntreeNavigation[] = [];
    const modules: IdModule[] = ["module1", "module2", "module3", "module4", "module5"];
    for (let n = 0; n <= LIMITE_HISTORIQUE; n += 1) {
      historique = empilerNavigation(historique, module(modules[n % 5]!), { ecran: "aide" });
    }
    expect(historique).toHaveLength(40);
    expect(historique[0]).toEqual(module("module2"));
    expect(historique.at(-1)).toEqual(module("module1"));
  });
});

describe("depilerNavigation", () => {
  it.each<[string, EntreeNavigation[], EntreeNavigation, EntreeNavigation | undefined, number]>([
    ["the last entry", [{ ecran: "aide" }, module("module3")], { ecran: "apropos" }, module("module3"), 1],
    ["the dashboard from a secondary screen", [], { ecran: "parametres" }, { ecran: "accueil" }, 0],
    ["nothing on the dashboard", [], { ecran: "accueil" }, undefined, 0],
  ])("gives %s", (_cas, historique, courante, precedent, reste) => {
    const resultat = depilerNavigation(historique, courante);
    expect(resultat.precedent).toEqual(precedent);
    expect(resultat.nouvellePile).toHaveLength(reste);
  });
});

describe("registreEcrans", () => {
  it.each<[IdEcran, string, boolean, boolean, boolean]>([
    ["accueil", "Tableau de bord", false, true, false],
    ["module", "Module métier", false, true, true],
    ["parametres", "Paramètres", true, false, true],
    ["equipe", "Équipe & Wi-Fi local", true, false, true],
    ["journal", "Journal d'audit SHA-256", true, false, true],
    ["formation", "Formation hors ligne", true, false, true],
    ["aide", "Aide interactive", true, false, true],
    ["apropos", "À propos", true, false, true],
  ])("%s: title %s, context bar %s, bottom bar %s, home button %s", (ecran, titre, contexte, inferieure, accueil) => {
    expect(registreEcrans[ecran]).toMatchObject({
      ecran,
      titreDefaut: titre,
      afficherBarreContextuelle: contexte,
      afficherBarreInferieure: inferieure,
      afficherBoutonAccueil: accueil,
      estSecondaire: contexte,
    });
  });

  it("carries the contract fields of the table", () => {
    expect(registreEcrans.module).toMatchObject({
      role: "module_principal",
      protectionSaisie: true,
      pointsEntree: ["barre_inferieure", "menu_modules", "menu_plus", "accueil"],
      destinationsSortie: ["formulaire", "fiche", "apercu_pdf", "accueil", "precedent"],
      comportementFermer: "Ferme la sous-vue active sans perte silencieuse",
    });
    expect(registreEcrans.parametres.pointsEntree).toEqual(["menu_modules", "menu_plus", "barre_superieure"]);
    expect(registreEcrans.parametres.comportementRetour).toBe("Dépile l'historique réel sans perte de contexte");
    expect(registreEcrans.formation.destinationsSortie).toEqual(["precedent", "accueil", "apercu_pdf"]);
    expect(registreEcrans.aide.comportementRetour).toBe("Dépile l'historique réel");
    expect(registreEcrans.accueil.comportementFermer).toBe("N/A (racine)");
    expect(registreEcrans.journal.barresRequises).toEqual(["superieure", "contextuelle"]);
  });
});

describe("naviguer", () => {
  it("pushes the origin, selects the module and resets the module view", () => {
    const etat = suite(
      depart(),
      ouvrir({ ecran: "module", moduleId: "module3" }),
      { type: "vueModule", vue: "formulaire" },
      ouvrir({ ecran: "aide" }),
    );
    expect(etat).toMatchObject({ ecran: "aide", moduleId: "module3", vueModule: "liste" });
    expect(etat.historique).toEqual([{ ecran: "accueil" }, module("module3")]);
  });

  it("empties the history with the reset flag and on the dashboard", () => {
    const loin = suite(depart(), ouvrir({ ecran: "aide" }), ouvrir({ ecran: "apropos" }));
    expect(naviguer(loin, ouvrir({ ecran: "formation", reinitialiser: true })).historique).toEqual([]);
    expect(naviguer(loin, ouvrir({ ecran: "accueil" })).historique).toEqual([]);
  });

  it("closes both drawers on every navigation and keeps opening one closing the other", () => {
    const ouvert = suite(depart(), { type: "basculerTiroirModules" }, { type: "basculerTiroirPlus" });
    expect(ouvert).toMatchObject({ tiroirModulesOuvert: false, tiroirPlusOuvert: true });
    expect(naviguer(ouvert, ouvrir({ ecran: "aide" }))).toMatchObject({ tiroirModulesOuvert: false, tiroirPlusOuvert: false });
  });

  it.each<[string, ContexteAcces, IdEcran[]]>([
    ["a manager", { droits: droitsDuRole("gestionnaire"), invite: false }, ["journal"]],
    ["a reader", { droits: droitsDuRole("lecteur"), invite: false }, []],
    ["an owner on a guest device", { droits: droitsDuRole("proprietaire"), invite: true }, []],
    ["the owner", proprietaire, ["equipe", "journal", "parametres"]],
  ])("lets %s open only the restricted screens %j", (_qui, acces, permis) => {
    for (const ecran of ["equipe", "journal", "parametres"] as const) {
      const apres = naviguer(depart(), ouvrir({ ecran }, acces));
      expect(apres.ecran).toBe(permis.includes(ecran) ? ecran : "accueil");
    }
  });
});

describe("unsaved-changes guard", () => {
  const formulaireModifie = () =>
    suite(depart(), ouvrir({ ecran: "module", moduleId: "module1" }), { type: "vueModule", vue: "formulaire" }, {
      type: "nonEnregistre",
      valeur: true,
    });

  it("parks a navigation away from a dirty module form and closes the drawers", () => {
    const etat = suite(formulaireModifie(), { type: "basculerTiroirModules" }, ouvrir({ ecran: "module", moduleId: "module4" }));
    expect(etat).toMatchObject({
      ecran: "module",
      moduleId: "module1",
      vueModule: "formulaire",
      enAttente: { ecran: "module", moduleId: "module4" },
      tiroirModulesOuvert: false,
    });
  });

  it("keeps the form on Continuer la saisie", () => {
    const garde = suite(formulaireModifie(), ouvrir({ ecran: "aide" }), { type: "continuerSaisie" });
    expect(garde).toMatchObject({ ecran: "module", vueModule: "formulaire", nonEnregistre: true, enAttente: null });
  });

  it("runs the parked navigation on Quitter sans enregistrer", () => {
    const parti = suite(formulaireModifie(), ouvrir({ ecran: "module", moduleId: "module4" }), { type: "quitterSansEnregistrer" });
    expect(parti).toMatchObject({ ecran: "module", moduleId: "module4", vueModule: "liste", nonEnregistre: false, enAttente: null });
    expect(parti.historique.at(-1)).toEqual(module("module1"));
  });

  it("does not guard a clean module screen nor other screens", () => {
    const propre = suite(depart(), ouvrir({ ecran: "module", moduleId: "module2" }), ouvrir({ ecran: "aide" }));
    expect(propre.ecran).toBe("aide");
    const surAide = suite(depart(), ouvrir({ ecran: "aide" }), { type: "nonEnregistre", valeur: true }, ouvrir({ ecran: "apropos" }));
    expect(surAide.ecran).toBe("apropos");
  });

  it("lets a back request through without the dialog", () => {
    const retour = naviguer(formulaireModifie(), { type: "reculer" });
    expect(retour).toMatchObject({ ecran: "accueil", enAttente: null, nonEnregistre: false });
  });
});

describe("back requests", () => {
  it("pops to the previous module and then to the dashboard, then stops", () => {
    let etat = suite(depart(), ouvrir({ ecran: "module", moduleId: "module2" }), ouvrir({ ecran: "journal" }));
    etat = naviguer(etat, { type: "reculer" });
    expect(etat).toMatchObject({ ecran: "module", moduleId: "module2", historique: [{ ecran: "accueil" }] });
    etat = naviguer(etat, { type: "reculer" });
    expect(etat).toMatchObject({ ecran: "accueil", historique: [] });
    expect(naviguer(etat, { type: "reculer" })).toBe(etat);
  });

  it("shows the dashboard on unlock and keeps the history for later back requests", () => {
    const avant = suite(depart(), ouvrir({ ecran: "aide" }), ouvrir({ ecran: "module", moduleId: "module5" }));
    const apres = naviguer(avant, { type: "deverrouiller" });
    expect(apres).toMatchObject({ ecran: "accueil", historique: avant.historique, arrivees: avant.arrivees + 1 });
    expect(naviguer(apres, { type: "reculer" })).toMatchObject({ ecran: "aide" });
  });

  it("shows the dashboard from a secondary screen opened with an empty history", () => {
    const etat = suite(depart(), ouvrir({ ecran: "apropos", reinitialiser: true }), { type: "reculer" });
    expect(etat.ecran).toBe("accueil");
  });

  const rien = {
    calendrierOuvert: false,
    dialogueModificationsOuvert: false,
    dialogueSauvegardeOuvert: false,
    conflitsEnAttente: false,
    tiroirOuvert: false,
  };
  it.each([
    [{ ...rien, calendrierOuvert: true, dialogueModificationsOuvert: true, tiroirOuvert: true }, "calendrier"],
    [{ ...rien, dialogueModificationsOuvert: true, dialogueSauvegardeOuvert: true, tiroirOuvert: true }, "dialogueModifications"],
    [{ ...rien, dialogueSauvegardeOuvert: true, conflitsEnAttente: true, tiroirOuvert: true }, "sauvegarde"],
    [{ ...rien, conflitsEnAttente: true, tiroirOuvert: true }, "conflits"],
    [{ ...rien, tiroirOuvert: true }, "tiroirs"],
    [rien, "module"],
  ])("answers %j first with %s", (situation, attendu) => {
    expect(casRetour(situation)).toBe(attendu);
  });
});
