// Checks of files read back from disk: decrypting or parsing a file proves
// nothing about its shape, and a store must never be half-written by it.
import type { Fiche } from "../catalogue";

export function estObjet(valeur: unknown): valeur is Record<string, unknown> {
  return typeof valeur === "object" && valeur !== null && !Array.isArray(valeur);
}

/** An array of objects, each with a non-empty text `id`. */
export function estListeDeFiches(valeur: unknown): valeur is Fiche[] {
  return Array.isArray(valeur) && valeur.every((fiche) => estObjet(fiche) && typeof fiche.id === "string" && fiche.id !== "");
}
