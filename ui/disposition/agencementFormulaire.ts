// Wide form layout: each field gets a width profile, fields are packed into
// rows of at most four, and each row's weights become whole percentages.
import type { ChampPresentable } from "../catalogue";
import type { AgencementChamp, ProfilLargeur } from "./types";

const POIDS_PROFIL: Readonly<Record<ProfilLargeur, number>> = {
  compact: 10,
  modere: 20,
  genereux: 30,
  etendu: 40,
  pleine_largeur: 100,
};

const CHAMPS_PAR_LIGNE = 4;
const SOMME_MAX_REGROUPEMENT = 115;
const POIDS_MAX_ISOLE = 30;
const POURCENTAGE_MIN = 10;
const LONGUEUR_OPTION_GENEREUSE = 24;

const CLE_TEXTE_LONG =
  /(observations?|commentaires?|remarques?|notes?_?long|description_?long|protocole|programme_?detail|consignes|bibliographie)/i;
const CLE_COMPACTE =
  /^(age|coefficient|coef|credits?(_ects|_valides)?|seuil(_alerte|_mini)?|nb_[a-z0-9_]+|nombre_[a-z0-9_]+|quantite(_stock)?|qte|effectif(_presents)?|nouveaux_visiteurs|taille_foyer|duree(_jours|_minutes)?|heures(_prevues)?|temps_compose|note(_obtenue|_visee)?|taux|pourcent(age)?|rang|etage|places|chambres|pax|score|code_postal|cp)$/i;
const LIBELLE_AGE = /\b[âa]ge\b/i;
const CLE_IDENTIFIANT = /^(code|ref|reference|numero|num|matricule)(_|$)/i;
const CLE_NOM_LONG =
  /(nom_complet|nom_prenom|client_nom|patient_nom|conducteur_nom|nom_patient|nom_client|nom_fidele|nom_organisme|nom_structure|signataire_nom|chauffeur|beneficiaire|employe|salarie|fidele|responsable|prescripteur|enseignant|designation|intitule|libelle|motif|sujet|theme|objet|formation|matiere|medicament|article|prestation|evenement|email|courriel)/i;
const LIBELLE_NOM_COMPLET = /\bnom\s+complet\b/i;
const CLE_LIEU =
  /(adresse|rue|avenue|boulevard|voie|lieu|emplacement|etablissement|universite|centre|organisme|prestataire|fournisseur|grossiste|bailleur|compagnie|hotel|destination|consulat|departement|ministere|classe_therapeutique|categorie|rubrique|poste|volet|bloc|service|guichet|chapitre|procedure|itineraire|trajet|bien|logement|immeuble|fonction|signataire_fonction|mutuelle|entite)/i;
const LIBELLE_ADRESSE = /\badresse\b/i;
const CLE_MODEREE =
  /(ville|commune|localite|quartier|cellule|pays|zone|telephone|tel|whatsapp|date|statut|etat|mode_|sens|type_|session|serie|niveau|salle|amphi|rayon|creneau|plaque|immatriculation|lot|code|ref|reference|numero|num|matricule|civilite|sexe|genre|pin|identifiant|kilometr|surface|superficie)/i;
const LIBELLE_MODERE = /\b(ville|commune|localit[ée]|t[ée]l[ée]phone)\b/i;

export function profilLargeur(champ: ChampPresentable): ProfilLargeur {
  const { cle, type } = champ;
  const libelle = (champ.libelle ?? "").trim();
  if (type === "textarea" || CLE_TEXTE_LONG.test(cle)) return "pleine_largeur";
  if (CLE_COMPACTE.test(cle) || LIBELLE_AGE.test(libelle)) return "compact";
  if (type === "date" || type === "montant" || type === "calcule" || type === "statut") return "modere";
  if (CLE_IDENTIFIANT.test(cle) || type === "reference") return "modere";
  if (type === "select") {
    const plusLongue = Math.max(0, ...(champ.options ?? []).map((option) => option.length));
    return plusLongue > LONGUEUR_OPTION_GENEREUSE || CLE_LIEU.test(cle) ? "genereux" : "modere";
  }
  if (CLE_NOM_LONG.test(cle) || LIBELLE_NOM_COMPLET.test(libelle)) return "etendu";
  if (CLE_LIEU.test(cle) || LIBELLE_ADRESSE.test(libelle)) return "genereux";
  if (CLE_MODEREE.test(cle) || LIBELLE_MODERE.test(libelle)) return "modere";
  if (champ.court) return "modere";
  return "genereux";
}

