// Local storage doubles for unit tests under Node, which has none.
import { vi } from "vitest";

class StockageMemoire implements Storage {
  private readonly valeurs = new Map<string, string>();

  get length(): number {
    return this.valeurs.size;
  }
  clear(): void {
    this.valeurs.clear();
  }
  getItem(cle: string): string | null {
    return this.valeurs.get(cle) ?? null;
  }
  key(position: number): string | null {
    return [...this.valeurs.keys()][position] ?? null;
  }
  removeItem(cle: string): void {
    this.valeurs.delete(cle);
  }
  setItem(cle: string, valeur: string): void {
    this.valeurs.set(cle, String(valeur));
  }
}

/** A working local storage holding `initial`. */
export function installerStockage(initial: Record<string, string> = {}): Storage {
  const stockage = new StockageMemoire();
  for (const [cle, valeur] of Object.entries(initial)) stockage.setItem(cle, valeur);
  vi.stubGlobal("localStorage", stockage);
  return stockage;
}

/** A local storage whose every call throws, as when site data is blocked. */
export function installerStockageEnPanne(): void {
  const panne = (): never => {
    throw new DOMException("Accès au stockage refusé", "SecurityError");
  };
  vi.stubGlobal("localStorage", { getItem: panne, setItem: panne, removeItem: panne, clear: panne, key: panne, length: 0 });
}
