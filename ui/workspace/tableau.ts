import type { DefinitionModule, Fiche } from "../catalogue";
import type { EtatTri } from "./tri";
import type { FenetreLignes } from "./useFenetreLignes";

/** What both layouts of the module's table receive. */
export interface ProprietesTableau {
  config: DefinitionModule;
  fiches: readonly Fiche[];
  /** The rows drawn; totals and "select all" always count every record. */
  fenetre: FenetreLignes;
  devise: string;
  selection: ReadonlySet<string>;
  /** Attachments per record id, shown as a paper-clip with the count. */
  piecesJointes: ReadonlyMap<string, number>;
  tri: EtatTri;
  onTri: (cle: string) => void;
  onCocher: (id: string, coche: boolean) => void;
  onToutCocher: () => void;
  onOuvrir: (fiche: Fiche) => void;
}
