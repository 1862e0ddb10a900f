import type { DefinitionModule, Fiche } from "../catalogue";
import type { EtatTri } from "./tri";

/** What both layouts of the module's table receive. */
export interface ProprietesTableau {
  config: DefinitionModule;
  fiches: readonly Fiche[];
  /** Rows drawn so far; totals and "select all" always count every record. */
  nombreRendu: number;
  devise: string;
  selection: ReadonlySet<string>;
  tri: EtatTri;
  onTri: (cle: string) => void;
  onCocher: (id: string, coche: boolean) => void;
  onToutCocher: () => void;
  onOuvrir: (fiche: Fiche) => void;
}
