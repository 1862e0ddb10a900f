import { appliquerCalculs } from "./calculs";
import type { DefinitionModule, Fiche } from "./types";

/** Key of the module's n-th sample record (n from 1). */
export function cleExemple(module: DefinitionModule, n: number): string {
  return `ex-${module.id}-${n}`;
}

/**
 * The module's sample records as they are stored: computed fields filled in,
 * fixed keys so that generating them twice finds the ones already there.
 * `maintenant` is the ISO timestamp of the generation.
 */
export function fichesExemples(module: DefinitionModule, maintenant: string): Fiche[] {
  return module.exemples.map((exemple, index) => {
    const id = cleExemple(module, index + 1);
    return {
      ...appliquerCalculs(module, exemple),
      id,
      op_uuid: `op-${id}`,
      version_enregistrement: 1,
      cree_le: maintenant,
      modifie_le: maintenant,
      est_exemple: true,
      est_formation: false,
    };
  });
}
