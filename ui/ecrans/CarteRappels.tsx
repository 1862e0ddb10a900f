import { useState } from "react";
import { enregistrerRappelActif, lireEtatRappel } from "../socle/preferences/rappels";
import { CarteParametres } from "./CarteParametres";

/** The daily desktop reminder of deadlines and follow-ups, on this computer. */
export function CarteRappels({ annoncer }: { annoncer: (message: string) => void }) {
  const [actif, setActif] = useState(() => lireEtatRappel().actif);

  return (
    <CarteParametres id="param-rappels" titre="Rappels sur le bureau">
      <p className="veldor-texte-secondaire">
        Au démarrage puis une fois par jour, une notification du bureau liste les échéances en retard ou des deux
        prochains jours et les relances à faire. Rien n'est envoyé quand rien n'est dû.
      </p>
      <label>
        <input
          type="checkbox"
          checked={actif}
          onChange={(evenement) => {
            const coche = evenement.target.checked;
            enregistrerRappelActif(coche);
            setActif(coche);
            annoncer(coche ? "Rappels sur le bureau activés." : "Rappels sur le bureau désactivés.");
          }}
        />
        Me rappeler chaque jour les échéances et relances
      </label>
    </CarteParametres>
  );
}
