// Where the keyboard focus goes. A dialog or sheet keeps it inside while it is
// open, closes with Escape and hands it back to what opened it; a new view
// takes it on its heading, which a screen reader then reads out.
import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";

export interface OptionsPiegeFocus {
  /** True by default; false releases the focus as an unmount would. */
  actif?: boolean;
  onEchap?: () => void;
  /** The element to start on; else the first field, else the container. */
  focusInitial?: () => HTMLElement | null;
}

/** Marks the heading of a view when it is not the first heading of its container. */
const ATTRIBUT_TITRE_VUE = "data-titre-vue";

const TABULABLES = [
  "a[href]",
  "button:not([disabled])",
  "input:not([disabled]):not([type=hidden])",
  "select:not([disabled])",
  "textarea:not([disabled])",
  "summary",
  "[tabindex]:not([tabindex='-1'])",
  "[contenteditable='true']",
].join(", ");

const CHAMPS = "input:not([disabled]):not([type=hidden]), select:not([disabled]), textarea:not([disabled])";

/** Where a tabbable element stands against the focused one, in document order. */
export type PlaceTabulable = "avant" | "actif" | "apres";

/**
 * The index Tab (or Shift+Tab) moves to among a container's tabbable
 * elements, wrapping at both ends; null when there is none.
 */
export function cibleTabulation(places: readonly PlaceTabulable[], arriere: boolean): number | null {
  const nombre = places.length;
  if (nombre === 0) return null;
  const actif = places.indexOf("actif");
  if (actif !== -1) return (actif + (arriere ? nombre - 1 : 1)) % nombre;
  if (arriere) {
    const precedent = places.lastIndexOf("avant");
    return precedent === -1 ? nombre - 1 : precedent;
  }
  const suivant = places.indexOf("apres");
  return suivant === -1 ? 0 : suivant;
}

/**
 * The stack of open traps with a new one placed: above the others, but below
 * any trap it contains, since a child's effects run before its parent's.
 */
export function placerDansPile<T>(pile: readonly T[], nouveau: T, contient: (exterieur: T, interieur: T) => boolean): T[] {
  const index = pile.findIndex((existant) => contient(nouveau, existant));
  return index === -1 ? [...pile, nouveau] : [...pile.slice(0, index), nouveau, ...pile.slice(index)];
}

interface Piege {
  conteneur: HTMLElement;
  echap: RefObject<(() => void) | undefined>;
}

let pile: Piege[] = [];
let dernierTitre: HTMLElement | null = null;

const sommet = (): Piege | undefined => pile[pile.length - 1];

function estVisible(element: HTMLElement): boolean {
  return element.isConnected && element.getClientRects().length > 0 && !element.closest("[inert], [hidden]");
}

// A control taken out of the Tab order (the other days of a grid with one roving stop) stays out of it.
function tabulables(conteneur: HTMLElement): HTMLElement[] {
  return [...conteneur.querySelectorAll<HTMLElement>(TABULABLES)].filter(
    (element) => estVisible(element) && element.getAttribute("tabindex") !== "-1",
  );
}

function placeContre(actif: Element | null, element: HTMLElement): PlaceTabulable {
  if (actif === element) return "actif";
  if (!actif) return "apres";
  return actif.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING ? "apres" : "avant";
}

function focaliser(element: HTMLElement, sansDefilement = false): void {
  if (!element.matches(TABULABLES) && !element.hasAttribute("tabindex")) element.tabIndex = -1;
  element.focus({ preventScroll: sansDefilement });
}

function surTouche(evenement: KeyboardEvent): void {
  const piege = sommet();
  // What a control inside handled (a date picker's Escape, a list's arrows) goes no further.
  if (!piege || evenement.defaultPrevented) return;
  if (evenement.key === "Escape") {
    const echap = piege.echap.current;
    if (!echap) return;
    evenement.preventDefault();
    evenement.stopPropagation();
    echap();
    return;
  }
  if (evenement.key !== "Tab" || evenement.altKey || evenement.ctrlKey || evenement.metaKey) return;
  evenement.preventDefault();
  const liste = tabulables(piege.conteneur);
  const actif = document.activeElement;
  const index = cibleTabulation(
    liste.map((element) => placeContre(actif, element)),
    evenement.shiftKey,
  );
  const cible = index === null ? piege.conteneur : liste[index];
  if (cible) focaliser(cible);
}

// A click or a screen reader may put the focus behind the dialog: it comes back inside.
function surFocus(evenement: FocusEvent): void {
  const piege = sommet();
  const cible = evenement.target;
  if (!piege || !(cible instanceof Node) || piege.conteneur.contains(cible)) return;
  focaliser(tabulables(piege.conteneur)[0] ?? piege.conteneur);
}

function empiler(piege: Piege): void {
  if (pile.length === 0) {
    document.addEventListener("keydown", surTouche);
    document.addEventListener("focusin", surFocus);
  }
  pile = placerDansPile(pile, piege, (exterieur, interieur) => exterieur.conteneur.contains(interieur.conteneur));
}

function depiler(piege: Piege): void {
  pile = pile.filter((present) => present !== piege);
  if (pile.length > 0) return;
  document.removeEventListener("keydown", surTouche);
  document.removeEventListener("focusin", surFocus);
}

