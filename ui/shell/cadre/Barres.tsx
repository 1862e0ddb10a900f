// Side bar (tablets and wide screens), context bar and bottom bar (phones).
import { useShell } from "../../socle/ContexteShell";
import { Icone } from "../../socle/Icone";
import { registreEcrans } from "../../socle/navigation/registreEcrans";
import { BoutonEntree } from "./ElementsMenu";
import { entreesBarreLaterale, modulesBarreInferieure } from "./menus";

export function BarreLaterale() {
  const { droits, invite } = useShell();
  return (
    <nav className="veldor-barre-laterale veldor-hide-phone" aria-label="Navigation principale">
      <div className="veldor-barre-laterale-liste">
        {entreesBarreLaterale({ droits, invite }).map((entree) => (
          <BoutonEntree key={entree.cle} entree={entree} classe="veldor-barre-laterale-entree" />
        ))}
      </div>
    </nav>
  );
}

export function BarreContextuelle() {
  const { navigation, demanderRetour, ouvrirEcran } = useShell();
  const entree = registreEcrans[navigation.ecran];
  if (!entree.afficherBarreContextuelle) return null;
  return (
    <div className="veldor-barre-contextuelle veldor-phone-only veldor-no-print">
      <button type="button" className="veldor-barre-contextuelle-bouton" onClick={demanderRetour}>
        <Icone nom="chevron-gauche" />
        Retour
      </button>
      <span className="veldor-barre-contextuelle-titre">{entree.titreDefaut}</span>
      {entree.afficherBoutonAccueil ? (
        <button type="button" className="veldor-barre-contextuelle-bouton" onClick={() => ouvrirEcran("accueil", true)}>
          <Icone nom="accueil" />
          Accueil
        </button>
      ) : (
        <span className="veldor-barre-contextuelle-vide" />
      )}
    </div>
  );
}

export function BarreInferieure() {
  const { navigation, naviguer } = useShell();
  const visible =
    registreEcrans[navigation.ecran].afficherBarreInferieure && !(navigation.ecran === "module" && navigation.vueModule !== "liste");
  if (!visible) return null;
  return (
    <nav className="veldor-barre-inferieure veldor-phone-only" aria-label="Navigation mobile">
      {modulesBarreInferieure().map((entree) => (
        <BoutonEntree key={entree.cle} entree={entree} classe="veldor-barre-inferieure-entree" />
      ))}
      <button
        type="button"
        className={navigation.tiroirPlusOuvert ? "veldor-barre-inferieure-entree veldor-actif" : "veldor-barre-inferieure-entree"}
        aria-expanded={navigation.tiroirPlusOuvert}
        aria-controls="veldor-tiroir-plus"
        onClick={() => naviguer({ type: "basculerTiroirPlus" })}
      >
        <Icone nom="bouton-plus" />
        <span className="veldor-menu-libelle">Plus</span>
      </button>
    </nav>
  );
}
