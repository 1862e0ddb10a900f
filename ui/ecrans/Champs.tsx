import type { CSSProperties, ReactNode } from "react";
import { libelleChoixPays, paysParCode, tablePays } from "../catalogue";

interface ProprietesChamp {
  id: string;
  libelle: string;
  style?: CSSProperties;
  children: ReactNode;
}

/** A label above its input; `id` is the input's. */
export function ChampSaisie({ id, libelle, style, children }: ProprietesChamp) {
  return (
    <label className="veldor-champ" htmlFor={id} style={style}>
      <span>{libelle}</span>
      {children}
    </label>
  );
}

/** The country list; an unknown code shows the Republic of the Congo, as it reads everywhere. */
export function ChoixPays({ id, code, onChange }: { id: string; code: string; onChange: (code: string) => void }) {
  return (
    <select id={id} className="veldor-saisie" value={paysParCode(code).code} onChange={(e) => onChange(e.target.value)}>
      {tablePays.map((pays) => (
        <option key={pays.code} value={pays.code}>
          {libelleChoixPays(pays)}
        </option>
      ))}
    </select>
  );
}
