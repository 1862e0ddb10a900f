import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "../assets/veldor.css";
import { Application } from "./shell/Application";
import { appliquerTheme, lireTheme } from "./socle/preferences/theme";

// The device's theme at once, before anything is drawn.
appliquerTheme(lireTheme());

const racine = document.getElementById("root");
if (racine) {
  createRoot(racine).render(
    <StrictMode>
      <Application />
    </StrictMode>,
  );
}
