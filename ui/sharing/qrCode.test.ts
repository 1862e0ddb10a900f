import { execFileSync, type ExecFileSyncOptions } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { choisirVersion, correctionReedSolomon, fluxDonnees, matriceQr, qrCodeSvg } from "./qrCode";

const dossier = mkdtempSync(join(tmpdir(), "veldor-qr-"));
afterAll(() => rmSync(dossier, { recursive: true, force: true }));

const svgDe = (url: string): string => {
  const prefixe = "data:image/svg+xml;charset=utf-8,";
  expect(url.startsWith(prefixe)).toBe(true);
  return decodeURIComponent(url.slice(prefixe.length));
};

/** Renders the SVG with librsvg and reads it back with zbar, as a phone's scanner would. */
function decoder(url: string, nom: string): string {
  const svg = join(dossier, `${nom}.svg`);
  const png = join(dossier, `${nom}.png`);
  writeFileSync(svg, svgDe(url));
  const silencieux: ExecFileSyncOptions = { stdio: ["ignore", "pipe", "pipe"] };
  execFileSync("rsvg-convert", ["-w", "600", "-h", "600", "-o", png, svg], silencieux);
  return new TextDecoder().decode(execFileSync("zbarimg", ["--raw", "-q", "-Sbinary", png], silencieux) as Buffer).replace(/\n$/, "");
}

// Texts of known byte counts that look like invitation links.
const texteDe = (octets: number): string => {
  const base = "http://127.0.0.1:47820/rejoindre-equipe?invite=123456&";
  let texte = "";
  for (let i = 0; texte.length < octets; i += 1) texte += base[i % base.length];
  return texte;
};

describe("qrCodeSvg read by a real decoder", () => {
  it.each([
    [17, 21, 29],
    [18, 25, 33],
    [100, 37, 45],
    [300, 49, 57],
  ])("a text of %i bytes: %i modules a side, a view box %i wide, decoded", (octets, modules, vue) => {
    const texte = texteDe(octets);
    const url = qrCodeSvg(texte);
    expect(matriceQr(new TextEncoder().encode(texte))).toHaveLength(modules);
    expect(svgDe(url)).toContain(`viewBox="0 0 ${vue} ${vue}"`);
    expect(decoder(url, `texte-${octets}`)).toBe(texte.slice(0, 192));
  });

  it("encodes the UTF-8 bytes of accented text", () => {
    const texte = "Équipe à Brazzaville — invitation";
    expect(decoder(qrCodeSvg(texte), "accents")).toBe(texte);
  });
});

describe("qrCodeSvg picture", () => {
  it("draws one square per dark module on a white square, at the given size", () => {
    const texte = "http://192.168.1.20:47820/rejoindre-equipe?invite=042137";
    const svg = svgDe(qrCodeSvg(texte, 200));
    const matrice = matriceQr(new TextEncoder().encode(texte));
    const sombres = matrice.flat().filter(Boolean).length;
    const vue = matrice.length + 8;
    expect(svg).toMatch(/^<svg xmlns="http:\/\/www\.w3\.org\/2000\/svg" width="200" height="200" /);
    expect(svg).toContain(`<rect width="${vue}" height="${vue}" fill="#FFFFFF"/>`);
    expect(svg.match(/h1v1h-1z/g)).toHaveLength(sombres);
    // The top-left finder starts at the quiet zone's edge.
    expect(svg).toContain('d="M4 4h1v1h-1z');
    expect(svg).toContain('fill="#111318"');
    expect(qrCodeSvg(texte)).toContain(encodeURIComponent('width="220" height="220"'));
  });
});

describe("QR code building blocks", () => {
  it.each([
    [0, 1],
    [17, 1],
    [18, 2],
    [32, 2],
    [33, 3],
    [106, 5],
    [107, 6],
    [192, 8],
    [193, 8],
    [5000, 8],
  ])("%i bytes take version %i", (octets, version) => {
    expect(choisirVersion(octets).numero).toBe(version);
  });

  it("builds the data stream and Reed–Solomon words of the standard's worked example", () => {
    // "01234567" at version 1-M in numeric mode, as the standard works it out.
    const donnees = [0x10, 0x20, 0x0c, 0x56, 0x61, 0x80, 0xec, 0x11, 0xec, 0x11, 0xec, 0x11, 0xec, 0x11, 0xec, 0x11];
    expect(correctionReedSolomon(donnees, 10)).toEqual([0xa5, 0x24, 0xd4, 0xc1, 0xed, 0x36, 0xc7, 0x87, 0x2c, 0x55]);
  });

  it("pads the byte stream with the terminator then 0xEC and 0x11 alternately", () => {
    const flux = fluxDonnees(new TextEncoder().encode("AB"), choisirVersion(2));
    expect(flux.slice(0, 5)).toEqual([0x40, 0x24, 0x14, 0x20, 0xec]);
    expect(flux.slice(5, 8)).toEqual([0x11, 0xec, 0x11]);
    expect(flux).toHaveLength(19);
  });
});
