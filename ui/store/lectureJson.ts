// JSON.parse for big files without freezing the page: objects are read
// member by member and arrays element by element, in slices, giving the page
// back between slices. Each element is still parsed by JSON.parse, which
// checks it; only the cutting between them is done here.
import { cederLaMain } from "./lots";

const CARACTERES_PAR_TRANCHE = 1 << 18;
const ELEMENTS_PAR_LOT = 200;

const estEspace = (code: number) => code === 0x20 || code === 0x0a || code === 0x0d || code === 0x09;

class Lecteur {
  position = 0;
  private lus = 0;

  constructor(private readonly texte: string) {}

  code(): number {
    return this.texte.charCodeAt(this.position);
  }

  sauterEspaces(): void {
    while (estEspace(this.code())) this.position += 1;
  }

  attendre(caractere: string): void {
    this.sauterEspaces();
    if (this.texte[this.position] !== caractere) throw new SyntaxError(`JSON invalide à la position ${this.position}.`);
    this.position += 1;
  }

  private async compter(nombre: number): Promise<void> {
    this.lus += nombre;
    if (this.lus >= CARACTERES_PAR_TRANCHE) {
      this.lus = 0;
      await cederLaMain();
    }
  }

  /** Position just after the string that opens at `debut`. */
  private finChaine(debut: number): number {
    let position = debut + 1;
    while (position < this.texte.length) {
      const code = this.texte.charCodeAt(position);
      if (code === 0x5c) position += 2;
      else if (code === 0x22) return position + 1;
      else position += 1;
    }
    return position;
  }

  /** The text of the value that starts here (after blanks); the position moves past it. */
  async texteValeur(): Promise<string> {
    this.sauterEspaces();
    const debut = this.position;
    const longueur = this.texte.length;
    const premier = this.code();
    if (premier === 0x22) {
      this.position = this.finChaine(debut);
    } else if (premier === 0x7b || premier === 0x5b) {
      let profondeur = 0;
      while (this.position < longueur) {
        const code = this.code();
        if (code === 0x22) {
          this.position = this.finChaine(this.position);
          continue;
        }
        this.position += 1;
        if (code === 0x7b || code === 0x5b) profondeur += 1;
        else if ((code === 0x7d || code === 0x5d) && --profondeur === 0) break;
      }
    } else {
      while (this.position < longueur) {
        const code = this.code();
        if (estEspace(code) || code === 0x2c || code === 0x5d || code === 0x7d) break;
        this.position += 1;
      }
    }
    await this.compter(this.position - debut);
    return this.texte.slice(debut, this.position);
  }

  async valeur(): Promise<unknown> {
    this.sauterEspaces();
    const code = this.code();
    if (code === 0x7b) return this.objet();
    if (code === 0x5b) return this.tableau();
    return JSON.parse(await this.texteValeur());
  }

  private async objet(): Promise<Record<string, unknown>> {
    const objet: Record<string, unknown> = {};
    this.attendre("{");
    this.sauterEspaces();
    if (this.code() === 0x7d) {
      this.position += 1;
      return objet;
    }
    for (;;) {
      const cle: unknown = JSON.parse(await this.texteValeur());
      if (typeof cle !== "string") throw new SyntaxError("JSON invalide : clé attendue.");
      this.attendre(":");
      // A key such as "__proto__" stays a plain member, as JSON.parse keeps it.
      Object.defineProperty(objet, cle, { value: await this.valeur(), enumerable: true, writable: true, configurable: true });
      this.sauterEspaces();
      if (this.code() === 0x2c) this.position += 1;
      else {
        this.attendre("}");
        return objet;
      }
    }
  }

  private async tableau(): Promise<unknown[]> {
    const elements: unknown[] = [];
    let lot: string[] = [];
    const vider = () => {
      if (lot.length > 0) for (const element of JSON.parse(`[${lot.join(",")}]`) as unknown[]) elements.push(element);
      lot = [];
    };
    this.attendre("[");
    this.sauterEspaces();
    if (this.code() === 0x5d) {
      this.position += 1;
      return elements;
    }
    for (;;) {
      lot.push(await this.texteValeur());
      if (lot.length >= ELEMENTS_PAR_LOT) vider();
      this.sauterEspaces();
      if (this.code() === 0x2c) this.position += 1;
      else {
        this.attendre("]");
        vider();
        return elements;
      }
    }
  }

  fin(): boolean {
    this.sauterEspaces();
    return this.position >= this.texte.length;
  }
}

/** The same value as JSON.parse(texte), read in slices; raises on text that is not JSON. */
export async function lireJsonParTranches(texte: string): Promise<unknown> {
  const lecteur = new Lecteur(texte);
  const valeur = await lecteur.valeur();
  if (!lecteur.fin()) throw new SyntaxError("JSON invalide : texte après la valeur.");
  return valeur;
}
