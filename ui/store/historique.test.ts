import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { repartirDeZero } from "./baseDeTest";
import { ouvrirBase } from "./base";
import { resoudreConflit } from "./conflits";
import { enregistrerFiche, supprimerFiches } from "./fiches";
import { differences, lireHistorique, VERSIONS_GARDEES } from "./historique";
import { lireFiche } from "./lectures";
import { construireContenuSauvegarde, restaurerSauvegarde } from "./sauvegarde";

const TABLE = "voeux_universites";

beforeEach(() => {
  repartirDeZero();
  vi.useFakeTimers({ toFake: ["Date"] });
  vi.setSystemTime(new Date("2026-12-01T08:00:00.000Z"));
});
afterEach(() => {
  vi.useRealTimers();
});

/** A record's history as "action version author: field before→after, …", newest first. */
async function resume(id: string): Promise<string[]> {
  return (await lireHistorique(TABLE, id)).map(
    (e) => `${e.action} v${e.version} ${e.utilisateur}: ${e.changements.map((c) => `${c.champ} ${String(c.avant)}→${String(c.apres)}`).join(", ")}`,
  );
}

const avancer = (minutes: number) => vi.setSystemTime(new Date(Date.now() + minutes * 60_000));

describe("differences", () => {
  it.each([
    ["une valeur changée", { statut: "En attente" }, { statut: "Accepté" }, [["statut", "En attente", "Accepté"]]],
    ["un champ rempli", { observations: "" }, { observations: "Appel le 3/12" }, [["observations", null, "Appel le 3/12"]]],
    ["vide, absent et null se valent", { observations: "", montant_verse: null }, { montant_verse: "" }, []],
    ["un nombre devenu texte n'est pas le même", { montant_verse: 100 }, { montant_verse: "100" }, [["montant_verse", 100, "100"]]],
    ["un champ disparu", { relance_le: "01/12/2026", statut: "Soumis EEF" }, { statut: "Soumis EEF" }, [["relance_le", "01/12/2026", null]]],
    [
      "la tenue du magasin ne compte pas",
      { version_enregistrement: 1, modifie_le: "a", op_uuid: "x", cree_le: "a", est_exemple: true },
      { version_enregistrement: 2, modifie_le: "b", op_uuid: "y", cree_le: "a", est_exemple: false },
      [],
    ],
  ])("%s", (_cas, avant, apres, attendu) => {
    expect(differences(avant, apres).map((c) => [c.champ, c.avant, c.apres])).toEqual(attendu);
  });
});

describe("historique des fiches", () => {
  it("garde création, modifications champ par champ, suppression et retour, avec leur auteur", async () => {
    const { id } = await enregistrerFiche(TABLE, { code_voeu: "VOE-1", statut: "En attente", montant_verse: 0 }, "proprietaire");
    avancer(1);
    await enregistrerFiche(TABLE, { id, statut: "Accepté", montant_verse: 50000 }, "amina");
    avancer(1);
    // Saved again unchanged: nothing to keep.
    await enregistrerFiche(TABLE, { id, statut: "Accepté" }, "proprietaire");
    avancer(1);
    await supprimerFiches(TABLE, [id], "proprietaire");
    avancer(1);
    await enregistrerFiche(TABLE, { id, code_voeu: "VOE-1", statut: "Accepté" }, "amina");
    expect(await resume(id)).toEqual([
      "restauration v1 amina: code_voeu null→VOE-1, statut null→Accepté",
      "suppression v3 proprietaire: code_voeu VOE-1→null, statut Accepté→null, montant_verse 50000→null",
      "modification v2 amina: statut En attente→Accepté, montant_verse 0→50000",
      "creation v1 proprietaire: code_voeu null→VOE-1, statut null→En attente, montant_verse null→0",
    ]);
  });

  it("n'écrit rien pour un rejeu, ni pour la formation", async () => {
    const fiche = await enregistrerFiche(TABLE, { code_voeu: "VOE-2", statut: "Soumis EEF" }, "proprietaire");
    await enregistrerFiche(TABLE, { ...fiche, statut: "Refusé" }, "proprietaire");
    const formation = await enregistrerFiche(TABLE, { code_voeu: "F-1" }, "proprietaire", true);
    expect(await resume(fiche.id)).toHaveLength(1);
    expect(await resume(formation.id)).toEqual([]);
  });

  it("une écriture qui échoue ne laisse ni fiche changée ni entrée d'historique", async () => {
    const { id } = await enregistrerFiche(TABLE, { code_voeu: "VOE-3", statut: "Soumis EEF" }, "proprietaire");
    const echec = enregistrerFiche(TABLE, { id, statut: "Refusé" }, "proprietaire", false, async () => {
      throw new Error("disque plein");
    });
    await expect(echec).rejects.toThrow("disque plein");
    expect((await lireFiche(TABLE, id))?.statut).toBe("Soumis EEF");
    expect(await resume(id)).toEqual(["creation v1 proprietaire: code_voeu null→VOE-3, statut null→Soumis EEF"]);
    // A failed deletion keeps nothing either.
    const suppression = supprimerFiches(TABLE, [id], "proprietaire", async () => {
      throw new Error("disque plein");
    });
    await expect(suppression).rejects.toThrow("disque plein");
    expect(await resume(id)).toHaveLength(1);
  });

  it(`garde les ${VERSIONS_GARDEES} dernières versions d'une fiche`, async () => {
    const { id } = await enregistrerFiche(TABLE, { code_voeu: "VOE-4", observations: "0" }, "proprietaire");
    for (let n = 1; n <= VERSIONS_GARDEES + 4; n += 1) {
      avancer(1);
      await enregistrerFiche(TABLE, { id, observations: String(n) }, "proprietaire");
    }
    const historique = await lireHistorique(TABLE, id);
    expect(historique).toHaveLength(VERSIONS_GARDEES);
    expect([historique[0]!.version, historique.at(-1)!.version]).toEqual([VERSIONS_GARDEES + 5, 6]);
  });

  it("une résolution de conflit prend place dans l'historique", async () => {
    const locale = await enregistrerFiche(TABLE, { code_voeu: "VOE-5", statut: "Soumis EEF" }, "proprietaire");
    await resoudreConflit({ table: TABLE, id: locale.id, local: locale, distant: { ...locale, statut: "Accepté" }, source: "paquet" }, "distant", "proprietaire");
    expect((await resume(locale.id))[0]).toBe("modification v2 proprietaire: statut Soumis EEF→Accepté");
  });

  it("voyage dans la sauvegarde et la remplace à la restauration", async () => {
    const { id } = await enregistrerFiche(TABLE, { code_voeu: "VOE-6", statut: "Soumis EEF" }, "proprietaire");
    await enregistrerFiche(TABLE, { id, statut: "Accepté" }, "amina");
    const contenu = await construireContenuSauvegarde({});
    expect(contenu.historique).toHaveLength(2);
    await enregistrerFiche(TABLE, { id, statut: "Refusé" }, "proprietaire");
    expect(await resume(id)).toHaveLength(3);
    await restaurerSauvegarde(JSON.parse(JSON.stringify(contenu)), "proprietaire");
    expect(await resume(id)).toEqual([
      "modification v2 amina: statut Soumis EEF→Accepté",
      "creation v1 proprietaire: code_voeu null→VOE-6, statut null→Soumis EEF",
    ]);
    // An older backup, without history: the restored records start afresh.
    const { historique: _, ...ancienne } = contenu;
    await restaurerSauvegarde(ancienne, "proprietaire");
    expect(await (await ouvrirBase()).count("historique")).toBe(0);
  });
});
