import { expect, it } from "vitest";
import { fusionnerStructure } from "../socle/structure";
import { structurePourPdf } from "./imagesDocument";

const PNG = "data:image/png;base64,iVBORw0KGgo=";
const JPEG = "data:image/jpeg;base64,/9j/4AAQ";

it("garde PNG et JPEG, écarte ce que le moteur PDF ne saurait lire (sans page pour redessiner)", async () => {
  const structure = fusionnerStructure({
    logoDataUrl: PNG,
    signatureDataUrl: "data:image/webp;base64,UklGRg==",
    cachetDataUrl: "https://exemple.invalid/cachet.png",
  });
  const pour = await structurePourPdf(structure);
  expect(pour.logoDataUrl).toBe(PNG);
  expect(pour).not.toHaveProperty("signatureDataUrl");
  expect(pour).not.toHaveProperty("cachetDataUrl");
  expect(structure.signatureDataUrl).toBeDefined();
  expect((await structurePourPdf(fusionnerStructure({ cachetDataUrl: JPEG }))).cachetDataUrl).toBe(JPEG);
});
