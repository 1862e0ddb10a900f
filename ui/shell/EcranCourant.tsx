// The screen of the main shell that the navigation points at.
import { Suspense, useEffect } from "react";
import { catalogueModules, type IdModule } from "../catalogue";
import type { EntreeJournal } from "../store/journal";
import { EcranAccueil } from "../accueil/EcranAccueil";
import { useShell } from "../socle/ContexteShell";
import {
  EcranAide,
  EcranAPropos,
  EcranEquipe,
  EcranFormation,
  EcranJournal,
  EcranModule,
  EcranParametres,
  prechargerEcranModule,
} from "./ecransDifferes";
import { ecranPermis } from "../socle/navigation/etatNavigation";
import type { AffichageFormulaire } from "../socle/preferences/affichageFormulaire";
import type { Structure } from "../socle/structure";
import { usePartage } from "../sharing/ContextePartage";

export interface ProprietesEcranCourant {
  entreesJournal: EntreeJournal[];
  onStructureChange: (structure: Structure) => void;
  affichage: AffichageFormulaire;
  choisirAffichage: (preferences: AffichageFormulaire) => void;
  entrainer: (moduleId: IdModule) => void;
  demarrerPratique: (moduleId: IdModule) => void;
}

export function EcranCourant(proprietes: ProprietesEcranCourant) {
  useEffect(prechargerEcranModule, []);
  // Nothing is drawn while a screen's script arrives (a moment, from memory).
  return (
    <Suspense fallback={null}>
      <Ecran {...proprietes} />
    </Suspense>
  );
}

function Ecran(proprietes: ProprietesEcranCourant) {
  const shell = useShell();
  const { sessionInvite, partage } = usePartage();
  const { navigation, compte, droits, invite, structure } = shell;
  if (!ecranPermis(navigation.ecran, { droits, invite })) return null;

  switch (navigation.ecran) {
    case "accueil":
      return <EcranAccueil />;
    case "module": {
      const config = catalogueModules.find((module) => module.id === navigation.moduleId) ?? catalogueModules[0];
      if (!config) return null;
      return (
        <EcranModule
          config={config}
          utilisateur={compte.identifiant}
          role={compte.role}
          devise={structure.devise}
          structure={structure}
          modeFormation={shell.modeFormation}
          ficheInitiale={navigation.ficheAOuvrir}
          onDirtyChange={(valeur) => shell.naviguer({ type: "nonEnregistre", valeur })}
          onVueChange={(vue) => shell.naviguer({ type: "vueModule", vue })}
          onEntrainerFormulaire={proprietes.entrainer}
          tablesExternes={invite ? sessionInvite.tables : undefined}
          onMutationExterne={invite ? sessionInvite.mutation : undefined}
          piecesExternes={invite ? sessionInvite.pieces : undefined}
          refusEnvoiExterne={invite ? sessionInvite.refusEnvoi : undefined}
          onEnvoiPiece={invite ? sessionInvite.envoyerPiece : undefined}
          onDonneesModifiees={() => {
            void shell.recompter();
            if (!invite) void partage.tirer();
          }}
        />
      );
    }
    case "parametres":
      return (
        <EcranParametres
          structure={structure}
          onStructureChange={proprietes.onStructureChange}
          enregistrerStructure={shell.enregistrerStructure}
          compte={compte}
          telephone={shell.telephone}
          affichageFormulaire={proprietes.affichage}
          onAffichageFormulaireChange={proprietes.choisirAffichage}
          recompter={shell.recompter}
        />
      );
    case "journal":
      return <EcranJournal entrees={proprietes.entreesJournal} />;
    case "aide":
      return (
        <EcranAide
          modules={catalogueModules}
          onOuvrirModule={shell.ouvrirModule}
          onOuvrirFormation={() => shell.ouvrirEcran("formation")}
        />
      );
    case "apropos":
      return <EcranAPropos />;
    case "equipe":
      return <EcranEquipe />;
    case "formation":
      return (
        <EcranFormation
          modules={catalogueModules}
          apprenant={compte.nom_complet}
          onDemarrerPratique={proprietes.demarrerPratique}
        />
      );
  }
}
