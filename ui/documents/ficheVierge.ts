// The blank entry sheet of a module: numbered empty rows to fill in by hand
// and copy into the application later.
import { dateDuJourFr, type DefinitionModule } from "../catalogue";
import { exporterPdf } from "./exportPdf";
import { gabaritPage } from "./gabarit";
import { orientationDe } from "./orientations";
import type { DescriptionDocument, Orientation, ResultatExportPdf, StructureDocument } from "./types";

export function descriptionFicheVierge(
  module: DefinitionModule,
  structure: StructureDocument,
  orientation: Orientation,
  maintenant: Date = new Date(),
): DescriptionDocument {
  const { maxChampsVierge, lignesVierge } = gabaritPage(orientation);
  const champs = module.champs
    .filter((champ) => champ.type !== "calcule")
    .slice(0, maxChampsVierge)
    .map((champ) => champ.libelle);
  const entetes = ["Repère", ...champs, "Reporté", "Réf. app"];
  const lignes = Array.from({ length: lignesVierge }, (_, i) => [String(i + 1), ...champs.map(() => ""), "[ ]", ""]);
  return {
    titre: `Fiche de saisie vierge — ${module.nom}`,
    dateDocument: dateDuJourFr(maintenant),
    structure,
    entetes,
    lignes,
    alignements: entetes.map(() => "left"),
    densiteTableau: "normal",
    signable: false,
    orientation,
  };
}

const nomFichierFicheVierge = (module: DefinitionModule, orientation: Orientation): string =>
  `fiche-vierge-${module.id}-${orientation}.pdf`;

/** Without an orientation, the one remembered for blank sheets. */
export function genererFicheVierge(
  module: DefinitionModule,
  structure: StructureDocument,
  orientation?: Orientation,
): Promise<ResultatExportPdf> {
  const choisie = orientation ?? orientationDe("vierge");
  return exporterPdf(descriptionFicheVierge(module, structure, choisie), nomFichierFicheVierge(module, choisie));
}
