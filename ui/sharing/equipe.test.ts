import { beforeEach, describe, expect, it } from "vitest";
import { basculerActivationCompte, type Compte } from "../access/comptes";
import { creerInvitation, type Invitation } from "../access/invitations";
import { dansTransaction, lireValeur } from "../store/base";
import { repartirDeZero } from "../store/baseDeTest";
import { lireDerniersJournal } from "../store/journal";
import { avecInvitation, verifierCodeInvitation } from "./equipe";

const CREATION = Date.parse("2026-03-02T10:00:00.000Z");
const invitation = (code: string): Invitation => ({
  ...creerInvitation("c1", "julie", "Julie Mabiala", "", "http://192.168.1.20:47820", CREATION),
  code,
});

beforeEach(() => repartirDeZero());

describe("verifierCodeInvitation", () => {
  const liste = [invitation("111111"), invitation("222222")];

  it.each<[string, string, number, string]>([
    ["a code that is not six digits", "12345", CREATION, "Saisissez le code d'invitation à 6 chiffres."],
    ["an unknown code", "333333", CREATION, "Aucun code d'invitation correspondant trouvé sur cet appareil maître."],
    ["a code 15 minutes and 1 ms old", "222222", CREATION + 900001, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire."],
  ])("refuses %s", async (_cas, code, maintenant, message) => {
    expect(await verifierCodeInvitation(code, liste, maintenant)).toEqual({ ok: false, message });
    expect(await lireValeur("meta", "invitations_equipe")).toBeUndefined();
  });

  it("consumes a valid code, stores the list and journals it under the collaborator's name; a second try is refused", async () => {
    const resultat = await verifierCodeInvitation("222222", liste, CREATION + 900000);
    expect(resultat.message).toBe("Invitation 222222 vérifiée et validée pour Julie Mabiala (julie). Ce collaborateur peut se connecter.");
    expect(resultat.invitations?.map((i) => i.statut)).toEqual(["active", "consommee"]);
    expect(await lireValeur("meta", "invitations_equipe")).toEqual(resultat.invitations);
    expect(await lireDerniersJournal()).toMatchObject([{ utilisateur: "julie", action: "INVITATION_VALIDEE", cible: "222222", details: "15min_ok" }]);
    expect(await verifierCodeInvitation("222222", resultat.invitations!, CREATION)).toEqual({
      ok: false,
      message: "Cette invitation a déjà été utilisée.",
    });
  });

  it("keeps 30 invitations, newest first", () => {
    let invitations: Invitation[] = [];
    for (let rang = 0; rang < 31; rang += 1) invitations = avecInvitation(invitations, invitation(String(rang).padStart(6, "0")));
    expect(invitations).toHaveLength(30);
    expect(invitations[0]!.code).toBe("000030");
    expect(invitations.at(-1)!.code).toBe("000001");
  });
});

describe("basculerActivationCompte", () => {
  const compte = (id: string, role: string): Compte => ({
    id,
    identifiant: id,
    nom_affiche: id,
    nom_complet: id,
    role,
    sel_hex: "00",
    pin_hash_hex: "00",
    actif: true,
    cree_le: "2026-03-01T00:00:00.000Z",
  });
  const proprietaire = compte("maitre", "proprietaire");

  it("revokes then reactivates a collaborator, journalled each time; the owner's account is never changed", async () => {
    await dansTransaction(["comptes"], async (t) => {
      await t.objectStore("comptes").put(proprietaire);
      await t.objectStore("comptes").put(compte("julie", "operateur"));
    });
    const revoque = await basculerActivationCompte(compte("julie", "operateur"), proprietaire);
    expect(revoque).toMatchObject({ ok: true, message: "Accès de julie révoqué immédiatement.", compte: { actif: false } });
    const reactive = await basculerActivationCompte(compte("julie", "operateur"), proprietaire);
    expect(reactive).toMatchObject({ ok: true, message: "Compte julie réactivé.", compte: { actif: true } });
    expect((await lireDerniersJournal()).map((e) => `${e.action}:${e.cible}:${e.details}`)).toEqual([
      "REACTIVATION_COLLAB:julie:operateur",
      "REVOCATION_COLLAB:julie:operateur",
    ]);
    expect((await basculerActivationCompte(proprietaire, proprietaire)).ok).toBe(false);
    expect((await basculerActivationCompte(compte("julie", "operateur"), compte("awa", "gestionnaire"))).ok).toBe(false);
  });
});