/** The heading of the current view, else the page's first visible main heading. */
function titreDeRepli(): HTMLElement | null {
  if (dernierTitre && estVisible(dernierTitre)) return dernierTitre;
  return [...document.querySelectorAll<HTMLElement>("h1")].find(estVisible) ?? null;
}

function replierSiPerdu(): void {
  const actif = document.activeElement;
  if (actif !== null && actif !== document.body) return;
  const titre = titreDeRepli();
  if (titre) focaliser(titre, true);
}

// The dialog's own action may remove its opener a moment later (the row of a
// deleted record): the focus must not fall to the page's body with it.
function suivreDisparition(cible: HTMLElement): void {
  const observateur = new MutationObserver(() => {
    if (cible.isConnected) return;
    arreter();
    replierSiPerdu();
  });
  const arreter = () => {
    observateur.disconnect();
    cible.removeEventListener("focusout", surSortie);
  };
  const surSortie = () => {
    arreter();
    queueMicrotask(() => {
      if (!cible.isConnected) replierSiPerdu();
    });
  };
  observateur.observe(document.body, { childList: true, subtree: true });
  cible.addEventListener("focusout", surSortie);
}

function rendreFocus(precedent: HTMLElement | null): void {
  if (precedent && estVisible(precedent) && !precedent.matches(":disabled")) {
    precedent.focus();
    suivreDisparition(precedent);
    return;
  }
  // What opened the dialog is gone (a deleted row, a closed view): the view's heading, without scrolling.
  replierSiPerdu();
}

/**
 * While active and mounted, the container holds the focus: it moves in, Tab
 * and Shift+Tab cycle inside, Escape calls `onEchap` (and only this dialog's),
 * and when it ends the focus goes back to where it was before.
 */
export function usePiegeFocus(
  ref: RefObject<HTMLElement | null>,
  { actif = true, onEchap, focusInitial }: OptionsPiegeFocus,
): void {
  const echap = useRef(onEchap);
  const initial = useRef(focusInitial);
  useLayoutEffect(() => {
    echap.current = onEchap;
    initial.current = focusInitial;
  });

  useEffect(() => {
    const conteneur = ref.current;
    if (!actif || !conteneur) return undefined;
    const avant = document.activeElement;
    const precedent = avant instanceof HTMLElement && avant !== document.body && !conteneur.contains(avant) ? avant : null;
    const piege: Piege = { conteneur, echap };
    empiler(piege);
    if (!conteneur.contains(document.activeElement)) {
      focaliser(initial.current?.() ?? conteneur.querySelector<HTMLElement>(CHAMPS) ?? conteneur);
    }
    return () => {
      depiler(piege);
      const actuel = document.activeElement;
      // Only a focus left inside the dialog, or lost with it, is given back.
      const perdu = actuel === null || actuel === document.body || conteneur.contains(actuel);
      if (perdu) rendreFocus(precedent);
    };
  }, [actif, ref]);
}

export interface OptionsFocusTitre {
  /** Also when the component first appears (a screen that replaces another). */
  auMontage?: boolean;
  /** Keeps the scroll position, when the view restores its own. */
  sansDefilement?: boolean;
}

// A heading hidden at this width (display: none) cannot take the focus: the next one does.
function titreDans(racine: HTMLElement): HTMLElement | null {
  const selecteurs = [`[${ATTRIBUT_TITRE_VUE}]`, "h1", "h2"];
  if (racine.matches(selecteurs.join(", "))) return racine;
  for (const selecteur of selecteurs) {
    const titre = [...racine.querySelectorAll<HTMLElement>(selecteur)].find(estVisible);
    if (titre) return titre;
  }
  return null;
}

/**
 * Moves the focus to the heading of the view inside `racine` (the element
 * itself when it is a heading), waiting for it when the view's code is still
 * on its way. Answers the cancellation.
 */
function focaliserTitreVue(racine: HTMLElement, { sansDefilement = false }: OptionsFocusTitre = {}): () => void {
  const essayer = (): boolean => {
    const titre = titreDans(racine);
    if (!titre) return false;
    dernierTitre = titre;
    focaliser(titre, sansDefilement);
    return true;
  };
  if (essayer()) return () => undefined;
  const observateur = new MutationObserver(() => {
    if (essayer()) observateur.disconnect();
  });
  observateur.observe(racine, { childList: true, subtree: true });
  return () => observateur.disconnect();
}

/** Each new value of `cle` is a new view: its heading takes the focus. */
export function useFocusTitreVue(ref: RefObject<HTMLElement | null>, cle: unknown, options: OptionsFocusTitre = {}): void {
  const { auMontage = false, sansDefilement = false } = options;
  // The view last seen, so that an effect run again for the same view moves nothing.
  const vue = useRef<{ cle: unknown } | null>(null);
  useEffect(() => {
    const nouvelle = vue.current === null ? auMontage : !Object.is(vue.current.cle, cle);
    vue.current = { cle };
    const racine = ref.current;
    if (!nouvelle || !racine) return undefined;
    return focaliserTitreVue(racine, { sansDefilement });
  }, [cle, ref, auMontage, sansDefilement]);
}
