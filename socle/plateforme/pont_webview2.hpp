// What the Windows window does without COM: the bridge script for
// chrome.webview, the asset path a request asks for, the check of a
// message's sender, and the bridge's answers. Kept apart so that it is
// tested on its own.
#pragma once

#include "socle/pont/repartiteur.hpp"
#include "socle/ressources/table_ressources.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veldor::plateforme {

// The same two global entry points as on Linux. Each call carries a number;
// the host answers with {"id", "ok", "valeur"} or {"id", "ok": false, "erreur"}.
extern const std::string_view script_pont_webview2;

// "veldor://app/index.html" → "veldor://app": scheme and authority only.
std::string origine_de(std::string_view adresse);

// Whether `adresse` belongs to `origine` exactly (not "veldor://app.autre/",
// not "veldor://app@autre/").
bool depuis_origine(std::string_view adresse, std::string_view origine);

// The asset path a request of the application's origin asks for, decoded and
// without query or fragment ("veldor://app/a%20b?x" → "/a b"); nothing for
// any other address.
std::optional<std::string> chemin_ressource(std::string_view adresse, std::string_view origine);

// Response headers of one asset, one "Name: value" per line: its content type,
// and the window's Content-Security-Policy for HTML.
std::string entetes_reponse(const ressources::Ressource& ressource);

// The call number of a page's message; nothing when the message has none.
std::optional<std::int64_t> numero_appel(std::string_view message_json);

// The JSON posted back to the page for call `numero`.
std::string reponse_appel(std::int64_t numero, const pont::ResultatCommande& resultat);

}  // namespace veldor::plateforme
