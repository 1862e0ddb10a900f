import { describe, expect, it, vi } from "vitest";
import type { Compte } from "../../access/comptes";
import { hacherSecret } from "../../access/hachage";
import {
  comptesActifs,
  garderChiffresPin,
  identifiantInitial,
  texteStatutPin,
  verifierDeverrouillage,
} from "./deverrouillage";

// Few iterations keep the test fast; the check itself does not depend on the count.
const hacherVite = (secret: string, sel: string) => hacherSecret(secret, sel, 10);

async function compte(identifiant: string, pin: string, autres: Partial<Compte> = {}): Promise<Compte> {
  const sel = autres.sel_hex ?? "00112233445566778899aabbccddeeff";
  return {
    id: `id-${identifiant}`,
    identifiant,
    nom_affiche: identifiant,
    nom_complet: identifiant,
    role: "proprietaire",
    sel_hex: sel,
    pin_hash_hex: await hacherVite(pin, sel),
    actif: true,
    cree_le: "2026-03-02T08:00:00.000Z",
    ...autres,
  };
}

describe("texteStatutPin", () => {
  it.each([
    [0, false, "Saisissez vos 6 chiffres"],
    [1, false, "1 / 6 chiffres saisis"],
    [5, false, "5 / 6 chiffres saisis"],
    [6, false, "PIN complet — prêt à déverrouiller"],
    [6, true, "Vérification sécurisée…"],
  ])("%i digits, checking %s: %s", (chiffres, verification, texte) => {
    expect(texteStatutPin(chiffres, verification)).toBe(texte);
  });
});

it.each([
  ["12a3 4-5", "12345"],
  ["1234567890", "123456"],
  ["٣", ""],
])("the PIN field keeps %j as %j", (saisie, garde) => {
  expect(garderChiffresPin(saisie)).toBe(garde);
});

describe("accounts offered", () => {
  it("starts on the first active account, else the first account", async () => {
    const revoque = await compte("ancien", "111111", { actif: false });
    const julie = await compte("julie", "222222");
    expect(identifiantInitial([revoque, julie])).toBe("julie");
    expect(comptesActifs([revoque, julie])).toEqual([julie]);
    expect(identifiantInitial([revoque])).toBe("ancien");
    expect(identifiantInitial([])).toBe("");
  });
});

describe("verifierDeverrouillage", () => {
  it.each([
    ["a blank identifier", "  ", "123456", "Sélectionnez ou saisissez votre identifiant."],
    ["a short PIN", "julie", "12345", "Saisissez votre code PIN personnel à 6 chiffres."],
    ["an unknown identifier", "paul", "123456", "Identifiant introuvable sur cet appareil."],
    ["a revoked account with its right PIN", "ancien", "111111", "Ce compte a été révoqué par le Propriétaire."],
  ])("refuses %s without deriving and keeps the PIN", async (_cas, identifiant, pin, message) => {
    const hacher = vi.fn(hacherVite);
    const comptes = [await compte("julie", "222222"), await compte("ancien", "111111", { actif: false })];
    expect(await verifierDeverrouillage(comptes, identifiant, pin, hacher)).toEqual({ ok: false, message, viderPin: false });
    expect(hacher).not.toHaveBeenCalled();
  });

  it("refuses a wrong PIN and asks to empty the field", async () => {
    const comptes = [await compte("julie", "222222")];
    expect(await verifierDeverrouillage(comptes, "julie", "222223", hacherVite)).toEqual({
      ok: false,
      message: "Code PIN incorrect. Veuillez réessayer.",
      viderPin: true,
    });
  });

  it.each([
    ["Julie", "julie"],
    ["proprietaire", "Proprietaire"],
  ])("unlocks %s typed for the account %s", async (saisi, stocke) => {
    const cible = await compte(stocke, "654321");
    const resultat = await verifierDeverrouillage([await compte("autre", "654321"), cible], saisi, "654321", hacherVite);
    expect(resultat).toEqual({ ok: true, compte: cible });
  });

  it("lets a team member unlock with the PIN alone", async () => {
    const membre = await compte("awa", "909090", { role: "lecteur", mot_de_passe_hash_hex: "ff".repeat(32) });
    expect(await verifierDeverrouillage([membre], "awa", "909090", hacherVite)).toMatchObject({ ok: true });
  });
});
