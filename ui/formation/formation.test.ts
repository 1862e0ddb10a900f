import { beforeEach, describe, expect, it } from "vitest";
import { catalogueModules, type DefinitionModule } from "../catalogue";
import { module3 } from "../catalogue/modules/module3";
import { repartirDeZero } from "../store/baseDeTest";
import { ecrireEnregistrementFormation, lireEnregistrementsFormation } from "../store/formation";
import { questionsEvaluation, type ReponsesEvaluation } from "./evaluation";
import { passerEvaluation } from "./passerEvaluation";
import { lireProgression, progressionsDe, titreCertificat, titreDiplome, toutReussi, type ProgressionModule } from "./progression";

beforeEach(() => {
  repartirDeZero();
});

const questions = questionsEvaluation(module3);

/** `bonnes` right answers first, then wrong ones; `total` answers in all. */
function reponses(bonnes: number, total = 5): ReponsesEvaluation {
  return Object.fromEntries(
    questions.slice(0, total).map((q, rang) => [q.id, rang < bonnes ? q.bonneReponse : (q.bonneReponse + 1) % 3]),
  );
}

// Noon UTC is the same calendar day in every time zone of the learners; the
// milliseconds give the reference's last four digits.
const jour = (jourDuMois: number, ms: number) => new Date(Date.UTC(2026, 2, jourDuMois, 12, 0, 0, ms));

const ECHEC_8 = "Note obtenue : 8/20 (2/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.";

describe("questionsEvaluation", () => {
  it("construit les cinq questions depuis la définition du module, options dans leur ordre fixe", () => {
    expect(questions.map((q) => [q.id, q.enonce, q.options[q.bonneReponse]])).toEqual([
      ["q1", "Quel objet métier principal gère le module « Tests de langue, entretien et jalons » ?", "Test / Entretien Campus"],
      ["q2", "Lequel de ces champs appartient au formulaire du module « Tests de langue, entretien et jalons » ?", module3.champs.find((c) => c.obligatoire)?.libelle],
      ["q3", "Quel document officiel ce module permet-il d'éditer ?", "Rétroplanning officiel TCF, entretien pédagogique et visa A4"],
      ["q4", "Où sont enregistrées vos données saisies en mode formation ?", "Dans un espace d'entraînement isolé qui ne modifie jamais les données réelles"],
      ["q5", "Comment utiliser l'application sur le terrain en cas de coupure ou de saisie papier ?", "Imprimer une Fiche vierge depuis la liste puis reporter sans doublon dans l'application"],
    ]);
    expect(questions.map((q) => q.bonneReponse)).toEqual([0, 1, 1, 0, 1]);
    expect(questions[0]?.options).toEqual(["Test / Entretien Campus", "Un compte cloud distant", "Un réglage d'imprimante système"]);
  });

  it.each([
    ["un champ obligatoire d'abord", [{ cle: "a", libelle: "Libre", type: "texte" }, { cle: "b", libelle: "Exigé", type: "texte", obligatoire: true }], "Exigé"],
    ["sans champ obligatoire : le premier champ", [{ cle: "a", libelle: "Libre", type: "texte" }], "Libre"],
    ["aucun champ", [], "Référence"],
  ] as const)("q2 propose %s ; q3 sans document nomme le module", (_cas, champs, attendu) => {
    const module = { ...module3, nom: "Essai", champs, documents: [] } as unknown as DefinitionModule;
    const [, q2, q3] = questionsEvaluation(module);
    expect(q2?.options).toEqual(["Clé API distante", attendu, "Mot de passe serveur"]);
    expect(q3?.options[1]).toBe("Document Essai A4");
  });
});

