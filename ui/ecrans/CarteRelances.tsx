import { useId, useState, type FormEvent } from "react";
import { catalogueModules, DELAI_RELANCE_DEFAUT, statutsEnAttente, type IdModule } from "../catalogue";
import { DELAI_RELANCE_MAX, modulesRelancables, type Structure } from "../socle/structure";
import { CarteParametres, type Enregistreur } from "./CarteParametres";
import { ChampSaisie } from "./Champs";
import { MessageErreur } from "../socle/MessageErreur";

interface ProprietesCarteRelances {
  structure: Structure;
  enregistrer: Enregistreur;
}

const modules = catalogueModules.filter((module) => modulesRelancables.includes(module.id));

/** The typed delays, each kept only when it is a whole number of days in range. */
function delaisLus(saisies: Partial<Record<IdModule, string>>): Partial<Record<IdModule, number>> | null {
  const delais: Partial<Record<IdModule, number>> = {};
  for (const module of modules) {
    const nombre = Number(saisies[module.id]);
    if (!Number.isInteger(nombre) || nombre < 1 || nombre > DELAI_RELANCE_MAX) return null;
    delais[module.id] = nombre;
  }
  return delais;
}

/** Days without news before a waiting record shows under "À relancer", per module that waits for answers. */
export function CarteRelances({ structure, enregistrer }: ProprietesCarteRelances) {
  const id = useId();
  const [saisies, setSaisies] = useState<Partial<Record<IdModule, string>>>(() =>
    Object.fromEntries(modules.map((module) => [module.id, String(structure.delaisRelance[module.id] ?? DELAI_RELANCE_DEFAUT)])),
  );
  const [erreur, setErreur] = useState("");

  function soumettre(evenement: FormEvent) {
    evenement.preventDefault();
    const delaisRelance = delaisLus(saisies);
    if (!delaisRelance) {
      setErreur(`Chaque délai est un nombre entier de jours, de 1 à ${DELAI_RELANCE_MAX}.`);
      return;
    }
    setErreur("");
    void enregistrer({ ...structure, delaisRelance }, "Délais de relance enregistrés.");
  }

  return (
    <CarteParametres id="param-relances" titre="Relances des dossiers sans réponse">
      <p className="veldor-texte-secondaire">
        Une fiche qui attend une réponse ({modules.map((module) => `${module.nomCourt} : ${statutsEnAttente[module.id]!.join(", ")}`).join(" ; ")})
        apparaît dans « À relancer » du tableau de bord quand elle n'a pas changé depuis ce nombre de jours.
      </p>
      <form className="veldor-formulaire veldor-grille-champs" onSubmit={soumettre} noValidate>
        {modules.map((module) => (
          <ChampSaisie key={module.id} id={`${id}-${module.id}`} libelle={`${module.nomCourt} : relancer après (jours)`}>
            <input
              id={`${id}-${module.id}`}
              className="veldor-saisie"
              type="number"
              inputMode="numeric"
              min={1}
              max={DELAI_RELANCE_MAX}
              value={saisies[module.id] ?? ""}
              onChange={(e) => setSaisies({ ...saisies, [module.id]: e.target.value })}
            />
          </ChampSaisie>
        ))}
        <MessageErreur texte={erreur} />
        <div className="veldor-actions veldor-grille-pleine">
          <button type="submit" className="veldor-action veldor-action-primaire">
            Enregistrer les délais
          </button>
        </div>
      </form>
    </CarteParametres>
  );
}
