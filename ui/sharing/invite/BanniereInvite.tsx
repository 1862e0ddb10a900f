// The guest's connection banner above the header: online or offline, who is
// signed in, and the changes waiting for the owner's server.
import { libelleRole } from "../../access/roles";
import { useShell } from "../../socle/ContexteShell";
import "./invite.css";
import { usePartage } from "../ContextePartage";

export function BanniereInvite() {
  const { compte, fermerSession } = useShell();
  const { sessionInvite } = usePartage();
  const { enLigne, file, synchroniser } = sessionInvite;
  return (
    <div className={enLigne ? "veldor-banniere veldor-banniere-wifi" : "veldor-banniere veldor-banniere-wifi veldor-hors-ligne"} role="status">
      <span>
        {enLigne ? "Connecté au Wi-Fi équipe" : "Hors ligne (brouillons locaux actifs)"} · {compte.nom_complet} ({libelleRole(compte.role)})
        {file.length > 0 && <strong> · {file.length} opération(s) en attente</strong>}
      </span>
      <span className="veldor-banniere-actions">
        <button type="button" className="veldor-action" onClick={() => void synchroniser()}>
          Synchroniser
        </button>
        <button type="button" className="veldor-action" onClick={fermerSession}>
          Déconnexion
        </button>
      </span>
    </div>
  );
}
