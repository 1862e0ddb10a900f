import { afterEach, describe, expect, it, vi } from "vitest";
import { creerInvitation, messageInvitation, verifierInvitation, type Invitation } from "./invitations";

afterEach(() => vi.restoreAllMocks());

const CREATION = Date.parse("2026-12-01T10:00:00.000Z");

function tirageFixe(valeur: number): void {
  vi.spyOn(crypto, "getRandomValues").mockImplementation((tableau) => {
    (tableau as Uint32Array)[0] = valeur;
    return tableau;
  });
}

describe("creerInvitation", () => {
  it("builds an active 15-minute invitation with its link", () => {
    tirageFixe(4294967295);
    expect(creerInvitation("c-1", "julie", "Julie Mabiala", "+242 06 000", "http://192.168.1.20:47820//", CREATION)).toEqual({
      code: "967295",
      collaborateur_id: "c-1",
      identifiant: "julie",
      nom_complet: "Julie Mabiala",
      telephone_whatsapp: "+242 06 000",
      lien_local: "http://192.168.1.20:47820/rejoindre-equipe?invite=967295",
      cree_le: "2026-12-01T10:00:00.000Z",
      expire_le: "2026-12-01T10:15:00.000Z",
      expire_le_ms: CREATION + 900000,
      statut: "active",
    });
  });

  it.each([
    [0, "000000"],
    [42, "000042"],
    [1000000, "000000"],
    [123456789, "456789"],
  ])("turns the random number %i into the code %s", (tirage, code) => {
    tirageFixe(tirage);
    expect(creerInvitation("c", "i", "n", "", "http://h", CREATION).code).toBe(code);
  });

  it("draws six digits from the real source", () => {
    expect(creerInvitation("c", "i", "n", "", "http://h").code).toMatch(/^[0-9]{6}$/);
  });
});

describe("verifierInvitation", () => {
  const invitation = (statut: Invitation["statut"]) => ({
    statut,
    code: "123456",
    expire_le: new Date(CREATION + 900000).toISOString(),
  });
  const expiree = "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.";

  it.each<[string, ReturnType<typeof invitation>, string, number, string | null]>([
    ["valid, code with blanks", invitation("active"), " 123456 ", CREATION + 900000, null],
    ["cancelled comes first", invitation("annulee"), "000000", CREATION + 999999, "Cette invitation a été annulée."],
    ["used comes before expiry", invitation("consommee"), "000000", CREATION + 999999, "Cette invitation a déjà été utilisée."],
    ["expiry comes before the code", invitation("active"), "000000", CREATION + 900001, expiree],
    ["wrong code", invitation("active"), "123457", CREATION, "Code d'invitation incorrect."],
    ["unreadable expiry", { ...invitation("active"), expire_le: "" }, "123456", CREATION, expiree],
  ])("%s", (_, aVerifier, code, maintenant, raison) => {
    expect(verifierInvitation(aVerifier, code, maintenant)).toEqual(raison === null ? { valide: true } : { valide: false, raison });
  });
});

describe("messageInvitation", () => {
  const invitation = {
    nom_complet: "Julie Mabiala",
    identifiant: "julie",
    code: "048213",
    lien_local: "http://192.168.1.20:47820/rejoindre-equipe?invite=048213",
    expire_le: new Date(2026, 11, 1, 14, 35, 10).toISOString(),
  };

  it("writes the exact lines of the invitation", () => {
    expect(messageInvitation("VELDOR Orvanel Pro", invitation, "Wi-Fi Équipe", "Paul Nkounkou").split("\n")).toEqual([
      "*VELDOR | Invitation à rejoindre l'équipe*",
      "",
      "Bonjour *Julie Mabiala*,",
      "",
      "Votre accès collaborateur à *VELDOR Orvanel Pro* est prêt.",
      "",
      "*1. Rejoignez le Wi-Fi de l'équipe*",
      "Connectez votre appareil à Wi-Fi Équipe. L'appareil maître doit être allumé et le partage local actif.",
      "",
      "*2. Ouvrez votre invitation*",
      "http://192.168.1.20:47820/rejoindre-equipe?invite=048213",
      "Code d'invitation : *048213*",
      "Valable jusqu'à *14:35*, soit 15 minutes après sa génération.",
      "",
      "*3. Connectez-vous à votre compte*",
      "Sur « Rejoindre l'équipe », saisissez le code d'invitation. Sur « Connexion collaborateur », utilisez votre identifiant *julie*, votre mot de passe et votre PIN personnel à six chiffres.",
      "",
      "Si votre invitation a expiré, demandez-en une nouvelle à Paul Nkounkou.",
    ]);
  });

  it("names the team's network when no Wi-Fi name is given", () => {
    expect(messageInvitation("VELDOR Orvanel Pro", invitation, "", "Paul").split("\n")[7]).toBe(
      "Connectez votre appareil à le réseau Wi-Fi de l'équipe. L'appareil maître doit être allumé et le partage local actif.",
    );
  });

  it("writes early hours with two digits", () => {
    const matin = { ...invitation, expire_le: new Date(2026, 11, 1, 7, 5).toISOString() };
    expect(messageInvitation("A", matin, "W", "P").split("\n")[12]).toBe(
      "Valable jusqu'à *07:05*, soit 15 minutes après sa génération.",
    );
  });
});
