// QR codes of invitation links, drawn by the application itself: byte mode,
// error correction level L, versions 1 to 8, mask 0, quiet zone of 4 modules.

interface Version {
  numero: number;
  /** Data codewords at level L. */
  donnees: number;
  blocs: number;
  correctionParBloc: number;
  alignements: readonly number[];
}

const VERSIONS: readonly Version[] = [
  { numero: 1, donnees: 19, blocs: 1, correctionParBloc: 7, alignements: [] },
  { numero: 2, donnees: 34, blocs: 1, correctionParBloc: 10, alignements: [6, 18] },
  { numero: 3, donnees: 55, blocs: 1, correctionParBloc: 15, alignements: [6, 22] },
  { numero: 4, donnees: 80, blocs: 1, correctionParBloc: 20, alignements: [6, 26] },
  { numero: 5, donnees: 108, blocs: 1, correctionParBloc: 26, alignements: [6, 30] },
  { numero: 6, donnees: 136, blocs: 2, correctionParBloc: 18, alignements: [6, 34] },
  { numero: 7, donnees: 156, blocs: 2, correctionParBloc: 20, alignements: [6, 22, 38] },
  { numero: 8, donnees: 194, blocs: 2, correctionParBloc: 24, alignements: [6, 24, 42] },
];

/** Level L, mask 0, with its error correction and the fixed mask already applied. */
const FORMAT_L_MASQUE_0 = 0x77c4;
/** The 18-bit version words of versions 7 and 8. */
const INFORMATIONS_VERSION: Readonly<Record<number, number>> = { 7: 0x07c94, 8: 0x085bc };

export const OCTETS_MAX = 192;

/** The smallest version that holds the bytes; beyond version 8 the text is cut. */
export function choisirVersion(nombreOctets: number): Version {
  return VERSIONS.find((version) => version.donnees >= nombreOctets + 2) ?? VERSIONS[VERSIONS.length - 1]!;
}

// GF(256) with the reducing polynomial 0x11D.
const EXP = new Uint8Array(512);
const LOG = new Uint8Array(256);
{
  let valeur = 1;
  for (let i = 0; i < 255; i += 1) {
    EXP[i] = valeur;
    LOG[valeur] = i;
    valeur <<= 1;
    if (valeur & 0x100) valeur ^= 0x11d;
  }
  for (let i = 255; i < 512; i += 1) EXP[i] = EXP[i - 255]!;
}
const multiplier = (a: number, b: number): number => (a === 0 || b === 0 ? 0 : EXP[LOG[a]! + LOG[b]!]!);

/** Coefficients of the generator with roots α^0 … α^(n−1), highest degree first, leading 1 left out. */
function generateur(degre: number): number[] {
  let poly = [1];
  for (let i = 0; i < degre; i += 1) {
    const suivant = new Array<number>(poly.length + 1).fill(0);
    for (let j = 0; j < poly.length; j += 1) {
      suivant[j]! ^= poly[j]!;
      suivant[j + 1]! ^= multiplier(poly[j]!, EXP[i]!);
    }
    poly = suivant;
  }
  return poly.slice(1);
}

export function correctionReedSolomon(donnees: readonly number[], degre: number): number[] {
  const gen = generateur(degre);
  const reste = new Array<number>(degre).fill(0);
  for (const octet of donnees) {
    const facteur = octet ^ reste.shift()!;
    reste.push(0);
    for (let i = 0; i < degre; i += 1) reste[i]! ^= multiplier(gen[i]!, facteur);
  }
  return reste;
}

/** Mode, count, bytes, terminator and padding up to the version's data capacity. */
export function fluxDonnees(octets: Uint8Array, version: Version): number[] {
  const bits: number[] = [];
  const ajouter = (valeur: number, longueur: number) => {
    for (let i = longueur - 1; i >= 0; i -= 1) bits.push((valeur >>> i) & 1);
  };
  ajouter(0b0100, 4);
  ajouter(octets.length, 8);
  for (const octet of octets) ajouter(octet, 8);
  const capaciteBits = version.donnees * 8;
  ajouter(0, Math.min(4, capaciteBits - bits.length));
  ajouter(0, (8 - (bits.length % 8)) % 8);
  const mots: number[] = [];
  for (let i = 0; i < bits.length; i += 8) mots.push(bits.slice(i, i + 8).reduce((mot, bit) => (mot << 1) | bit, 0));
  for (let bourrage = 0xec; mots.length < version.donnees; bourrage ^= 0xec ^ 0x11) mots.push(bourrage);
  return mots;
}

/** Data then correction codewords, interleaved block by block. */
export function motsEntrelaces(donnees: readonly number[], version: Version): number[] {
  const taille = donnees.length / version.blocs;
  const blocs = Array.from({ length: version.blocs }, (_, rang) => donnees.slice(rang * taille, (rang + 1) * taille));
  const corrections = blocs.map((bloc) => correctionReedSolomon(bloc, version.correctionParBloc));
  const resultat: number[] = [];
  for (const groupe of [blocs, corrections]) {
    for (let i = 0; i < groupe[0]!.length; i += 1) for (const bloc of groupe) resultat.push(bloc[i]!);
  }
  return resultat;
}

