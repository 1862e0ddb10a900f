// The two floating drawers: modules (top left) and "Plus" (bottom right).
import { useEffect } from "react";
import { useShell } from "../ContexteShell";
import { EntreesSession, SectionsTiroir } from "./ElementsMenu";
import { sectionsTiroirModules, sectionsTiroirPlus } from "./menus";

/** A click beside an open drawer, or Escape, closes it. */
function VoileTiroir() {
  const { naviguer } = useShell();
  useEffect(() => {
    const surTouche = (evenement: KeyboardEvent) => {
      if (evenement.key === "Escape") naviguer({ type: "fermerTiroirs" });
    };
    window.addEventListener("keydown", surTouche);
    return () => window.removeEventListener("keydown", surTouche);
  }, [naviguer]);
  return <div className="veldor-voile" aria-hidden="true" onClick={() => naviguer({ type: "fermerTiroirs" })} />;
}

export function TiroirModules() {
  const { navigation, droits, invite } = useShell();
  if (!navigation.tiroirModulesOuvert) return null;
  return (
    <>
      <VoileTiroir />
      <nav id="veldor-tiroir-modules" className="veldor-tiroir veldor-tiroir-modules" aria-label="Menu principal">
        <SectionsTiroir sections={sectionsTiroirModules({ droits, invite })} />
        <EntreesSession
          titre="Session & Affichage"
          libelleVerrou={{ invite: "Déconnexion Wi-Fi", proprietaire: "Verrouiller la session" }}
        />
      </nav>
    </>
  );
}

export function TiroirPlus() {
  const { navigation, droits, invite } = useShell();
  if (!navigation.tiroirPlusOuvert) return null;
  return (
    <>
      <VoileTiroir />
      <nav id="veldor-tiroir-plus" className="veldor-tiroir veldor-tiroir-plus" aria-label="Menu Plus">
        <SectionsTiroir sections={sectionsTiroirPlus({ droits, invite })} />
        <EntreesSession titre="Affichage & Session" libelleVerrou={{ invite: "Déconnexion Wi-Fi", proprietaire: "Verrouiller" }} />
      </nav>
    </>
  );
}
