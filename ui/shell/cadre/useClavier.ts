// Sets `veldor-kb-open` on the document root while a phone's keyboard is open.
import { useEffect } from "react";
import { clavierOuvert, type ElementFocalisable } from "./clavier";

export function useClavier(): void {
  useEffect(() => {
    const racine = document.documentElement;
    const evaluer = (elementActif: ElementFocalisable | null = document.activeElement) => {
      const ouvert = clavierOuvert({
        largeurFenetre: window.innerWidth,
        hauteurFenetre: window.innerHeight,
        hauteurVisible: window.visualViewport?.height,
        elementActif,
      });
      racine.classList.toggle("veldor-kb-open", ouvert);
    };
    const surRedimensionnement = () => evaluer();
    const surFocus = (evenement: FocusEvent) => evaluer(evenement.target instanceof Element ? evenement.target : null);
    let attente: ReturnType<typeof setTimeout> | undefined;
    // The next field may take the focus just after: look again a moment later.
    const surPerte = () => {
      clearTimeout(attente);
      attente = setTimeout(() => evaluer(), 40);
    };
    window.visualViewport?.addEventListener("resize", surRedimensionnement);
    window.addEventListener("resize", surRedimensionnement);
    document.addEventListener("focusin", surFocus);
    document.addEventListener("focusout", surPerte);
    evaluer();
    return () => {
      clearTimeout(attente);
      window.visualViewport?.removeEventListener("resize", surRedimensionnement);
      window.removeEventListener("resize", surRedimensionnement);
      document.removeEventListener("focusin", surFocus);
      document.removeEventListener("focusout", surPerte);
      racine.classList.remove("veldor-kb-open");
    };
  }, []);
}
