// The identifiers and addresses the host holds back after wrong sign-in
// attempts, read again every few seconds while the team screen is open,
// each with a button that lets it try again at once.
import { useCallback, useEffect, useState } from "react";
import { blocagesWifi, leverBlocageWifi, libelleBlocage, type BlocageWifi } from "./blocages";
import { heureAvecSecondes } from "./partage";

const RELECTURE_MS = 5000;

export function ListeBlocages({ annoncer }: { annoncer: (message: string) => void }) {
  const [blocages, setBlocages] = useState<BlocageWifi[]>([]);

  const relire = useCallback(async () => {
    try {
      setBlocages(await blocagesWifi());
    } catch {
      // The next reading tries again; the list stays as it was.
    }
  }, []);

  useEffect(() => {
    void relire();
    const minuterie = setInterval(() => void relire(), RELECTURE_MS);
    return () => clearInterval(minuterie);
  }, [relire]);

  async function lever(blocage: BlocageWifi) {
    try {
      const leve = await leverBlocageWifi(blocage.cle);
      annoncer(leve ? `Blocage levé : ${libelleBlocage(blocage)} peut réessayer.` : `${libelleBlocage(blocage)} n'était plus bloqué.`);
    } catch {
      annoncer("Le blocage n'a pas pu être levé. Réessayez.");
    }
    await relire();
  }

  if (blocages.length === 0) return null;
  return (
    <div className="veldor-partage-appareils veldor-partage-blocages">
      <h3>Tentatives de connexion bloquées ({blocages.length})</h3>
      <p>Après plusieurs codes erronés, ces identifiants et appareils doivent attendre avant de réessayer.</p>
      <div className="veldor-partage-defilement" tabIndex={0} role="region" aria-label="Tentatives de connexion bloquées">
        <table className="veldor-partage-table">
          <thead>
            <tr>
              <th>Bloqué</th>
              <th>Échecs</th>
              <th>Jusqu'à</th>
              <th>Action</th>
            </tr>
          </thead>
          <tbody>
            {blocages.map((blocage) => (
              <tr key={`${blocage.type}:${blocage.cle}`}>
                <td>{libelleBlocage(blocage)}</td>
                <td>{blocage.echecs}</td>
                <td>{heureAvecSecondes(blocage.jusqu_a_ms)}</td>
                <td>
                  <button type="button" className="veldor-action" onClick={() => void lever(blocage)}>
                    Lever le blocage
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
