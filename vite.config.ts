import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import react from "@vitejs/plugin-react";
import { defineConfig, type Plugin } from "vite";

const dossierAssets = resolve(import.meta.dirname, "assets");
// Static files served beside the bundle, at the same paths as in assets/.
const fichiersStatiques = ["favicon.svg", "icones", "medias"];

function listerFichiers(chemin: string): string[] {
  return statSync(chemin).isDirectory()
    ? readdirSync(chemin).flatMap((nom) => listerFichiers(join(chemin, nom)))
    : [chemin];
}

function copierStatiques(): Plugin {
  return {
    name: "veldor-statiques",
    generateBundle() {
      for (const entree of fichiersStatiques) {
        for (const fichier of listerFichiers(join(dossierAssets, entree))) {
          this.emitFile({
            type: "asset",
            fileName: relative(dossierAssets, fichier).split("\\").join("/"),
            source: readFileSync(fichier),
          });
        }
      }
    },
  };
}

// The dev server's React refresh starts from an inline script, which the
// page's policy forbids in the built interface.
function politiqueServeurDev(): Plugin {
  return {
    name: "veldor-politique-dev",
    apply: "serve",
    transformIndexHtml: (html) => html.replace("script-src 'self';", "script-src 'self' 'unsafe-inline';"),
  };
}

export default defineConfig({
  root: dossierAssets,
  base: "./",
  publicDir: false,
  plugins: [react(), copierStatiques(), politiqueServeurDev()],
  // The interface's sources live beside assets/, outside Vite's root.
  resolve: { alias: [{ find: /^\/ui\//, replacement: `${resolve(import.meta.dirname, "ui")}/` }] },
  server: { port: 5173, strictPort: true, fs: { allow: [import.meta.dirname] } },
  build: {
    outDir: resolve(import.meta.dirname, "dist"),
    emptyOutDir: true,
    assetsDir: "assets",
    modulePreload: { polyfill: false },
    // One style sheet, even for the screens whose scripts load on demand.
    cssCodeSplit: false,
    chunkSizeWarningLimit: 3000,
  },
});
