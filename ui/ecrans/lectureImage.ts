// Reads an image chosen in a file picker as a data URL, for the documents' visuals.

export const TYPES_IMAGES = "image/png,image/jpeg,image/webp";

function lireDataUrl(fichier: Blob): Promise<string> {
  return new Promise((resoudre, rejeter) => {
    const lecteur = new FileReader();
    lecteur.onload = () => (typeof lecteur.result === "string" ? resoudre(lecteur.result) : rejeter(new Error("lecture")));
    lecteur.onerror = () => rejeter(lecteur.error ?? new Error("lecture"));
    lecteur.readAsDataURL(fichier);
  });
}

/**
 * The file as a data URL, or null when it is not one of the accepted image
 * types or does not decode as a picture: a broken image would otherwise end
 * up on every document.
 */
export async function lireImage(fichier: File): Promise<string | null> {
  if (!TYPES_IMAGES.split(",").includes(fichier.type)) return null;
  try {
    const dataUrl = await lireDataUrl(fichier);
    const image = new Image();
    image.src = dataUrl;
    await image.decode();
    return dataUrl;
  } catch {
    return null;
  }
}
