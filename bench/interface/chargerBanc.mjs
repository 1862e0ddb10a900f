// Loads the shared TypeScript steps (they reuse the browser tests' helpers)
// through Vite's module runner, since Node runs the scripts as plain JavaScript.
import { resolve } from "node:path";
import { runnerImport } from "vite";

const { module } = await runnerImport(resolve(import.meta.dirname, "banc.ts"), { configFile: false, logLevel: "warn" });

export const banc = module;
export const tours = Number(process.argv[2] ?? 7);
