// The two floating drawers: modules (top left) and "Plus" (bottom right).
import { useRef } from "react";
import { usePiegeFocus } from "../../accessibilite/focus";
import { useShell } from "../../socle/ContexteShell";
import { EntreesSession, SectionsTiroir } from "./ElementsMenu";
import { sectionsTiroirModules, sectionsTiroirPlus, type SectionMenu } from "./menus";

/** A click beside an open drawer closes it. */
function VoileTiroir() {
  const { naviguer } = useShell();
  return <div className="veldor-voile" aria-hidden="true" onClick={() => naviguer({ type: "fermerTiroirs" })} />;
}

interface ProprietesTiroir {
  id: string;
  libelle: string;
  classe: string;
  ouvert: boolean;
  sections: SectionMenu[];
  titreSession: string;
  libelleVerrou: { invite: string; proprietaire: string };
}

// While open, the drawer keeps the keyboard; Escape closes it and the focus goes back to its button.
function Tiroir({ id, libelle, classe, ouvert, sections, titreSession, libelleVerrou }: ProprietesTiroir) {
  const { naviguer } = useShell();
  const refTiroir = useRef<HTMLElement>(null);
  usePiegeFocus(refTiroir, {
    actif: ouvert,
    onEchap: () => naviguer({ type: "fermerTiroirs" }),
    focusInitial: () => refTiroir.current?.querySelector<HTMLElement>("[aria-current=page], button") ?? null,
  });
  if (!ouvert) return null;
  return (
    <>
      <VoileTiroir />
      <nav ref={refTiroir} id={id} className={`veldor-tiroir ${classe}`} aria-label={libelle} tabIndex={-1}>
        <SectionsTiroir sections={sections} />
        <EntreesSession titre={titreSession} libelleVerrou={libelleVerrou} />
      </nav>
    </>
  );
}

export function TiroirModules() {
  const { navigation, droits, invite } = useShell();
  return (
    <Tiroir
      id="veldor-tiroir-modules"
      libelle="Menu principal"
      classe="veldor-tiroir-modules"
      ouvert={navigation.tiroirModulesOuvert}
      sections={sectionsTiroirModules({ droits, invite })}
      titreSession="Session & Affichage"
      libelleVerrou={{ invite: "Déconnexion Wi-Fi", proprietaire: "Verrouiller la session" }}
    />
  );
}

export function TiroirPlus() {
  const { navigation, droits, invite } = useShell();
  return (
    <Tiroir
      id="veldor-tiroir-plus"
      libelle="Menu Plus"
      classe="veldor-tiroir-plus"
      ouvert={navigation.tiroirPlusOuvert}
      sections={sectionsTiroirPlus({ droits, invite })}
      titreSession="Affichage & Session"
      libelleVerrou={{ invite: "Déconnexion Wi-Fi", proprietaire: "Verrouiller" }}
    />
  );
}
