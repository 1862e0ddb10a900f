import { CLASSE_ESPACE_LIGNES } from "./useFenetreLignes";

/** A row as tall as the rows it stands in for; nothing when there are none. */
export function EspaceLignes({ hauteur, colonnes }: { hauteur: number; colonnes: number }) {
  if (hauteur <= 0) return null;
  return (
    <tr className={CLASSE_ESPACE_LIGNES} aria-hidden="true">
      <td colSpan={colonnes} style={{ height: hauteur }} />
    </tr>
  );
}
