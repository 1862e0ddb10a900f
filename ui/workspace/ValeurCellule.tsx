import { estChampMontant, formaterMontant, type DefinitionChamp } from "../catalogue";
import { BadgeStatut } from "../disposition";
import { Icone } from "../socle/Icone";

export function BadgeExemple({ court = false }: { court?: boolean }) {
  return <span className="veldor-badge veldor-badge-exemple">{court ? "EX" : "EXEMPLE"}</span>;
}

/** The paper-clip of a row whose record has attachments. */
export function BadgeTrombone({ nombre }: { nombre: number | undefined }) {
  if (!nombre) return null;
  const texte = `${nombre} pièce(s) jointe(s)`;
  return (
    <span className="veldor-badge-trombone" role="img" aria-label={texte} title={texte}>
      <Icone nom="trombone" taille={14} />
      {nombre}
    </span>
  );
}

const estVide = (valeur: unknown): boolean => valeur === undefined || valeur === null || valeur === "";

/** A stored value as text: amounts with the currency, anything else as it is. */
export function texteValeur(champ: Pick<DefinitionChamp, "cle" | "type"> | undefined, valeur: unknown, devise: string): string {
  if (champ && estChampMontant(champ.cle, champ.type)) return formaterMontant(valeur, devise);
  return estVide(valeur) ? "" : String(valeur);
}

interface ProprietesValeur {
  champ: Pick<DefinitionChamp, "cle" | "type"> | undefined;
  valeur: unknown;
  devise: string;
  petit?: boolean;
}

/** A status as its badge, an amount formatted, anything else as text. */
export function ValeurCellule({ champ, valeur, devise, petit = false }: ProprietesValeur) {
  if (champ?.type === "statut" && !estVide(valeur)) return <BadgeStatut statut={String(valeur)} petit={petit} />;
  return <>{texteValeur(champ, valeur, devise)}</>;
}
