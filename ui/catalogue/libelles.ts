export interface AbreviationLibelle {
  /** Source of a regular expression applied to every occurrence, ignoring case. */
  readonly source: string;
  readonly remplacement: string;
}

/** Replacements that shorten a field label, applied in this order. */
export const abreviationsLibelles: readonly AbreviationLibelle[] = [
  { source: String.raw`\s*\([^)]*(?:FCFA|XAF|XOF|CDF|USD|EUR|F\s*CFA)[^)]*\)`, remplacement: "" },
  { source: String.raw`\s*\([^)]*\)`, remplacement: "" },
  { source: String.raw`\bNum[ée]ro\s+d['’]`, remplacement: "N° " },
  { source: String.raw`\bNum[ée]ro\s+de\s+la\s+`, remplacement: "N° " },
  { source: String.raw`\bNum[ée]ro\s+du\s+`, remplacement: "N° " },
  { source: String.raw`\bNum[ée]ro\s+de\s+`, remplacement: "N° " },
  { source: String.raw`\bNum[ée]ro\s+`, remplacement: "N° " },
  { source: String.raw`\bDate\s+d['’]expiration\s+(?:de\s+l['’]|de\s+la\s+|du\s+)?`, remplacement: "Fin " },
  { source: String.raw`\bDate\s+de\s+mise\s+en\s+`, remplacement: "Date " },
  { source: String.raw`\bDate\s+pr[ée]vue\s+de\s+`, remplacement: "Date " },
  { source: String.raw`\bMontant\s+total\s+`, remplacement: "Total " },
  { source: String.raw`\bMontant\s+restant\s+[àa]\s+`, remplacement: "Reste à " },
  { source: String.raw`\bMontant\s+du\s+`, remplacement: "" },
  { source: String.raw`\bMontant\s+de\s+la\s+`, remplacement: "" },
  { source: String.raw`\bMontant\s+des\s+`, remplacement: "" },
  { source: String.raw`\bQuantit[ée]\s+totale\s+`, remplacement: "Qté " },
  { source: String.raw`\bNombre\s+total\s+de\s+`, remplacement: "Nb " },
  { source: String.raw`\bNombre\s+de\s+`, remplacement: "Nb " },
  { source: String.raw`\bR[ée]f[ée]rence\s+(?:du\s+|de\s+la\s+|d['’])?`, remplacement: "Réf. " },
  { source: String.raw`\br[ée]capitulative\s+`, remplacement: "" },
  { source: String.raw`\bd[ée]ductibles\s+admises\b`, remplacement: "déductibles" },
  { source: String.raw`\br[ée]elle\s+du\s+`, remplacement: "" },
  { source: String.raw`\bcalcul[ée]e?\b`, remplacement: "" },
  { source: String.raw`\bactuellement\s+`, remplacement: "" },
  { source: String.raw`\bconcern[ée]e?s?\b`, remplacement: "" },
  { source: String.raw`\bofficielle?\b`, remplacement: "" },
  { source: String.raw`\bconstat[ée]e?s?\b`, remplacement: "" },
  { source: String.raw`\benregistr[ée]e?s?\b`, remplacement: "" },
  { source: String.raw`\s{2,}`, remplacement: " " },
];

// Without the "u" flag, \b only knows ASCII letters, digits and "_": "é" ends a word.
const abreviationsCompilees = abreviationsLibelles.map(({ source, remplacement }) => ({
  motif: new RegExp(source, "gi"),
  remplacement,
}));

export function abregerLibelle(libelle: string): string {
  return abreviationsCompilees.reduce(
    (texte, { motif, remplacement }) => texte.replace(motif, remplacement),
    libelle,
  );
}

const LARGE = new Set(["M", "W", "@", "#", "%"]);
const MAJUSCULE = /^[A-ZÀÂÄÇÉÈÊËÎÏÔÖÙÛÜ]$/;
const MOYEN_LARGE = new Set(["m", "w"]);
const ETROIT = new Set(["i", "l", "1", "!", ".", ",", ";", ":", "'", "’", "|", "(", ")", "[", "]", " "]);
const MOYEN_ETROIT = new Set(["f", "r", "t", "j", "-", "/"]);

function largeurCaractereEm(caractere: string): number {
  if (LARGE.has(caractere)) return 0.92;
  if (MAJUSCULE.test(caractere)) return 0.68;
  if (MOYEN_LARGE.has(caractere)) return 0.78;
  if (ETROIT.has(caractere)) return 0.32;
  if (MOYEN_ETROIT.has(caractere)) return 0.42;
  return 0.56;
}

/** Rough width of a text in em, enough to decide whether a label fits half a phone row. */
export function largeurTexteEm(texte: string): number {
  let largeur = 0;
  for (const caractere of texte) largeur += largeurCaractereEm(caractere);
  return Math.round(largeur * 100) / 100;
}

/** Currencies a label may carry in brackets; they give way to the organisation's own. */
export const DEVISES_ENTRE_PARENTHESES = String.raw`FCFA|XAF|XOF|CDF|USD|EUR|F\s*CFA`;

const SEULE_DEVISE = new RegExp(`^(?:${DEVISES_ENTRE_PARENTHESES})$`, "i");
const CONTIENT_DEVISE_LOCALE = /FCFA|XAF|XOF|CDF/i;

/**
 * The label without any currency in brackets, then, for an amount, with the
 * organisation's currency: "Montant" becomes "Montant (FCFA)".
 */
export function libelleAvecDevise(label: string, estMontant: boolean, devise: string): string {
  const sansDevise = label
    .replace(/\(([^)]*)\)/g, (groupe, contenu: string) => {
      const interieur = contenu.trim();
      const aRetirer =
        interieur === devise || SEULE_DEVISE.test(interieur) || CONTIENT_DEVISE_LOCALE.test(interieur);
      return aRetirer ? "" : groupe;
    })
    .replace(/\s{2,}/g, " ")
    .trim();
  return estMontant && devise ? `${sansDevise} (${devise})` : sansDevise;
}
