// A photo taken with a phone weighs several megabytes: before it crosses the
// Wi-Fi it is drawn again at 2,000 pixels on its long side at most, as JPEG.
import { RefusPieceJointe } from "../store/piecesJointes";

export const COTE_MAX_PHOTO = 2000;
const QUALITE_JPEG = 0.85;

/** The reduced photo, and its name ending in ".jpg". */
export async function reduirePhoto(fichier: Blob, nom: string): Promise<{ photo: Blob; nom: string }> {
  let image: ImageBitmap;
  try {
    // The camera's orientation tag is applied, so the page comes out upright.
    image = await createImageBitmap(fichier, { imageOrientation: "from-image" });
  } catch {
    throw new RefusPieceJointe(`« ${nom} » n'est pas une photo lisible par ce navigateur.`);
  }
  const echelle = Math.min(1, COTE_MAX_PHOTO / Math.max(image.width, image.height));
  const toile = document.createElement("canvas");
  toile.width = Math.max(1, Math.round(image.width * echelle));
  toile.height = Math.max(1, Math.round(image.height * echelle));
  const contexte = toile.getContext("2d");
  if (!contexte) throw new RefusPieceJointe("Ce navigateur ne peut pas réduire la photo.");
  // JPEG has no transparency: a white page rather than a black one.
  contexte.fillStyle = "#fff";
  contexte.fillRect(0, 0, toile.width, toile.height);
  contexte.drawImage(image, 0, 0, toile.width, toile.height);
  image.close();
  const photo = await new Promise<Blob | null>((resolve) => toile.toBlob(resolve, "image/jpeg", QUALITE_JPEG));
  if (!photo) throw new RefusPieceJointe("Ce navigateur ne peut pas réduire la photo.");
  const racine = nom.replace(/\.[^.]*$/, "").trim() || "Photo";
  return { photo, nom: `${racine}.jpg` };
}
