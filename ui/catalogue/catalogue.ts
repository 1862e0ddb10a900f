import { module1 } from "./modules/module1";
import { module2 } from "./modules/module2";
import { module3 } from "./modules/module3";
import { module4 } from "./modules/module4";
import { module5 } from "./modules/module5";
import type { DefinitionModule } from "./types";

/** The five modules of the file, in the order every menu and process follows. */
export const catalogueModules: readonly DefinitionModule[] = [module1, module2, module3, module4, module5];
