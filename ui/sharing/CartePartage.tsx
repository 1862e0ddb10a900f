// First card of the team screen: start or stop sharing, and the guest
// devices signed in, each with its revoke button, and the sign-ins held back.
import { useState } from "react";
import { libelleRole } from "../access/roles";
import { useShell } from "../socle/ContexteShell";
import { Icone } from "../socle/Icone";
import { revoquerAppareil } from "./equipe";
import { heureAvecSecondes } from "./partage";
import { ListeBlocages } from "./ListeBlocages";
import { usePartage } from "./ContextePartage";

export function CartePartage({ message, annoncer }: { message: string; annoncer: (message: string) => void }) {
  const { compte } = useShell();
  const { partage } = usePartage();
  const { etat } = partage;
  const [enCours, setEnCours] = useState(false);

  async function basculer() {
    setEnCours(true);
    try {
      annoncer(await partage.basculer());
    } finally {
      setEnCours(false);
    }
  }

  async function revoquer(session: (typeof etat.sessions)[number]) {
    const resultat = await revoquerAppareil(session, compte.identifiant);
    if (!resultat.ok) return;
    partage.retirerSession(session.token);
    annoncer(resultat.message);
  }

  return (
    <section className="veldor-panneau veldor-partage" aria-labelledby="veldor-partage-titre">
      <h2 id="veldor-partage-titre" className="veldor-panneau-titre">
        Partage Wi-Fi local multi-appareils
      </h2>
      <p>
        Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se connectent via leur
        navigateur ou QR Code sur le même réseau Wi-Fi.
      </p>
      <div className="veldor-partage-etat">
        <span className={etat.actif ? "veldor-badge veldor-badge-vert" : "veldor-badge veldor-badge-gris"} data-testid="badge-partage">
          {etat.actif ? `Actif · ${etat.url_base}` : "Serveur Wi-Fi arrêté"}
        </span>
        <button
          type="button"
          className={etat.actif ? "veldor-action veldor-action-destructive" : "veldor-action veldor-action-primaire"}
          disabled={enCours}
          onClick={() => void basculer()}
        >
          <Icone nom="equipe" />
          {etat.actif ? "Arrêter le partage Wi-Fi" : "Activer le partage Wi-Fi local"}
        </button>
      </div>
      {message !== "" && (
        <div className="veldor-partage-message veldor-equipe-message" role="status">
          <p>{message}</p>
        </div>
      )}
      {etat.actif && (
        <div className="veldor-partage-appareils">
          <h3>Appareils secondaires connectés ({etat.sessions.length})</h3>
          {etat.sessions.length === 0 ? (
            <p>
              Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et partagez-lui son QR Code ou son
              lien d'invitation (15 min).
            </p>
          ) : (
            <div className="veldor-partage-defilement" tabIndex={0} role="region" aria-label="Appareils secondaires connectés">
              <table className="veldor-partage-table">
                <thead>
                  <tr>
                    <th>Collaborateur</th>
                    <th>Rôle</th>
                    <th>Appareil</th>
                    <th>Dernière activité</th>
                    <th>Action</th>
                  </tr>
                </thead>
                <tbody>
                  {etat.sessions.map((session) => (
                    <tr key={session.token}>
                      <td>
                        {session.nom_complet} ({session.identifiant})
                      </td>
                      <td>{libelleRole(session.role)}</td>
                      <td>{session.device_label}</td>
                      <td>{heureAvecSecondes(session.derniere_activite_ms)}</td>
                      <td>
                        <button type="button" className="veldor-action veldor-action-destructive" onClick={() => void revoquer(session)}>
                          Révoquer cet appareil
                        </button>
                      </td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </div>
          )}
        </div>
      )}
      {etat.actif && <ListeBlocages annoncer={annoncer} />}
    </section>
  );
}
