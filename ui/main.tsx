import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import "../assets/veldor.css";

function Chargement() {
  return <p className="veldor-chargement">Chargement de VELDOR Orvanel Pro...</p>;
}

const racine = document.getElementById("root");
if (racine) {
  createRoot(racine).render(
    <StrictMode>
      <Chargement />
    </StrictMode>,
  );
}
