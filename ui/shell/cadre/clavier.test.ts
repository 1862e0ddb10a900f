import { describe, expect, it } from "vitest";
import { clavierOuvert, estChampEditable } from "./clavier";

describe("estChampEditable", () => {
  it.each([
    [{ tagName: "INPUT", type: "text" }, true],
    [{ tagName: "input" }, true],
    [{ tagName: "INPUT", type: "password" }, true],
    [{ tagName: "TEXTAREA" }, true],
    [{ tagName: "SELECT" }, true],
    [{ tagName: "INPUT", type: "checkbox" }, false],
    [{ tagName: "INPUT", type: "range" }, false],
    [{ tagName: "INPUT", type: "FILE" }, false],
    [{ tagName: "BUTTON" }, false],
    [null, false],
  ])("%j → %s", (element, attendu) => {
    expect(estChampEditable(element)).toBe(attendu);
  });
});

describe("clavierOuvert", () => {
  const texte = { tagName: "INPUT", type: "text" };
  it.each([
    ["a focused field on a phone", { largeurFenetre: 375, hauteurFenetre: 800, hauteurVisible: 800, elementActif: texte }, true],
    ["a shrunken viewport on a phone", { largeurFenetre: 375, hauteurFenetre: 800, hauteurVisible: 620, elementActif: null }, true],
    ["a viewport at 78 %", { largeurFenetre: 375, hauteurFenetre: 800, hauteurVisible: 624, elementActif: null }, false],
    ["a checkbox on a phone", { largeurFenetre: 639, hauteurFenetre: 800, elementActif: { tagName: "INPUT", type: "checkbox" } }, false],
    ["a focused field at 640 px", { largeurFenetre: 640, hauteurFenetre: 800, hauteurVisible: 300, elementActif: texte }, false],
  ])("%s → %s", (_cas, situation, attendu) => {
    expect(clavierOuvert(situation)).toBe(attendu);
  });
});
