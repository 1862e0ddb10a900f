/*
 * Joins the page to the host in two ways. For commands, the script posts numbered JSON messages,
 * numero_appel reads the number back, and reponse_appel builds the answer that settles the
 * matching promise. For resources, chemin_ressource turns an address of the expected origin into a
 * decoded path, and entetes_reponse writes the headers of the reply.
 */
#include "socle/plateforme/pont_webview2.hpp"

#include <charconv>
#include <variant>

namespace veldor::plateforme {

// Calls go out as JSON text, but an answer must arrive as an object: a string is ignored, as is an
// unknown id. The entry leaves the map before its promise settles, so a second answer to the same
// id has no effect.
const std::string_view script_pont_webview2 = R"JS((() => {
  const vue = window.chrome && window.chrome.webview;
  if (!vue) return;
  const enAttente = new Map();
  let dernier = 0;
  vue.addEventListener("message", (evenement) => {
    const reponse = evenement.data;
    if (reponse === null || typeof reponse !== "object" || !enAttente.has(reponse.id)) return;
    const appel = enAttente.get(reponse.id);
    enAttente.delete(reponse.id);
    if (reponse.ok) appel.resoudre(reponse.valeur);
    else appel.rejeter(String(reponse.erreur));
  });
  const invoke = (commande, args) =>
    new Promise((resoudre, rejeter) => {
      const id = ++dernier;
      enAttente.set(id, { resoudre, rejeter });
      vue.postMessage(JSON.stringify({ id, commande: String(commande), args: args == null ? {} : args }));
    });
  const pont = Object.freeze({ invoke });
  for (const nom of ["__VELDOR_HOTE__", "veldorPont"]) {
    Object.defineProperty(window, nom, { value: pont, writable: false, configurable: false });
  }
})();)JS";

namespace {

// "%41" → "A"; a "%" not followed by two hex digits stays as it is.
std::string decoder_pourcents(std::string_view texte) {
  std::string sortie;
  sortie.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    // Two characters must follow the "%", so a text ending in "%4" keeps it unchanged.
    if (texte[i] == '%' && i + 2 < texte.size()) {
      const char* chiffres = texte.data() + i + 1;
      unsigned octet = 0;
      const auto [fin, erreur] = std::from_chars(chiffres, chiffres + 2, octet, 16);
      // Checking fin rejects half-valid pairs: for "%4g", from_chars succeeds but stops after the
      // "4".
      if (erreur == std::errc() && fin == chiffres + 2) {
        sortie += static_cast<char>(octet);
        // The loop's own increment skips the third character. Decoded text is not read again:
        // "%2541" gives "%41", not "A".
        i += 2;
        continue;
      }
    }
    sortie += texte[i];
  }
  return sortie;
}

}  // namespace

std::string origine_de(std::string_view adresse) {
  const auto schema = adresse.find("://");
  if (schema == std::string_view::npos) return std::string(adresse);
  const auto fin = adresse.find_first_of("/?#", schema + 3);
  return std::string(adresse.substr(0, fin));
}

bool depuis_origine(std::string_view adresse, std::string_view origine) {
  if (!adresse.starts_with(origine)) return false;
  const std::string_view reste = adresse.substr(origine.size());
  return reste.empty() || reste.front() == '/' || reste.front() == '?' || reste.front() == '#';
}

std::optional<std::string> chemin_ressource(std::string_view adresse, std::string_view origine) {
  if (!depuis_origine(adresse, origine)) return std::nullopt;
  std::string_view chemin = adresse.substr(origine.size());
  // The query and fragment are cut before decoding, so an encoded "?" stays in the path:
  // "/a%3Fb?x" gives "/a?b".
  chemin = chemin.substr(0, chemin.find_first_of("?#"));
  if (chemin.empty()) return "/";
  return decoder_pourcents(chemin);
}

std::string entetes_reponse(const ressources::Ressource& ressource) {
  std::string entetes = "Content-Type: " + ressource.type_contenu;
  if (!ressource.politique_securite.empty()) {
    entetes += "\r\nContent-Security-Policy: " + ressource.politique_securite;
  }
  return entetes;
}

std::optional<std::int64_t> numero_appel(std::string_view message_json) {
  // With exceptions off, malformed text yields a discarded value, which is not an object and so
  // ends in nullopt below.
  const pont::json message = pont::json::parse(message_json, nullptr, false);
  if (!message.is_object() || !message.contains("id") || !message["id"].is_number_integer()) return std::nullopt;
  return message["id"].get<std::int64_t>();
}

std::string reponse_appel(std::int64_t numero, const pont::ResultatCommande& resultat) {
  pont::json reponse{{"id", numero}};
  if (const auto* valeur = std::get_if<pont::json>(&resultat)) {
    reponse["ok"] = true;
    reponse["valeur"] = *valeur;
  } else {
    reponse["ok"] = false;
    reponse["erreur"] = std::get<pont::ErreurCommande>(resultat).message;
  }
  // Invalid UTF-8 in a value or error message becomes a replacement character; the default handler
  // would throw, and the call would get no answer.
  return reponse.dump(-1, ' ', false, pont::json::error_handler_t::replace);
}

}  // namespace veldor::plateforme
