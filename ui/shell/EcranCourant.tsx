// The screen of the main shell that the navigation points at.
import { catalogueModules, type IdModule } from "../catalogue";
import type { EntreeJournal } from "../store/journal";
import { EcranEquipe } from "../sharing/EcranEquipe";
import { EcranModule } from "../workspace/EcranModule";
import { EcranAccueil } from "./accueil/EcranAccueil";
import { useShell } from "./ContexteShell";
import { EcranAide } from "./ecrans/EcranAide";
import { EcranAPropos } from "./ecrans/EcranAPropos";
import { EcranJournal } from "./ecrans/EcranJournal";
import { EcranParametres } from "./ecrans/EcranParametres";
import { EcranFormation } from "./formation/EcranFormation";
import { ecranPermis } from "./navigation/etatNavigation";
import type { AffichageFormulaire } from "./preferences/affichageFormulaire";
import type { Structure } from "./structure";

export interface ProprietesEcranCourant {
  entreesJournal: EntreeJournal[];
  onStructureChange: (structure: Structure) => void;
  affichage: AffichageFormulaire;
  choisirAffichage: (preferences: AffichageFormulaire) => void;
  entrainer: (moduleId: IdModule) => void;
  demarrerPratique: (moduleId: IdModule) => void;
}

export function EcranCourant(proprietes: ProprietesEcranCourant) {
  const shell = useShell();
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
          tablesExternes={invite ? shell.sessionInvite.tables : undefined}
          onMutationExterne={invite ? shell.sessionInvite.mutation : undefined}
          onDonneesModifiees={() => {
            void shell.recompter();
            if (!invite) void shell.partage.tirer();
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
