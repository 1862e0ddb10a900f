import { afterEach, describe, expect, it, vi } from "vitest";
import { installerStockage, installerStockageEnPanne } from "../socle/preferences/stockageGlobalDeTest";
import {
  enregistrerOrientation,
  lireOrientations,
  orientationDe,
  orientationsRecommandees,
  retablirOrientations,
} from "./orientations";

const CLE = "veldor-doc-orientation-v1";

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("lireOrientations", () => {
  it.each([
    ["rien de stocké", undefined],
    ["JSON illisible", "{pas du json"],
    ["une valeur qui n'est pas un objet", "\"landscape\""],
    ["null", "null"],
  ])("donne les recommandations avec %s", (_cas, brut) => {
    installerStockage(brut === undefined ? {} : { [CLE]: brut });
    expect(lireOrientations()).toEqual({
      fiche: "portrait",
      liste: "landscape",
      vierge: "landscape",
      contrat: "portrait",
      derniere: "portrait",
    });
  });

  it("garde les valeurs stockées valides et remplace les autres par la recommandation", () => {
    installerStockage({ [CLE]: JSON.stringify({ fiche: "landscape", liste: "paysage", vierge: "portrait", derniere: 3 }) });
    expect(lireOrientations()).toEqual({
      fiche: "landscape",
      liste: "landscape",
      vierge: "portrait",
      contrat: "portrait",
      derniere: "portrait",
    });
    expect(orientationDe("vierge")).toBe("portrait");
  });
});

describe("enregistrerOrientation", () => {
  it("change le type et la dernière orientation, et réécrit tout l'objet", () => {
    const stockage = installerStockage({ [CLE]: JSON.stringify({ liste: "portrait" }) });
    const reponse = enregistrerOrientation("fiche", "landscape");
    expect(reponse).toEqual({ fiche: "landscape", liste: "portrait", vierge: "landscape", contrat: "portrait", derniere: "landscape" });
    expect(JSON.parse(stockage.getItem(CLE) ?? "")).toEqual(reponse);
    expect(lireOrientations()).toEqual(reponse);
  });

  it("répond la nouvelle valeur même quand le stockage refuse l'accès", () => {
    installerStockageEnPanne();
    expect(enregistrerOrientation("liste", "portrait")).toEqual({ ...orientationsRecommandees, liste: "portrait" });
    expect(lireOrientations()).toEqual(orientationsRecommandees);
  });
});

describe("retablirOrientations", () => {
  it("efface l'entrée et répond les recommandations", () => {
    const stockage = installerStockage({ [CLE]: JSON.stringify({ fiche: "landscape", derniere: "landscape" }) });
    expect(retablirOrientations()).toEqual(orientationsRecommandees);
    expect(stockage.getItem(CLE)).toBeNull();
  });

  it("ne lève rien quand le stockage est en panne", () => {
    installerStockageEnPanne();
    expect(retablirOrientations()).toEqual(orientationsRecommandees);
  });
});
