/**
 * Code proposed for a new record: prefix, year, and the last four digits of
 * the clock in milliseconds (they repeat every ten seconds; the key is `id`).
 */
export function genererCode(prefixe: string): (maintenant?: Date) => string {
  return (maintenant = new Date()) =>
    `${prefixe}-${maintenant.getFullYear()}-${String(maintenant.getTime()).slice(-4)}`;
}
