// Injected at document start: gives the page the host's bridge object under
// two global names. Calls travel as script messages answered with a value, or
// rejected with the host's French message as plain text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veldor::plateforme {

inline constexpr std::string_view nom_canal_pont = "veldorPont";

// The answer to a page of any other origin, or to a frame other than the main one.
inline constexpr const char* refus_pont = "Pont natif refusé à cette page.";

inline constexpr std::string_view script_pont = R"JS((() => {
  const canal = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.veldorPont;
  if (!canal) return;
  const enTexte = (raison) =>
    raison !== null && typeof raison === "object" && "message" in raison ? String(raison.message) : String(raison);
  const cle = "__CLE_PONT__";
  const invoke = (commande, args) =>
    canal
      .postMessage(cle + "\n" + JSON.stringify({ commande: String(commande), args: args == null ? {} : args }))
      .catch((raison) => Promise.reject(enTexte(raison)));
  const pont = Object.freeze({ invoke });
  for (const nom of ["__VELDOR_HOTE__", "veldorPont"]) {
    Object.defineProperty(window, nom, { value: pont, writable: false, configurable: false });
  }
})();)JS";

// A new secret for this run: only the script above, given to the main frame
// alone, knows it, so a message from any other frame is refused.
std::string nouvelle_cle_pont();

// The script above, carrying `cle`.
std::string script_pont_avec_cle(std::string_view cle);

// The call that follows "cle\n", or nothing when the message does not start so.
std::optional<std::string_view> appel_du_cadre_principal(std::string_view message, std::string_view cle);

}  // namespace veldor::plateforme
