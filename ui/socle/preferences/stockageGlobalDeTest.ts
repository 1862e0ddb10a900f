// Installs the local storage doubles of the preference tests as the global one.
import { vi } from "vitest";
import { stockageMemoire, stockageRefuse } from "./stockageDeTest";

/** A working local storage holding `initial`. */
export function installerStockage(initial: Record<string, string> = {}): Storage {
  const stockage = stockageMemoire();
  for (const [cle, valeur] of Object.entries(initial)) stockage.setItem(cle, valeur);
  vi.stubGlobal("localStorage", stockage);
  return stockage;
}

/** A local storage whose every call throws, as when site data is blocked. */
export function installerStockageEnPanne(): void {
  vi.stubGlobal("localStorage", stockageRefuse());
}
