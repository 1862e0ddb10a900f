// The sticky header of the main shell.
import { useLayoutEffect, useRef } from "react";
import { useShell } from "../../socle/ContexteShell";
import { Icone } from "../../socle/Icone";
import { ajusterTitre, libererTitre } from "./ajusterTitre";
import { LogoApplication, LogoEditeur, TitreApplication } from "../../socle/Logos";

export interface ProprietesEnTete {
  barreLateraleMasquee: boolean;
  basculerBarreLaterale: () => void;
}

/** On phones the one-line title shrinks to fit; elsewhere the style sheet's size applies. */
function useTitreAjuste(telephone: boolean) {
  const titre = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => {
    const element = titre.current;
    if (!element) return undefined;
    if (!telephone) {
      libererTitre(element);
      return undefined;
    }
    const ajuster = () => ajusterTitre(element, { minPx: 10, maxPx: 16.5 });
    ajuster();
    window.addEventListener("resize", ajuster);
    return () => window.removeEventListener("resize", ajuster);
  }, [telephone]);
  return titre;
}

export function EnTete({ barreLateraleMasquee, basculerBarreLaterale }: ProprietesEnTete) {
  const shell = useShell();
  const { navigation, compte, droits, invite, theme, telephone } = shell;
  const titre = useTitreAjuste(telephone);

  return (
    <header className="veldor-entete">
      <div className="veldor-entete-gauche">
        {navigation.ecran !== "accueil" && (
          <button type="button" className="veldor-bouton-icone veldor-tablet-only" aria-label="Retour" onClick={shell.demanderRetour}>
            <Icone nom="chevron-gauche" />
          </button>
        )}
        <button
          type="button"
          className="veldor-bouton-menu veldor-mobile-tablet-only"
          aria-label="Modules, menu principal"
          aria-expanded={navigation.tiroirModulesOuvert}
          aria-controls="veldor-tiroir-modules"
          onClick={() => shell.naviguer({ type: "basculerTiroirModules" })}
        >
          <Icone nom="menu" />
          <span>Modules</span>
        </button>
        <button type="button" className="veldor-bouton-menu veldor-desktop-only" onClick={basculerBarreLaterale}>
          <Icone nom="menu" />
          <span>{barreLateraleMasquee ? "Afficher menu" : "Masquer menu"}</span>
        </button>
        <LogoApplication />
        <LogoEditeur />
        <TitreApplication reference={titre} />
      </div>
      <div className="veldor-entete-droite">
        <button
          type="button"
          className="veldor-bouton-icone veldor-hide-phone"
          aria-label="Changer de thème"
          title="Changer de thème"
          onClick={shell.basculerTheme}
        >
          <Icone nom={theme === "clair" ? "mode-sombre" : "mode-clair"} />
        </button>
        {droits.peutGererParametres && !invite && (
          <button
            type="button"
            className="veldor-bouton-icone veldor-hide-phone"
            aria-label="Paramètres"
            title="Paramètres"
            onClick={() => shell.ouvrirEcran("parametres")}
          >
            <Icone nom="parametres" />
          </button>
        )}
        <button
          type="button"
          className="veldor-bouton-icone"
          aria-label={invite ? "Déconnecter la session Wi-Fi" : "Verrouiller la session"}
          title={invite ? `Déconnexion (${compte.identifiant})` : `Verrouiller (${compte.identifiant})`}
          onClick={shell.fermerSession}
        >
          <Icone nom="cadenas" />
        </button>
      </div>
    </header>
  );
}
