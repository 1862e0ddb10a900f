// Base64 of bytes and back, with the engine's own codec where it has one
// (many times faster on megabytes), else a loop over slices.
const TAILLE_TRANCHE = 0x8000;

type AvecBase64 = Uint8Array & { toBase64?: () => string };
type FabriqueBase64 = typeof Uint8Array & { fromBase64?: (texte: string) => Uint8Array<ArrayBuffer> };

export function octetsEnBase64(octets: Uint8Array): string {
  const natif = (octets as AvecBase64).toBase64;
  if (typeof natif === "function") return natif.call(octets);
  let binaire = "";
  for (let debut = 0; debut < octets.length; debut += TAILLE_TRANCHE) {
    binaire += String.fromCharCode(...octets.subarray(debut, debut + TAILLE_TRANCHE));
  }
  return btoa(binaire);
}

/** Spaces and line breaks are ignored; any other foreign character raises. */
export function base64EnOctets(texte: string): Uint8Array<ArrayBuffer> {
  const propre = texte.replace(/\s+/g, "");
  const natif = (Uint8Array as FabriqueBase64).fromBase64;
  if (typeof natif === "function") return natif(propre);
  const binaire = atob(propre);
  const octets = new Uint8Array(binaire.length);
  for (let i = 0; i < binaire.length; i += 1) octets[i] = binaire.charCodeAt(i);
  return octets;
}
