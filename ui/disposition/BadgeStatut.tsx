// The status badge of lists, sheets and the dashboard, coloured by the status rules.
import { couleurStatut } from "./statut";

export function BadgeStatut({ statut, petit = false }: { statut: string; petit?: boolean }) {
  return (
    <span className={petit ? "veldor-badge veldor-badge-petit" : "veldor-badge"} data-couleur={couleurStatut(statut) ?? undefined}>
      {statut}
    </span>
  );
}
