import { afterEach, describe, expect, it, vi } from "vitest";
import {
  chiffresPin,
  ecrireBrouillon,
  effacerBrouillon,
  lireBrouillon,
  saisieInitiale,
  validerAssistant,
  type SaisieAssistant,
} from "./assistant";
import { structureParDefaut } from "../socle/structure";
import { installerStockage, installerStockageEnPanne } from "../socle/preferences/stockageGlobalDeTest";

const CLE = "veldor-assistant-draft-v1";
const saisie = (changements: Partial<SaisieAssistant>): SaisieAssistant => ({ ...saisieInitiale, pin: "123456", ...changements });

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("brouillon de l'assistant", () => {
  it("est réécrit sans le PIN et relu à l'étape 2 avec un PIN vide", () => {
    const stockage = installerStockage();
    ecrireBrouillon(saisie({ etape: 2, nomOrganisme: "Lycée Savorgnan", signataireNom: "Awa Diallo" }));
    const stocke = JSON.parse(stockage.getItem(CLE) ?? "{}");
    expect(stocke).not.toHaveProperty("pin");
    expect(JSON.stringify(stocke)).not.toContain("123456");
    expect(lireBrouillon()).toEqual({ ...saisieInitiale, etape: 2, nomOrganisme: "Lycée Savorgnan", signataireNom: "Awa Diallo" });
  });

  it("ne prend chaque champ que s'il a le bon type, et jamais un PIN", () => {
    installerStockage({
      [CLE]: JSON.stringify({ etape: "2", identifiant: 42, villeSignature: "Pointe-Noire", pin: "654321", paysCode: "SN" }),
    });
    expect(lireBrouillon()).toEqual({ ...saisieInitiale, villeSignature: "Pointe-Noire", paysCode: "SN" });
  });

  it.each([
    ["JSON illisible", () => installerStockage({ [CLE]: "{brouillon" })],
    ["une liste", () => installerStockage({ [CLE]: "[1,2]" })],
    ["une étape inconnue", () => installerStockage({ [CLE]: JSON.stringify({ etape: 7 }) })],
    ["un stockage en panne", installerStockageEnPanne],
  ])("repart des valeurs de départ avec %s", (_cas, installer) => {
    installer();
    expect(lireBrouillon()).toEqual(saisieInitiale);
  });

  it("écriture et effacement ne lèvent rien quand le stockage est en panne", () => {
    installerStockageEnPanne();
    expect(() => ecrireBrouillon(saisie({}))).not.toThrow();
    expect(() => effacerBrouillon()).not.toThrow();
  });

  it("est effacé", () => {
    const stockage = installerStockage();
    ecrireBrouillon(saisie({}));
    effacerBrouillon();
    expect(stockage.getItem(CLE)).toBeNull();
  });
});

describe("chiffresPin", () => {
  it.each([
    ["12a3 4", "1234"],
    ["12345678", "123456"],
    ["", ""],
  ])("%j garde %j", (tape, garde) => {
    expect(chiffresPin(tape)).toBe(garde);
  });
});

describe("validerAssistant", () => {
  it.each([
    [{ identifiant: "   " }, "L'identifiant Propriétaire est obligatoire.", "identifiant"],
    [{ pin: "12345" }, "Le code PIN doit comporter exactement 6 chiffres.", "pin"],
    [{ pin: "" }, "Le code PIN doit comporter exactement 6 chiffres.", "pin"],
    [{ pin: "12345a" }, "Le code PIN doit comporter exactement 6 chiffres.", "pin"],
    [{ identifiant: "", pin: "1" }, "L'identifiant Propriétaire est obligatoire.", "identifiant"],
  ])("refuse %j", (changements, erreur, champ) => {
    expect(validerAssistant(saisie(changements))).toEqual({ valide: false, erreur, champ });
  });

  it("remplace les textes vides par les valeurs prévues", () => {
    const resultat = validerAssistant(
      saisie({ identifiant: "  Proprietaire ", nomOrganisme: "  ", villeSignature: "", signataireFonction: " " }),
    );
    // The record is whole, with no image and every flag off.
    expect(resultat).toEqual({
      valide: true,
      identifiant: "Proprietaire",
      pin: "123456",
      structure: { ...structureParDefaut, niveaux: [] },
    });
    expect(resultat.valide && resultat.structure).toMatchObject({
      nomOrganisme: "Mon Entreprise",
      villeSignature: "Brazzaville",
      signataireFonction: "Le Responsable",
    });
  });

  it("garde les textes saisis, rognés, et suit le pays choisi", () => {
    const resultat = validerAssistant(
      saisie({
        paysCode: "CD",
        nomOrganisme: " Bureau Études Kin ",
        villeSignature: " Kinshasa ",
        signataireNom: " Grâce Mbuyi ",
        signataireFonction: " La Conseillère ",
      }),
    );
    expect(resultat.valide && resultat.structure).toMatchObject({
      nomOrganisme: "Bureau Études Kin",
      paysCode: "CD",
      devise: "CDF",
      mentionsDroite: "République démocratique du Congo\nDevise : CDF (CDF)",
      villeSignature: "Kinshasa",
      signataireNom: "Grâce Mbuyi",
      signataireFonction: "La Conseillère",
    });
  });

  it.each([
    ["SN", "SN", "FCFA", "Sénégal\nDevise : FCFA (XOF)"],
    ["XX", "CG", "FCFA", "République du Congo\nDevise : FCFA (XAF)"],
  ])("le pays %s donne %s, %s et sa mention", (code, paysCode, devise, mentionsDroite) => {
    const resultat = validerAssistant(saisie({ paysCode: code }));
    expect(resultat.valide && resultat.structure).toMatchObject({ paysCode, devise, mentionsDroite });
  });
});