describe("évaluation notée et progression enregistrée", () => {
  const REUSSI_16 = "Évaluation réussie pour « Tests de langue, entretien et jalons » : 16/20 (4/5 bonnes réponses). Certificat officiel débloqué !";
  it.each<[string, [number, Date][], Partial<ProgressionModule>, string]>([
    [
      "quatre bonnes réponses donnent 16/20 et réussissent",
      [[4, jour(5, 412)]],
      { note: 16, etat: "reussi", reference: "CERT-ORV-MODULE3-0412", date_reussite: "05/03/2026", date_delivrance: "05/03/2026" },
      REUSSI_16,
    ],
    [
      "trois bonnes réponses donnent 12/20 et ne réussissent pas",
      [[3, jour(5, 412)]],
      { note: 12, etat: "en_cours", reference: "CERT-ORV-MODULE3-0412", date_reussite: undefined, date_delivrance: undefined },
      "Note obtenue : 12/20 (3/5). Le seuil requis est de 14/20 — relisez le guide et réessayez.",
    ],
    [
      "un 8/20 après 16/20 garde la note, la référence et les dates",
      [[4, jour(5, 412)], [2, jour(9, 977)]],
      { note: 16, etat: "reussi", reference: "CERT-ORV-MODULE3-0412", date_reussite: "05/03/2026", date_delivrance: "05/03/2026" },
      ECHEC_8,
    ],
    [
      "le premier échec fixe la référence ; la réussite ultérieure la garde et porte son propre jour",
      [[1, jour(5, 31)], [5, jour(9, 977)]],
      { note: 20, etat: "reussi", reference: "CERT-ORV-MODULE3-0031", date_reussite: "09/03/2026", date_delivrance: "09/03/2026" },
      "Évaluation réussie pour « Tests de langue, entretien et jalons » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !",
    ],
    [
      "une meilleure note après réussite garde les dates de la première réussite",
      [[4, jour(5, 412)], [5, jour(9, 977)]],
      { note: 20, etat: "reussi", reference: "CERT-ORV-MODULE3-0412", date_reussite: "05/03/2026", date_delivrance: "05/03/2026" },
      "Évaluation réussie pour « Tests de langue, entretien et jalons » : 20/20 (5/5 bonnes réponses). Certificat officiel débloqué !",
    ],
  ])("%s", async (_cas, tentatives, attendu, dernierMessage) => {
    let message = "";
    for (const [bonnes, quand] of tentatives) {
      const resultat = await passerEvaluation("Awa Ndinga", module3, reponses(bonnes), quand);
      expect(resultat.ok).toBe(true);
      message = resultat.message;
    }
    expect(message).toBe(dernierMessage);
    const stockes = await lireEnregistrementsFormation();
    expect(stockes).toHaveLength(1);
    expect(stockes[0]).toEqual(
      JSON.parse(JSON.stringify({ id: "Awa Ndinga::module3", apprenant_id: "Awa Ndinga", module_id: "module3", ...attendu })),
    );
  });

  it("refuse quatre réponses sur cinq sans rien écrire", async () => {
    expect(await passerEvaluation("Awa Ndinga", module3, reponses(4, 4), jour(5, 412))).toEqual({
      ok: false,
      incomplete: true,
      message: "Répondez à l'ensemble des 5 questions avant de valider votre évaluation.",
    });
    expect(await lireEnregistrementsFormation()).toEqual([]);
  });

  it("deux comptes du même nom complet partagent la progression ; un autre nom ne la voit pas", async () => {
    await passerEvaluation("Awa Ndinga", module3, reponses(4), jour(5, 412));
    // The second account, same full name, scores lower: the shared best mark stays.
    expect((await passerEvaluation("Awa Ndinga", module3, reponses(2), jour(6, 1))).message).toBe(ECHEC_8);
    const stockes = await lireEnregistrementsFormation();
    expect(progressionsDe("Awa Ndinga", stockes).module3).toMatchObject({ note: 16, reference: "CERT-ORV-MODULE3-0412" });
    expect(progressionsDe("Awa Ndinga-Mbemba", stockes)).toEqual({});
  });

  it("le diplôme n'apparaît qu'après cinq réussites, avec une nouvelle référence et le jour à chaque ouverture", async () => {
    const [dernier, ...autres] = [...catalogueModules].reverse();
    for (const module of autres) await passerEvaluation("Awa Ndinga", module, reponsesJustes(module), jour(5, 412));
    await passerEvaluation("Awa Ndinga", dernier as DefinitionModule, reponsesJustes(dernier as DefinitionModule, 3), jour(5, 412));
    expect(toutReussi(catalogueModules, progressionsDe("Awa Ndinga", await lireEnregistrementsFormation()))).toBe(false);

    await passerEvaluation("Awa Ndinga", dernier as DefinitionModule, reponsesJustes(dernier as DefinitionModule, 4), jour(7, 0));
    expect(toutReussi(catalogueModules, progressionsDe("Awa Ndinga", await lireEnregistrementsFormation()))).toBe(true);
    expect(toutReussi([], {})).toBe(false);

    expect(titreDiplome(jour(8, 1234))).toEqual({
      typeTitre: "diplome",
      dateReussite: "08/03/2026",
      dateDelivrance: "08/03/2026",
      reference: "DIPL-ORV-1234",
    });
    expect(titreDiplome(jour(9, 5678))).toMatchObject({ dateDelivrance: "09/03/2026", reference: "DIPL-ORV-5678" });
  });
});

