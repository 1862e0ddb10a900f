// Root of the interface: the loading text until start-up ends, then the shell.
import { useEffect, useState } from "react";
import { Coquille } from "./Coquille";
import { demarrer, type EtatDemarrage } from "./demarrage/demarrage";
import { NOM_APPLICATION } from "../socle/identite";
import { MessageErreur } from "../socle/MessageErreur";

export function Chargement({ erreur = "" }: { erreur?: string }) {
  return (
    <div className="veldor-chargement">
      <p>Chargement de {NOM_APPLICATION}...</p>
      <MessageErreur texte={erreur} />
    </div>
  );
}

export function Application() {
  const [etat, setEtat] = useState<EtatDemarrage | null>(null);
  const [erreur, setErreur] = useState("");

  useEffect(() => {
    let actif = true;
    demarrer().then(
      (resultat) => actif && setEtat(resultat),
      // Without its local database the application cannot show anything safely.
      () =>
        actif &&
        setErreur(
          "Les données locales n'ont pas pu être ouvertes. Fermez les autres fenêtres de l'application, puis relancez-la.",
        ),
    );
    return () => {
      actif = false;
    };
  }, []);

  if (!etat) return <Chargement erreur={erreur} />;
  return <Coquille initial={etat} />;
}
