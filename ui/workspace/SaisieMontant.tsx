import { useState } from "react";
import { formaterNombreSaisie, lireNombreSaisi } from "../catalogue";

interface ProprietesSaisieMontant {
  id: string;
  valeur: unknown;
  placeholder?: string;
  invalide?: boolean;
  idDescription?: string;
  onChange: (valeur: number | "") => void;
}

/**
 * Amount input: shows what is typed while it has the focus, the grouped whole
 * number otherwise, and hands on the whole number read from each keystroke.
 */
export function SaisieMontant({ id, valeur, placeholder, invalide, idDescription, onChange }: ProprietesSaisieMontant) {
  const [saisie, setSaisie] = useState<string | null>(null);
  return (
    <input
      id={id}
      className="veldor-mod-input veldor-mod-input-montant"
      type="text"
      inputMode="numeric"
      autoComplete="off"
      placeholder={placeholder}
      value={saisie ?? formaterNombreSaisie(valeur, false)}
      aria-invalid={invalide || undefined}
      aria-describedby={idDescription}
      onFocus={() => setSaisie(formaterNombreSaisie(valeur, true))}
      onBlur={() => setSaisie(null)}
      onChange={(e) => {
        setSaisie(e.target.value);
        onChange(lireNombreSaisi(e.target.value));
      }}
    />
  );
}
