import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["tests/host/**/*.test.ts"],
    environment: "node",
  },
});
