export type CouleurStatut = "vert" | "orange" | "rouge" | "gris";

const COULEURS: readonly (readonly [RegExp, CouleurStatut])[] = [
  [/pay|valid|term|actif|service|confirm/, "vert"],
  [/attent|cours|bas|planif|garage|suivi/, "orange"],
  [/annul|rejet|retard|suspend/, "rouge"],
  [/archiv/, "gris"],
];

/** Colour of a status badge; null keeps the default blue. */
export function couleurStatut(statut: unknown): CouleurStatut | null {
  const texte = String(statut ?? "").toLowerCase();
  return COULEURS.find(([motif]) => motif.test(texte))?.[1] ?? null;
}
