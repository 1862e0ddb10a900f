import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    root: import.meta.dirname,
    include: ["**/*.test.ts"],
    testTimeout: 600000,
    hookTimeout: 1800000,
    fileParallelism: false,
  },
});
