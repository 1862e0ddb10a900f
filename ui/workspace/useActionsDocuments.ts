import { useMemo, useState } from "react";
import type { DefinitionModule, Fiche } from "../catalogue";
import { construireDocument } from "../documents/construireDocument";
import { genererPdfBase64 } from "../documents/exportPdf";
import { enregistrerOrientation, lireOrientations, type Orientation } from "../documents/orientations";
import type { ProprietesVisualiseurDocument } from "../documents/VisualiseurDocument";
import type { Structure } from "../socle/structure";
import {
  exporterDocument,
  exporterFicheVierge,
  imprimerDocumentModule,
  nomFichierPartage,
  orientationFicheVierge,
  selectionAffichee,
} from "./actionsDocuments";
import type { PreferencesAlignement } from "../disposition";
import { enregistrerDossierAEnvoyer } from "./dossierAEnvoyer";
import { partagerFicheWhatsApp } from "./whatsapp";

export const AUCUNE_SELECTION_AFFICHEE =
  "Aucun élément sélectionné n'est affiché : effacez la recherche ou le filtre pour l'exporter.";

/** The two document types the screen produces from its records. */
export type TypeDocumentModule = "liste" | "fiche";

interface DemandeVisualiseur {
  titre: string;
  fiches: readonly Fiche[];
  type: TypeDocumentModule;
}

function descriptionDocumentModule(
  config: DefinitionModule,
  { titre, fiches, type }: DemandeVisualiseur,
  orientation: Orientation,
  structure: Structure,
  devise: string,
  preferences: PreferencesAlignement,
) {
  // The screen's currency formats the amounts, as in its table.
  return construireDocument(config, fiches, titre, orientation, type, { structure: { ...structure, devise }, preferences });
}

interface ContexteDocuments {
  config: DefinitionModule;
  structure: Structure;
  devise: string;
  preferences: PreferencesAlignement;
  /** The screen's status line, shown by the viewer too. */
  message: string | null;
  signaler: (message: string) => void;
}

/**
 * Lists and record sheets handed to the documents: the orientations
 * remembered per type, the viewer, export, print and the blank sheet.
 */
export function useActionsDocuments({ config, structure, devise, preferences, message, signaler }: ContexteDocuments) {
  const [orientations, setOrientations] = useState(lireOrientations);
  const [listeChangee, setListeChangee] = useState(false);
  const [demande, setDemande] = useState<DemandeVisualiseur | null>(null);

  const decrire = (titre: string, fiches: readonly Fiche[], type: TypeDocumentModule) =>
    descriptionDocumentModule(config, { titre, fiches, type }, orientations[type], structure, devise, preferences);

  const changerOrientation = (type: TypeDocumentModule, orientation: Orientation) => {
    setOrientations(enregistrerOrientation(type, orientation));
    if (type === "liste") setListeChangee(true);
  };

  const exporter = async (titre: string, fiches: readonly Fiche[], type: TypeDocumentModule) =>
    signaler(await exporterDocument(decrire(titre, fiches, type), config.id));
  const imprimer = (titre: string, fiches: readonly Fiche[], type: TypeDocumentModule) =>
    signaler(imprimerDocumentModule(decrire(titre, fiches, type)));
  const ficheVierge = async () =>
    signaler(await exporterFicheVierge(config, structure, orientationFicheVierge(orientations, listeChangee)));

  // Built again only when its records, its orientation or the settings change.
  const description = useMemo(
    () => demande && descriptionDocumentModule(config, demande, orientations[demande.type], structure, devise, preferences),
    [config, demande, orientations, structure, devise, preferences],
  );

  let visualiseur: ProprietesVisualiseurDocument | null = null;
  if (demande && description) {
    const orientation = description.orientation ?? "portrait";
    const [seule] = demande.fiches.length === 1 ? demande.fiches : [];
    visualiseur = {
      ...description,
      typeDocument: demande.type,
      genererPdfBase64: () => genererPdfBase64(description),
      nomFichierPdf: nomFichierPartage(config.id, orientation),
      onChangerOrientation: (choisie) => changerOrientation(demande.type, choisie),
      onImprimer: () => signaler(imprimerDocumentModule(description)),
      onTelechargerPdf: async () => signaler(await exporterDocument(description, config.id)),
      onOuvrirExterne: async () => signaler(await exporterDocument(description, config.id, true)),
      ...(seule
        ? {
            onPartager: async () =>
              signaler((await partagerFicheWhatsApp(config, seule, structure.nomOrganisme, devise)).message),
          }
        : {}),
      onFermer: () => setDemande(null),
      statutOperation: message,
    };
  }

  const fiche = (action: (titre: string, fiches: readonly Fiche[], type: TypeDocumentModule) => unknown) => (cible: Fiche) =>
    void action(config.objetCentral, [cible], "fiche");

  return {
    orientations,
    changerOrientation,
    visualiseur,
    fermerVisualiseur: () => setDemande(null),
    apercuListe: (affichees: readonly Fiche[]) => setDemande({ titre: `État — ${config.nom}`, fiches: affichees, type: "liste" }),
    /** The selected records that are shown; a selection wholly hidden by the search or the filter exports nothing. */
    exporterSelection: (affichees: readonly Fiche[], selection: ReadonlySet<string>) => {
      const fiches = selectionAffichee(affichees, selection);
      if (fiches.length === 0) return signaler(AUCUNE_SELECTION_AFFICHEE);
      void exporter(`${config.nom} — Sélection`, fiches, "liste");
    },
    ficheVierge: () => void ficheVierge(),
    /** The selected records shown, or every record shown when none is selected. */
    dossierAEnvoyer: (affichees: readonly Fiche[], selection: ReadonlySet<string>) => {
      const choisies = selection.size > 0 ? selectionAffichee(affichees, selection) : affichees;
      if (choisies.length === 0) return signaler(AUCUNE_SELECTION_AFFICHEE);
      signaler("Préparation du dossier à envoyer…");
      void enregistrerDossierAEnvoyer(config, choisies, (fiches) => decrire(`Dossier à envoyer — ${config.nom}`, fiches, "liste")).then(signaler);
    },
    apercuFiche: fiche((titre, fiches, type) => setDemande({ titre, fiches, type })),
    imprimerFiche: fiche(imprimer),
    exporterFiche: fiche(exporter),
  };
}