/** The module grid, `true` for dark, indexed [row][column]. */
export function matriceQr(octets: Uint8Array): boolean[][] {
  const version = choisirVersion(octets.length);
  const utiles = octets.subarray(0, Math.min(octets.length, OCTETS_MAX));
  const cote = 17 + 4 * version.numero;
  const sombre = Array.from({ length: cote }, () => new Array<boolean>(cote).fill(false));
  const reserve = Array.from({ length: cote }, () => new Array<boolean>(cote).fill(false));
  const fixer = (ligne: number, colonne: number, valeur: boolean) => {
    sombre[ligne]![colonne] = valeur;
    reserve[ligne]![colonne] = true;
  };

  // Finder patterns with their separators.
  for (const [haut, gauche] of [[0, 0], [0, cote - 7], [cote - 7, 0]] as const) {
    for (let dl = -1; dl <= 7; dl += 1) {
      for (let dc = -1; dc <= 7; dc += 1) {
        const ligne = haut + dl;
        const colonne = gauche + dc;
        if (ligne < 0 || ligne >= cote || colonne < 0 || colonne >= cote) continue;
        const anneau = Math.max(Math.abs(dl - 3), Math.abs(dc - 3));
        fixer(ligne, colonne, anneau !== 2 && anneau !== 4);
      }
    }
  }
  for (let i = 8; i < cote - 8; i += 1) {
    fixer(6, i, i % 2 === 0);
    fixer(i, 6, i % 2 === 0);
  }
  const centres = version.alignements;
  for (const ligne of centres) {
    for (const colonne of centres) {
      const surDetecteur =
        (ligne === 6 && colonne === 6) || (ligne === 6 && colonne === cote - 7) || (ligne === cote - 7 && colonne === 6);
      if (surDetecteur) continue;
      for (let dl = -2; dl <= 2; dl += 1) {
        for (let dc = -2; dc <= 2; dc += 1) fixer(ligne + dl, colonne + dc, Math.max(Math.abs(dl), Math.abs(dc)) !== 1);
      }
    }
  }

  // Format information, both copies, bit 0 being the least significant.
  const bitFormat = (i: number) => ((FORMAT_L_MASQUE_0 >>> i) & 1) === 1;
  for (let i = 0; i <= 5; i += 1) fixer(i, 8, bitFormat(i));
  fixer(7, 8, bitFormat(6));
  fixer(8, 8, bitFormat(7));
  fixer(8, 7, bitFormat(8));
  for (let i = 9; i < 15; i += 1) fixer(8, 14 - i, bitFormat(i));
  for (let i = 0; i < 8; i += 1) fixer(8, cote - 1 - i, bitFormat(i));
  for (let i = 8; i < 15; i += 1) fixer(cote - 15 + i, 8, bitFormat(i));
  fixer(cote - 8, 8, true);

  const informationVersion = INFORMATIONS_VERSION[version.numero];
  if (informationVersion !== undefined) {
    for (let i = 0; i < 18; i += 1) {
      const bit = ((informationVersion >>> i) & 1) === 1;
      const a = cote - 11 + (i % 3);
      const b = Math.floor(i / 3);
      fixer(b, a, bit);
      fixer(a, b, bit);
    }
  }

  // Data in the zigzag from the bottom right, two columns at a time, mask 0.
  const mots = motsEntrelaces(fluxDonnees(utiles, version), version);
  const totalBits = mots.length * 8;
  let rang = 0;
  for (let droite = cote - 1; droite >= 1; droite -= 2) {
    if (droite === 6) droite = 5;
    const montant = ((droite + 1) & 2) === 0;
    for (let pas = 0; pas < cote; pas += 1) {
      const ligne = montant ? cote - 1 - pas : pas;
      for (let decalage = 0; decalage < 2; decalage += 1) {
        const colonne = droite - decalage;
        if (reserve[ligne]![colonne]) continue;
        const bit = rang < totalBits ? ((mots[rang >>> 3]! >>> (7 - (rang & 7))) & 1) === 1 : false;
        rang += 1;
        sombre[ligne]![colonne] = bit !== ((ligne + colonne) % 2 === 0);
      }
    }
  }
  return sombre;
}

const ZONE_CALME = 4;

/** The SVG picture of the QR code of `texte`, as a data URL. */
export function qrCodeSvg(texte: string, taille = 220): string {
  const matrice = matriceQr(new TextEncoder().encode(texte));
  const vue = matrice.length + 2 * ZONE_CALME;
  let chemin = "";
  matrice.forEach((ligne, y) =>
    ligne.forEach((module, x) => {
      if (module) chemin += `M${x + ZONE_CALME} ${y + ZONE_CALME}h1v1h-1z`;
    }),
  );
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${taille}" height="${taille}" viewBox="0 0 ${vue} ${vue}">` +
    `<rect width="${vue}" height="${vue}" fill="#FFFFFF"/><path d="${chemin}" fill="#111318"/></svg>`;
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}
