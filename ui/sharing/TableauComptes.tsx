// Every account of the installation, with the collaborators' invitations,
// revocation and reactivation.
import type { Compte } from "../access/comptes";
import { libelleRole } from "../access/roles";

export interface ProprietesTableauComptes {
  comptes: readonly Compte[];
  inviter: (compte: Compte) => void;
  basculerActivation: (compte: Compte) => void;
}

function PremierAcces({ compte }: { compte: Compte }) {
  if (compte.role === "proprietaire") return <>—</>;
  return compte.premier_acces === true ? (
    <span className="veldor-badge veldor-badge-orange">À personnaliser</span>
  ) : (
    <span className="veldor-badge veldor-badge-vert">Personnalisé</span>
  );
}

export function TableauComptes({ comptes, inviter, basculerActivation }: ProprietesTableauComptes) {
  return (
    <div className="veldor-partage-defilement" tabIndex={0} role="region" aria-label="Comptes de l'équipe">
      <table className="veldor-partage-table" aria-label="Comptes de l'équipe">
        <thead>
          <tr>
            <th>Identifiant</th>
            <th>Nom</th>
            <th>Rôle</th>
            <th>Premier accès</th>
            <th>Statut</th>
            <th>Actions</th>
          </tr>
        </thead>
        <tbody>
          {comptes.map((compte) => (
            <tr key={compte.id}>
              <td>{compte.identifiant}</td>
              <td>{compte.nom_complet}</td>
              <td>{libelleRole(compte.role)}</td>
              <td>
                <PremierAcces compte={compte} />
              </td>
              <td>
                {compte.actif === true ? (
                  <span className="veldor-badge veldor-badge-vert">Actif</span>
                ) : (
                  <span className="veldor-badge veldor-badge-rouge">Révoqué</span>
                )}
              </td>
              <td>
                {compte.role === "proprietaire" ? (
                  "Maître"
                ) : (
                  <span className="veldor-actions">
                    {compte.actif === true && (
                      <button type="button" className="veldor-action" onClick={() => inviter(compte)}>
                        Inviter (15 min)
                      </button>
                    )}
                    {compte.actif === true ? (
                      <button type="button" className="veldor-action veldor-action-destructive" onClick={() => basculerActivation(compte)}>
                        Révoquer
                      </button>
                    ) : (
                      <button type="button" className="veldor-action" onClick={() => basculerActivation(compte)}>
                        Réactiver
                      </button>
                    )}
                  </span>
                )}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
