// Screens that start-up does not draw: each is its own script, loaded the
// first time it opens, so the first screen carries only what it shows.
import { lazy } from "react";
import { auRepos } from "../socle/auRepos";

const chargerEcranModule = () => import("../workspace/EcranModule");

export const EcranModule = lazy(() => chargerEcranModule().then((m) => ({ default: m.EcranModule })));

/**
 * The module screen is the one opened most: its script is loaded as soon as
 * the page is idle after the main frame is drawn, so its first opening does
 * not wait for it. Answers what cancels it.
 */
export function prechargerEcranModule(): () => void {
  return auRepos(() => void chargerEcranModule().catch(() => undefined));
}
export const EcranEquipe = lazy(() => import("../sharing/EcranEquipe").then((m) => ({ default: m.EcranEquipe })));
export const EcranAide = lazy(() => import("../ecrans/EcranAide").then((m) => ({ default: m.EcranAide })));
export const EcranAPropos = lazy(() => import("../ecrans/EcranAPropos").then((m) => ({ default: m.EcranAPropos })));
export const EcranJournal = lazy(() => import("../ecrans/EcranJournal").then((m) => ({ default: m.EcranJournal })));
export const EcranParametres = lazy(() =>
  import("../ecrans/EcranParametres").then((m) => ({ default: m.EcranParametres })),
);
export const EcranFormation = lazy(() =>
  import("../formation/EcranFormation").then((m) => ({ default: m.EcranFormation })),
);
