// What the training screen reads from the store each time it opens and when
// the learner changes: the learner's progress and the practice records per module.
import { useCallback, useEffect, useState } from "react";
import type { DefinitionModule, IdModule } from "../catalogue";
import { compterFichesFormation, lireEnregistrementsFormation } from "../store/formation";
import { progressionsDe, type ProgressionsApprenant } from "./progression";

export type NombresPratique = Partial<Record<IdModule, number>>;

export function useProgressionFormation(modules: readonly DefinitionModule[], apprenant: string) {
  const [progressions, setProgressions] = useState<ProgressionsApprenant>({});
  const [nombresPratique, setNombresPratique] = useState<NombresPratique>({});
  const [erreur, setErreur] = useState("");

  useEffect(() => {
    let actif = true;
    setProgressions({});
    setErreur("");
    lireEnregistrementsFormation().then(
      (enregistrements) => actif && setProgressions(progressionsDe(apprenant, enregistrements)),
      () => actif && setErreur("La progression n'a pas pu être lue : la base locale n'a pas répondu."),
    );
    Promise.all(modules.map(async (module) => [module.id, await compterFichesFormation(module.table).catch(() => 0)] as const)).then(
      (paires) => actif && setNombresPratique(Object.fromEntries(paires)),
    );
    return () => {
      actif = false;
    };
  }, [modules, apprenant]);

  /** Shows a record just written, without reading the store again. */
  const remplacer = useCallback((moduleId: IdModule, progression: ProgressionsApprenant[string]) => {
    setProgressions((avant) => ({ ...avant, [moduleId]: progression }));
  }, []);

  return { progressions, nombresPratique, erreur, remplacer };
}