/** `bonnes` right answers out of five for any module. */
function reponsesJustes(module: DefinitionModule, bonnes = 5): ReponsesEvaluation {
  return Object.fromEntries(questionsEvaluation(module).map((q, rang) => [q.id, rang < bonnes ? q.bonneReponse : (q.bonneReponse + 2) % 3]));
}

describe("lecture des enregistrements de progression", () => {
  it.each<[string, Record<string, unknown>, Partial<ProgressionModule> | undefined]>([
    ["note en texte : aucune note", { apprenant_id: "A", module_id: "module1", note: "16" }, { note: undefined, etat: "en_cours" }],
    ["note non finie : aucune note", { apprenant_id: "A", module_id: "module1", note: Number.NaN }, { note: undefined }],
    ["dates et référence non textuelles : absentes", { apprenant_id: "A", module_id: "module1", note: 16, date_reussite: 20260305, reference: 412 }, { note: 16, etat: "reussi", date_reussite: undefined, reference: undefined }],
    ["état stocké contredit par la note : la note décide", { apprenant_id: "A", module_id: "module1", note: 8, etat: "reussi" }, { etat: "en_cours" }],
    ["apprenant numérique lu comme texte", { apprenant_id: 42, module_id: "module1" }, { apprenant_id: "42", id: "42::module1" }],
    ["module non textuel : ignoré", { apprenant_id: "A", module_id: 3 }, undefined],
  ])("%s", (_cas, brut, attendu) => {
    const lu = lireProgression(brut);
    if (attendu === undefined) expect(lu).toBeUndefined();
    else expect(lu).toMatchObject(attendu);
  });

  it("un enregistrement mal typé en base ne masque ni ne casse le reste", async () => {
    await ecrireEnregistrementFormation({ id: "A::module1", apprenant_id: "A", module_id: "module1", note: "vingt", reference: ["x"] } as { id: string });
    await ecrireEnregistrementFormation({ id: "A::module2", apprenant_id: "A", module_id: "module2", note: 20, reference: "CERT-ORV-MODULE2-0001" } as { id: string });
    const progressions = progressionsDe("A", await lireEnregistrementsFormation());
    expect(progressions.module1).toMatchObject({ note: undefined, reference: undefined });
    expect(progressions.module2).toMatchObject({ note: 20, etat: "reussi" });
    // A certificate opened from a record without dates shows today's, and the mark 16 when none.
    expect(titreCertificat(module3, progressions.module1, jour(5, 0))).toEqual({
      typeTitre: "certificat",
      moduleNom: module3.nom,
      note: 16,
      dateReussite: "05/03/2026",
      dateDelivrance: "05/03/2026",
      reference: "CERT-ORV-MODULE3",
    });
  });
});
