import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { repartirDeZero } from "../store/baseDeTest";
import { ouvrirBase } from "../store/base";
import { lireDerniersJournal } from "../store/journal";
import { lireParametre } from "../store/lectures";
import { creerCompteEquipe, creerCompteProprietaire, lireComptes, type DemandeCompteEquipe } from "./comptes";
import { hacherSecret } from "./hachage";
import { creerInvitation } from "./invitations";
import { ajouterInvitation, lireInvitations } from "./stockageInvitations";

let session: Map<string, string>;

beforeEach(() => {
  repartirDeZero();
  session = new Map();
  vi.stubGlobal("sessionStorage", {
    getItem: (cle: string) => session.get(cle) ?? null,
    setItem: (cle: string, valeur: string) => session.set(cle, valeur),
    removeItem: (cle: string) => session.delete(cle),
  });
});
afterEach(() => vi.unstubAllGlobals());

const structure = { nomOrganisme: "Lycée Savorgnan", signataireNom: "  Paul Nkounkou ", villeSignature: "Brazzaville" };
const proprietaire = { identifiant: "Proprietaire", role: "proprietaire" };

async function compter(magasin: string): Promise<number> {
  return (await ouvrirBase()).count(magasin);
}

describe("creerCompteProprietaire", () => {
  it("stores the owner, the settings and the first journal entry, and opens the session", async () => {
    const resultat = await creerCompteProprietaire("  Proprietaire ", "123456", structure);
    if (!resultat.ok) throw new Error(resultat.message);
    const { compte } = resultat;
    expect(compte).toEqual({
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      identifiant: "Proprietaire",
      nom_affiche: "Proprietaire",
      nom_complet: "Paul Nkounkou",
      role: "proprietaire",
      sel_hex: expect.stringMatching(/^[0-9a-f]{32}$/),
      pin_hash_hex: await hacherSecret("123456", compte.sel_hex),
      actif: true,
      cree_le: expect.stringMatching(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/),
    });
    expect(await lireComptes()).toEqual([compte]);
    expect(await lireParametre("structure")).toEqual(structure);
    expect(await lireDerniersJournal()).toMatchObject([
      { utilisateur: "Proprietaire", action: "INITIALISATION", cible: "appareil_maitre", details: "Lycée Savorgnan" },
    ]);
    expect(session.get("veldor-session-uid")).toBe(compte.id);
  });

  it("names the owner after the identifier without a signatory, and refuses a second owner", async () => {
    const premier = await creerCompteProprietaire("admin", "654321", { nomOrganisme: "Mon Entreprise", signataireNom: " " });
    expect(premier.ok && premier.compte.nom_complet).toBe("admin");
    expect(await creerCompteProprietaire("autre", "111111", structure)).toEqual({
      ok: false,
      message: "Un compte Propriétaire existe déjà sur cet appareil.",
    });
    expect(await compter("comptes")).toBe(1);
    expect(await compter("journal")).toBe(1);
    expect(await lireParametre("structure")).toEqual({ nomOrganisme: "Mon Entreprise", signataireNom: " " });
  });

  it.each([
    ["   ", "123456", "L'identifiant Propriétaire est obligatoire."],
    ["proprietaire", "12345", "Le code PIN doit comporter exactement 6 chiffres."],
    ["proprietaire", "1234567", "Le code PIN doit comporter exactement 6 chiffres."],
    ["proprietaire", "12a456", "Le code PIN doit comporter exactement 6 chiffres."],
    ["proprietaire", "١٢٣٤٥٦", "Le code PIN doit comporter exactement 6 chiffres."],
  ])("refuses identifier %j with PIN %j and writes nothing", async (identifiant, pin, message) => {
    expect(await creerCompteProprietaire(identifiant, pin, structure)).toEqual({ ok: false, message });
    expect(await compter("comptes")).toBe(0);
    expect(await compter("journal")).toBe(0);
    expect(session.size).toBe(0);
  });
});

