// Native command dispatcher: maps a command name to its handler after checking
// the named arguments, so that no handler ever sees a malformed call.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace veldor::pont {

using json = nlohmann::json;

// `entier`: from 0 to 2^53 - 1, the integers a page's numbers hold exactly.
enum class TypeArgument { texte, booleen, port, entier };

// A command answers a JSON value (a text, or null) or a French error text.
struct ErreurCommande {
  std::string message;
};
using ResultatCommande = std::variant<json, ErreurCommande>;

using GestionnaireCommande = std::function<ResultatCommande(const json& arguments)>;

struct DefinitionCommande {
  std::string nom;
  std::vector<std::pair<std::string, TypeArgument>> arguments;
  GestionnaireCommande gestionnaire;
};

class RepartiteurCommandes {
 public:
  void enregistrer(DefinitionCommande definition);

  // Checks the call, then runs the handler. Safe to call from several threads
  // once registration is over.
  ResultatCommande executer(std::string_view commande, const json& arguments) const;

  // The text a page sends: {"commande": "...", "args": {...}}.
  ResultatCommande executer_message(std::string_view message_json) const;

 private:
  std::map<std::string, DefinitionCommande, std::less<>> commandes_;
};

// The bridge's own refusal of a call, before any handler runs; empty when the call is well formed.
std::string verifier_arguments(const DefinitionCommande& definition, const json& arguments);

}  // namespace veldor::pont
