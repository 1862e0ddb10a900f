import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Compte } from "../../access/comptes";
import { dansTransaction, ecrireValeur } from "../../store/base";
import { repartirDeZero } from "../../store/baseDeTest";
import { stockageMemoire } from "../../socle/preferences/stockageDeTest";
import { demarrerProprietaire } from "./demarrage";
import { choisirFace } from "./face";

const proprietaire = { estSecondaire: false, inviteParam: "" };

const compte = (id: string, actif = true, cree_le = "2026-03-02T08:00:00.000Z"): Compte => ({
  id,
  identifiant: id,
  nom_affiche: id,
  nom_complet: id,
  role: "proprietaire",
  sel_hex: "00",
  pin_hash_hex: "00",
  actif,
  cree_le,
});

async function stocker(magasin: string, ...enregistrements: object[]) {
  await dansTransaction([magasin], async (transaction) => {
    for (const enregistrement of enregistrements) await transaction.objectStore(magasin).put(enregistrement);
  });
}

const fiche = (id: string, est_formation: boolean) => ({ id, est_formation, est_exemple: false });

beforeEach(() => {
  repartirDeZero();
  vi.stubGlobal("sessionStorage", stockageMemoire());
});
afterEach(() => vi.unstubAllGlobals());

describe("demarrerProprietaire", () => {
  it("finds no account on a new installation, with default settings and zero counts", async () => {
    const etat = await demarrerProprietaire(proprietaire);
    expect(etat).toMatchObject({ comptes: [], compteCourant: null, verrouille: false, raisonVerrouillage: "" });
    expect(etat.structure.nomOrganisme).toBe("Mon Entreprise");
    expect(etat.nombres).toEqual({ module1: 0, module2: 0, module3: 0, module4: 0, module5: 0 });
  });

  it("unlocks the active account that this window's session names", async () => {
    await stocker("comptes", compte("a"), compte("b"));
    sessionStorage.setItem("veldor-session-uid", "b");
    const etat = await demarrerProprietaire(proprietaire);
    expect(etat).toMatchObject({ verrouille: false, raisonVerrouillage: "", compteCourant: { id: "b" } });
  });

  it.each([
    ["no session", null],
    ["a session naming a revoked account", "b"],
    ["a session naming no account", "zz"],
  ])("locks on the first stored account with %s", async (_cas, uid) => {
    await stocker("comptes", compte("a", false), compte("b", false));
    if (uid) sessionStorage.setItem("veldor-session-uid", uid);
    const etat = await demarrerProprietaire(proprietaire);
    expect(etat).toMatchObject({
      verrouille: true,
      compteCourant: { id: "a" },
      raisonVerrouillage: "Saisissez votre code PIN à 6 chiffres pour accéder à vos données locales.",
    });
  });

  it("preselects the account created first, whatever the order of the keys", async () => {
    await stocker("comptes", compte("a-membre", true, "2026-03-05T10:00:00.000Z"), compte("z-proprietaire", true, "2026-03-01T09:00:00.000Z"));
    const etat = await demarrerProprietaire(proprietaire);
    expect(etat.comptes.map((c) => c.id)).toEqual(["z-proprietaire", "a-membre"]);
    expect(etat.compteCourant?.id).toBe("z-proprietaire");
  });

  it("locks when session storage refuses access", async () => {
    await stocker("comptes", compte("a"));
    vi.stubGlobal("sessionStorage", {
      getItem: () => {
        throw new DOMException("refusé", "SecurityError");
      },
    });
    expect((await demarrerProprietaire(proprietaire)).verrouille).toBe(true);
  });

  it("merges the stored settings over the defaults and counts records without training ones", async () => {
    await dansTransaction(["parametres"], (t) => ecrireValeur(t, "parametres", "structure", { nomOrganisme: "Lycée Chaminade" }));
    await stocker("voeux_universites", fiche("v1", false), fiche("v2", false), fiche("v3", true));
    await stocker("budget_campus", fiche("b1", false));
    const etat = await demarrerProprietaire(proprietaire);
    expect(etat.structure).toMatchObject({ nomOrganisme: "Lycée Chaminade", devise: "FCFA", villeSignature: "Brazzaville" });
    expect(etat.nombres).toEqual({ module1: 2, module2: 0, module3: 0, module4: 0, module5: 1 });
  });
});

describe("choisirFace", () => {
  const base = { charge: true, invite: false, compteCourant: true, nombreComptes: 1, verrouille: false };
  it.each([
    [{ charge: false }, "chargement"],
    [{ invite: true, compteCourant: false, nombreComptes: 0 }, "connexionInvite"],
    [{ invite: true }, "principal"],
    [{ nombreComptes: 0, compteCourant: false }, "assistant"],
    [{ verrouille: true }, "verrouillage"],
    [{}, "principal"],
  ])("%j shows %s", (changements, face) => {
    expect(choisirFace({ ...base, ...changements })).toBe(face);
  });
});