describe("creerCompteEquipe", () => {
  const demande: DemandeCompteEquipe = {
    nomComplet: "  Julie Mabiala ",
    identifiant: " Julie ",
    motDePasse: "secret1",
    pin: "246810",
    role: "operateur",
    telephone: " +242 06 123 45 67 ",
    baseInvitation: "http://192.168.1.20:47820/",
  };
  const champsInvalides = "Saisissez le nom complet, l'identifiant, un mot de passe initial (6 caractères min.) et un PIN initial à 6 chiffres.";

  it("stores the account, its first invitation and the journal entry", async () => {
    const resultat = await creerCompteEquipe(demande, proprietaire);
    if (!resultat.ok) throw new Error(resultat.message);
    const { compte, invitation } = resultat;
    expect(compte).toMatchObject({
      identifiant: "julie",
      nom_affiche: "julie",
      nom_complet: "Julie Mabiala",
      role: "operateur",
      actif: true,
      premier_acces: true,
      telephone_whatsapp: "+242 06 123 45 67",
    });
    expect(compte.pin_hash_hex).toBe(await hacherSecret("246810", compte.sel_hex));
    expect(compte.mot_de_passe_hash_hex).toBe(await hacherSecret("secret1", compte.sel_hex));
    expect(await lireComptes()).toEqual([compte]);
    expect(invitation).toMatchObject({
      collaborateur_id: compte.id,
      identifiant: "julie",
      nom_complet: "Julie Mabiala",
      telephone_whatsapp: "+242 06 123 45 67",
      lien_local: `http://192.168.1.20:47820/rejoindre-equipe?invite=${invitation.code}`,
      statut: "active",
    });
    expect(await lireInvitations()).toEqual([invitation]);
    expect(await lireDerniersJournal()).toMatchObject([
      { utilisateur: "Proprietaire", action: "AJOUT_COLLABORATEUR", cible: "julie", details: "operateur" },
    ]);
    expect(resultat.message).toBe(
      `Collaborateur créé (premier accès protégé). Invitation ${invitation.code} valable 15 minutes prête.`,
    );
  });

  it.each<[string, Partial<DemandeCompteEquipe>, Pick<typeof proprietaire, "role">, string]>([
    ["a blank name", { nomComplet: "  " }, proprietaire, champsInvalides],
    ["a blank identifier", { identifiant: "  " }, proprietaire, champsInvalides],
    ["a 5-character password", { motDePasse: "abcde" }, proprietaire, champsInvalides],
    ["a 5-digit PIN", { pin: "12345" }, proprietaire, champsInvalides],
    ["the owner's role", { role: "proprietaire" }, proprietaire, "Choisissez le rôle : gestionnaire, opérateur ou lecteur."],
    ["an unknown role", { role: "admin" }, proprietaire, "Choisissez le rôle : gestionnaire, opérateur ou lecteur."],
    ["an author who may not manage the team", {}, { role: "gestionnaire" }, "Votre rôle ne permet pas de gérer les comptes de l'équipe."],
  ])("refuses %s and writes nothing", async (_, changement, auteur, message) => {
    expect(await creerCompteEquipe({ ...demande, ...changement }, { identifiant: "x", ...auteur })).toEqual({
      ok: false,
      message,
    });
    expect(await compter("comptes")).toBe(0);
    expect(await compter("journal")).toBe(0);
    expect(await lireInvitations()).toEqual([]);
  });

  it("refuses an identifier already taken, whatever its case, even when two requests race", async () => {
    await creerCompteProprietaire("Proprietaire", "123456", structure);
    const dejaPris = { ok: false, message: "Cet identifiant existe déjà sur cet appareil." };
    expect(await creerCompteEquipe({ ...demande, identifiant: "PROPRIETAIRE" }, proprietaire)).toEqual(dejaPris);

    const [premiere, seconde] = await Promise.all([
      creerCompteEquipe({ ...demande, identifiant: "Marc" }, proprietaire),
      creerCompteEquipe({ ...demande, identifiant: "marc " }, proprietaire),
    ]);
    expect([premiere.ok, seconde.ok].sort()).toEqual([false, true]);
    expect([premiere, seconde].find((resultat) => !resultat.ok)).toEqual(dejaPris);
    expect((await lireComptes()).map((compte) => compte.identifiant).sort()).toEqual(["Proprietaire", "marc"]);
    expect(await lireInvitations()).toHaveLength(1);
    expect(await compter("journal")).toBe(2);
  });
});

describe("stored invitations", () => {
  it("keeps the 30 newest, newest first", async () => {
    for (let n = 1; n <= 31; n += 1) await ajouterInvitation(creerInvitation(`c-${n}`, `i${n}`, "N", "", "http://h"));
    const liste = await lireInvitations();
    expect(liste).toHaveLength(30);
    expect(liste[0]?.collaborateur_id).toBe("c-31");
    expect(liste.at(-1)?.collaborateur_id).toBe("c-2");
  });
});
