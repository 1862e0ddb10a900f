// Texts of a module's tab on the help screen, taken from its definition.
import type { DefinitionModule } from "../catalogue";

/** Labels of the required fields, or of the first four fields when none is required. */
export function champsAExpliquer(module: Pick<DefinitionModule, "champs">): string[] {
  const obligatoires = module.champs.filter((champ) => champ.obligatoire === true);
  return (obligatoires.length > 0 ? obligatoires : module.champs.slice(0, 4)).map((champ) => champ.libelle);
}

export function documentAssocie(module: Pick<DefinitionModule, "documents">): string {
  return module.documents[0]?.nom ?? "Document A4";
}
