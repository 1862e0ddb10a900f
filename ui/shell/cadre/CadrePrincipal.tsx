// The frame around every screen of the main shell.
import { useRef, useState, type ReactNode } from "react";
import { useFocusTitreVue } from "../../accessibilite/focus";
import { BanniereInvite } from "../../sharing/invite/BanniereInvite";
import { useShell } from "../../socle/ContexteShell";
import { BarreContextuelle, BarreInferieure, BarreLaterale } from "./Barres";
import { EnTete } from "./EnTete";
import { TiroirModules, TiroirPlus } from "./Tiroirs";

function Bannieres() {
  const { modeFormation, quitterModeFormation, invite } = useShell();
  if (!modeFormation && !invite) return null;
  return (
    <div className="veldor-bannieres veldor-no-print">
      {invite && <BanniereInvite />}
      {modeFormation && (
        <div className="veldor-banniere veldor-banniere-formation" role="status">
          <span>Mode formation — Données fictives isolées</span>
          <button type="button" className="veldor-action" onClick={quitterModeFormation}>
            Revenir au mode opérationnel
          </button>
        </div>
      )}
    </div>
  );
}

interface ProprietesCadrePrincipal {
  children: ReactNode;
  /** The first screen takes the focus: the frame replaces another face, not the loading text. */
  focusAuMontage: boolean;
}

export function CadrePrincipal({ children, focusAuMontage }: ProprietesCadrePrincipal) {
  const [barreLateraleMasquee, setBarreLateraleMasquee] = useState(false);
  const ecranCourant = useRef<HTMLDivElement>(null);
  const { arrivees } = useShell().navigation;
  // Each arrival on a screen puts the focus on its heading, so that it is read out.
  useFocusTitreVue(ecranCourant, arrivees, { auMontage: focusAuMontage });
  return (
    <div className={barreLateraleMasquee ? "veldor-cadre veldor-barre-laterale-masquee" : "veldor-cadre"}>
      {/* Focus is moved by hand: a change of address would count as a step of the back history. */}
      <a
        className="veldor-lien-evitement veldor-no-print"
        href="#veldor-ecran-courant"
        onClick={(evenement) => {
          evenement.preventDefault();
          ecranCourant.current?.focus();
        }}
      >
        Aller au contenu
      </a>
      <Bannieres />
      <EnTete barreLateraleMasquee={barreLateraleMasquee} basculerBarreLaterale={() => setBarreLateraleMasquee((m) => !m)} />
      <TiroirModules />
      <div className="veldor-corps">
        <BarreLaterale />
        <div className="veldor-contenu">
          <BarreContextuelle />
          <div id="veldor-ecran-courant" ref={ecranCourant} className="veldor-ecran-courant" tabIndex={-1}>
            {children}
          </div>
        </div>
      </div>
      <TiroirPlus />
      <BarreInferieure />
    </div>
  );
}