interface Pese {
  cle: string;
  profil: ProfilLargeur;
  poids: number;
}

const somme = (ligne: readonly Pese[]): number => ligne.reduce((total, champ) => total + champ.poids, 0);
const estPleineLargeur = (ligne: readonly Pese[]): boolean => ligne.some((champ) => champ.poids >= 100);

function premierePasse(champs: readonly Pese[]): Pese[][] {
  const lignes: Pese[][] = [];
  let courante: Pese[] = [];
  for (const champ of champs) {
    if (champ.poids >= 100) {
      if (courante.length > 0) lignes.push(courante);
      lignes.push([champ]);
      courante = [];
      continue;
    }
    if (courante.length > 0 && (somme(courante) + champ.poids > 100 || courante.length >= CHAMPS_PAR_LIGNE)) {
      lignes.push(courante);
      courante = [];
    }
    courante.push(champ);
  }
  if (courante.length > 0) lignes.push(courante);
  return lignes;
}

/** A narrow field left alone on its row joins the row above, or takes company from it. */
function secondePasse(lignes: Pese[][]): Pese[][] {
  let index = 1;
  while (index < lignes.length) {
    const ligne = lignes[index]!;
    const precedente = lignes[index - 1]!;
    const seul = ligne.length === 1 ? ligne[0]! : null;
    if (seul && seul.poids <= POIDS_MAX_ISOLE && !estPleineLargeur(precedente)) {
      if (precedente.length < CHAMPS_PAR_LIGNE && somme(precedente) + seul.poids <= SOMME_MAX_REGROUPEMENT) {
        precedente.push(seul);
        lignes.splice(index, 1);
        continue;
      }
      if (precedente.length >= 2) ligne.unshift(precedente.pop()!);
    }
    index += 1;
  }
  return lignes;
}

/** Whole percentages of one row, summing to 100, none below 10 when the weights allow it. */
export function pourcentagesLigne(poids: readonly number[]): number[] {
  const k = poids.length;
  if (k === 0) return [];
  if (k === 1) return [100];
  const total = poids.reduce((a, b) => a + b, 0);
  if (total <= 0) {
    const part = Math.floor(100 / k);
    return poids.map((_, i) => (i === 0 ? 100 - part * (k - 1) : part));
  }
  if (total === 100) return [...poids];

  const exacts = poids.map((w) => (100 * w) / total);
  const parts = exacts.map((exact) => Math.max(POURCENTAGE_MIN, Math.floor(exact)));
  let ecart = 100 - parts.reduce((a, b) => a + b, 0);
  const indices = poids.map((_, i) => i);
  if (ecart > 0) {
    const fraction = (i: number) => exacts[i]! - Math.floor(exacts[i]!);
    indices.sort((a, b) => fraction(b) - fraction(a) || poids[b]! - poids[a]! || a - b);
    for (let pas = 0; ecart > 0; pas += 1) {
      parts[indices[pas % k]!]! += 1;
      ecart -= 1;
    }
  } else if (ecart < 0) {
    indices.sort((a, b) => parts[b]! - parts[a]! || a - b);
    for (let pas = 0; ecart < 0 && pas < 4 * k; pas += 1) {
      const i = indices[pas % k]!;
      if (parts[i]! > POURCENTAGE_MIN) {
        parts[i]! -= 1;
        ecart += 1;
      }
    }
  }
  return parts;
}

/** Layout entry of every field, keyed by field key, in the order given. */
export function agencementFormulaire(champs: readonly ChampPresentable[]): Record<string, AgencementChamp> {
  const peses = champs.map((champ) => {
    const profil = profilLargeur(champ);
    return { cle: champ.cle, profil, poids: POIDS_PROFIL[profil] };
  });
  const agencement: Record<string, AgencementChamp> = {};
  secondePasse(premierePasse(peses)).forEach((ligne, ligneIndex) => {
    const pourcentages = pourcentagesLigne(ligne.map((champ) => champ.poids));
    ligne.forEach(({ cle, profil, poids }, rang) => {
      agencement[cle] = { cle, profil, poidsBase: poids, pourcentage: pourcentages[rang]!, ligneIndex };
    });
  });
  return agencement;
}
