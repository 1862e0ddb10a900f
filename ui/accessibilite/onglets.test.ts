import { describe, expect, it } from "vitest";
import { ongletVise } from "./onglets";

describe("touches d'une rangée d'onglets", () => {
  const trois = ["a", "b", "c"] as const;
  it.each([
    ["ArrowRight", "a", "b"],
    ["ArrowRight", "c", "a"],
    ["ArrowLeft", "b", "a"],
    ["ArrowLeft", "a", "c"],
    ["Home", "c", "a"],
    ["End", "a", "c"],
    ["Home", "a", "a"],
  ] as const)("%s depuis %s mène à %s", (touche, courant, attendu) => {
    expect(ongletVise(touche, trois, courant)).toBe(attendu);
  });

  it.each(["ArrowUp", "ArrowDown", "Tab", "Enter", " "])("%s ne déplace pas", (touche) => {
    expect(ongletVise(touche, trois, "b")).toBeNull();
  });

  it("deux onglets : chaque flèche passe à l'autre ; une rangée vide ne mène nulle part", () => {
    expect(ongletVise("ArrowRight", ["x", "y"], "y")).toBe("x");
    expect(ongletVise("ArrowLeft", ["x", "y"], "x")).toBe("y");
    expect(ongletVise("End", [], "x")).toBeNull();
  });
});
