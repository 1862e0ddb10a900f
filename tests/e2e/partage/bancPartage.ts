// The browser, the built interface and a real LAN server process shared by
// the tests of one file that drive an owner and guests.
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll } from "vitest";
import { lancerChromium, servirDist, suivreErreurs } from "../navigateur";
import { HotePartage } from "./hotePartage";

export function bancPartage() {
  let navigateur: Browser | undefined;
  let serveurDist: Awaited<ReturnType<typeof servirDist>> | undefined;
  let hote: HotePartage | undefined;
  const contextes: BrowserContext[] = [];
  const erreursPages: string[] = [];

  beforeAll(async () => {
    [serveurDist, navigateur] = await Promise.all([servirDist(), lancerChromium()]);
    hote = new HotePartage();
  }, 120000);
  afterAll(async () => {
    await navigateur?.close();
    await serveurDist?.fermer();
    await hote?.fermer();
  });

  function pret() {
    if (!navigateur || !serveurDist || !hote) throw new Error("Chromium ou le serveur de partage n'est pas lancé");
    return { navigateur, serveurDist, hote };
  }

  return {
    get urlInterface(): string {
      return pret().serveurDist.url;
    },
    get hote(): HotePartage {
      return pret().hote;
    },
    /** A page in its own context; its script errors are gathered for the end. */
    async nouvellePage(taille = { width: 1280, height: 900 }): Promise<Page> {
      const contexte = await pret().navigateur.newContext({ viewport: taille });
      contextes.push(contexte);
      const page = await contexte.newPage();
      suivreErreurs(page, erreursPages);
      return page;
    },
    /** Closes every page and answers the script errors they met. */
    async fermerPages(): Promise<string[]> {
      for (const contexte of contextes) await contexte.close();
      return erreursPages;
    },
  };
}
