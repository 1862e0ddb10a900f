// The part of the PDF writer's browser bundle that the documents use.
declare module "pdfmake/build/pdfmake" {
  interface DocumentPdfMake {
    getBase64(): Promise<string>;
  }
  export interface PdfMake {
    createPdf(definition: object): DocumentPdfMake;
    addVirtualFileSystem(vfs: Record<string, string>): void;
    addFonts(polices: Record<string, Record<"normal" | "bold" | "italics" | "bolditalics", string>>): void;
    setUrlAccessPolicy(politique: (adresse: string) => boolean): void;
  }
  const pdfMake: PdfMake;
  export default pdfMake;
}

declare module "pdfmake/build/vfs_fonts" {
  /** Font file name → base64 content. */
  const vfs: Record<string, string>;
  export default vfs;
}
