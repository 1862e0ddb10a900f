/*
 * Turns a page's JSON text into a command's result. `executer_message` parses the text and passes
 * the name and arguments to `executer`, which finds the definition, has the arguments checked, and
 * only then calls the handler. A malformed call, an unknown name, refused arguments or a standard
 * exception from the handler come back as an `ErreurCommande`. The map has no lock, so commands
 * must be registered before calls start.
 */
#include "socle/pont/repartiteur.hpp"

#include <cstdint>
#include <exception>

namespace veldor::pont {

namespace {

constexpr std::uint64_t entier_exact_max = 9'007'199'254'740'991;

bool entier_entre(const json& valeur, std::uint64_t maximum) {
  // The JSON parser stores 5 as unsigned and -1 as signed, so both kinds are tested. 5.0 is stored
  // as floating point and is refused, though its value is whole.
  if (valeur.is_number_unsigned()) return valeur.get<std::uint64_t>() <= maximum;
  if (valeur.is_number_integer()) {
    const auto n = valeur.get<std::int64_t>();
    return n >= 0 && static_cast<std::uint64_t>(n) <= maximum;
  }
  return false;
}

bool type_conforme(const json& valeur, TypeArgument type) {
  switch (type) {
    case TypeArgument::texte:
      return valeur.is_string();
    case TypeArgument::booleen:
      return valeur.is_boolean();
    case TypeArgument::port:
      return entier_entre(valeur, 65535);
    case TypeArgument::entier:
      return entier_entre(valeur, entier_exact_max);
  }
  return false;
}

std::string_view attendu(TypeArgument type) {
  switch (type) {
    case TypeArgument::texte:
      return "un texte";
    case TypeArgument::booleen:
      return "un booléen (true ou false)";
    case TypeArgument::port:
      return "un entier de 0 à 65535";
    case TypeArgument::entier:
      return "un entier de 0 à 9007199254740991";
  }
  return "";
}

}  // namespace

std::string verifier_arguments(const DefinitionCommande& definition, const json& arguments) {
  if (!arguments.is_object()) {
    return "Commande « " + definition.nom + " » : les arguments doivent former un objet JSON.";
  }
  // Only declared arguments are looked at: extra ones reach the handler unchecked, and the first
  // problem found is the one reported.
  for (const auto& [nom, type] : definition.arguments) {
    const auto it = arguments.find(nom);
    if (it == arguments.end()) {
      return "Commande « " + definition.nom + " » : argument « " + nom + " » manquant.";
    }
    if (!type_conforme(*it, type)) {
      return "Commande « " + definition.nom + " » : l'argument « " + nom + " » doit être " +
             std::string(attendu(type)) + ".";
    }
  }
  return {};
}

void RepartiteurCommandes::enregistrer(DefinitionCommande definition) {
  // Copied first, because the definition holding the name is moved in the next call. Registering a
  // name again replaces the earlier command.
  std::string nom = definition.nom;
  commandes_.insert_or_assign(std::move(nom), std::move(definition));
}

ResultatCommande RepartiteurCommandes::executer(std::string_view commande, const json& arguments) const {
  const auto it = commandes_.find(commande);
  if (it == commandes_.end()) {
    return ErreurCommande{"Commande native inconnue : « " + std::string(commande) + " »."};
  }
  if (std::string refus = verifier_arguments(it->second, arguments); !refus.empty()) {
    return ErreurCommande{std::move(refus)};
  }
  try {
    return it->second.gestionnaire(arguments);
  } catch (const std::exception& e) {
    return ErreurCommande{"Commande « " + it->second.nom + " » interrompue : " + e.what()};
  }
}

ResultatCommande RepartiteurCommandes::executer_message(std::string_view message_json) const {
  // With exceptions turned off, invalid JSON gives a discarded value, which is not an object and
  // so takes the error path below.
  const json message = json::parse(message_json, nullptr, false);
  if (!message.is_object() || !message.contains("commande") || !message["commande"].is_string()) {
    return ErreurCommande{"Appel natif mal formé : nom de commande absent."};
  }
  // A missing "args" counts as an empty object, but an explicit null is passed on and refused by
  // the argument check.
  const json arguments = message.contains("args") ? message["args"] : json::object();
  return executer(message["commande"].get<std::string>(), arguments);
}

}  // namespace veldor::pont
