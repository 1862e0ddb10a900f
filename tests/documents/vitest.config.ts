import { defineConfig } from "vitest/config";

// Each test writes real files and calls poppler's tools: give them time.
export default defineConfig({ test: { root: import.meta.dirname, testTimeout: 60000, hookTimeout: 60000 } });
