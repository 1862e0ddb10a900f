import type { DefinitionChamp, ValeursFiche } from "../catalogue";

// Keys that name a record, best first, across every kind of file this screen may hold.
const CLES_NOM_FICHE = [
  "numero_evenement",
  "numero_contrat",
  "immatriculation",
  "nom_complet",
  "designation",
  "libelle",
  "numero_dossier",
  "code_client",
  "code_produit",
  "reference_article",
  "numero",
] as const;

const CLE_IDENTIFIANTE = /^(numero|reference|code)/;

function texteRenseigne(valeur: unknown): string {
  if (valeur === undefined || valeur === null) return "";
  return String(valeur).trim();
}

/** The name of a record: a known naming key, else its first code-like key, else its id. */
export function libelleFiche(fiche: ValeursFiche): string {
  for (const cle of CLES_NOM_FICHE) {
    const texte = texteRenseigne(fiche[cle]);
    if (texte) return texte;
  }
  for (const [cle, valeur] of Object.entries(fiche)) {
    if (!CLE_IDENTIFIANTE.test(cle)) continue;
    const texte = texteRenseigne(valeur);
    if (texte) return texte;
  }
  return texteRenseigne(fiche.id);
}

const LIBELLES_COURTS: readonly (readonly [RegExp, string])[] = [
  [/^immatriculation/i, "Véhicule"],
  [/^num[ée]ro|n°/i, "Réf."],
  [/^cat[ée]gorie/i, "Cat."],
  [/^conducteur/i, "Conducteur"],
  [/^statut/i, "Statut"],
  [/^date/i, "Date"],
  [/^montant\s+r[ée]ellement\s+vers[ée]/i, "Versé"],
  [/^montant\s+attendu/i, "Attendu"],
  [/^reste\s+[àa]\s+verser|arri[ée]r/i, "Arriéré"],
  [/^solde/i, "Solde"],
  [/^co[ûu]t\s+total/i, "Coût"],
  [/^montant/i, "Montant"],
  [/^prix/i, "Prix"],
];

/** Column heading short enough for a phone's three columns. */
export function libelleCourtColonne(champ: Pick<DefinitionChamp, "libelle"> | undefined, cle: string): string {
  const texte = (champ?.libelle || cle).replace(/\([^)]*\)/g, "").trim();
  const regle = LIBELLES_COURTS.find(([motif]) => motif.test(texte));
  if (regle) return regle[1];
  if (texte.length <= 13) return texte;
  const premierMot = texte.split(/\s+/)[0] ?? "";
  if (premierMot.length >= 4 && premierMot.length <= 13) return premierMot;
  return texte.slice(0, 12);
}
