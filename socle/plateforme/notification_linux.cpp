// Linux: the freedesktop notification service on the session bus, through GDBus.
#include "socle/plateforme/notification.hpp"

#include <gio/gio.h>

#include <atomic>
#include <mutex>

namespace veldor::plateforme {

namespace {

constexpr const char* service = "org.freedesktop.Notifications";
constexpr const char* chemin = "/org/freedesktop/Notifications";
constexpr const char* nom_application = "VELDOR Orvanel Pro";

// The id of the last notification sent: a click counts only on it, and the
// next one replaces it instead of piling up.
std::atomic<guint32> derniere_notification{0};

// One connection of our own, kept while it lives: the service answers a click
// to the connection that sent the notification, and a subscription lasts as
// long as its connection. A closed one (the bus went away) is replaced.
std::mutex verrou_bus;
GDBusConnection* bus_garde = nullptr;

GDBusConnection* bus_session() {
  std::lock_guard verrou(verrou_bus);
  if (bus_garde != nullptr && g_dbus_connection_is_closed(bus_garde)) g_clear_object(&bus_garde);
  if (bus_garde == nullptr) {
    gchar* adresse = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (adresse == nullptr) return nullptr;
    bus_garde = g_dbus_connection_new_for_address_sync(
        adresse,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(adresse);
    // Losing the bus must not end the application.
    if (bus_garde != nullptr) g_dbus_connection_set_exit_on_close(bus_garde, FALSE);
  }
  return bus_garde == nullptr ? nullptr : G_DBUS_CONNECTION(g_object_ref(bus_garde));
}

void au_signal_action(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parametres,
                      gpointer donnees) {
  guint32 id = 0;
  const gchar* action = nullptr;
  g_variant_get(parametres, "(u&s)", &id, &action);
  if (id == 0 || id != derniere_notification.load()) return;
  (*static_cast<std::function<void()>*>(donnees))();
}

void liberer_action(gpointer donnees) { delete static_cast<std::function<void()>*>(donnees); }

}  // namespace

std::optional<std::string> envoyer_notification(const std::string& titre, const std::string& corps) {
  GDBusConnection* bus = bus_session();
  if (bus == nullptr) return "Notification impossible : aucun bus de session du bureau.";
  // "default" is the action a click on the notification itself invokes.
  const gchar* actions[] = {"default", "Ouvrir", nullptr};
  // The window sets the program name to its desktop entry's; it names the icon too.
  const gchar* programme = g_get_prgname() != nullptr ? g_get_prgname() : "";
  GVariantBuilder indices;
  g_variant_builder_init(&indices, G_VARIANT_TYPE("a{sv}"));
  if (*programme != '\0') g_variant_builder_add(&indices, "{sv}", "desktop-entry", g_variant_new_string(programme));
  GVariant* reponse = g_dbus_connection_call_sync(
      bus, service, chemin, service, "Notify",
      g_variant_new("(susss^asa{sv}i)", nom_application, derniere_notification.load(), programme, titre.c_str(),
                    corps.c_str(), actions, &indices, -1),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  g_object_unref(bus);
  if (reponse == nullptr) return "Notification impossible : le service de notifications du bureau n'a pas répondu.";
  guint32 id = 0;
  g_variant_get(reponse, "(u)", &id);
  g_variant_unref(reponse);
  derniere_notification.store(id);
  return std::nullopt;
}

void ecouter_clics_notification(std::function<void()> action) {
  GDBusConnection* bus = bus_session();
  if (bus == nullptr) return;
  g_dbus_connection_signal_subscribe(bus, nullptr, service, "ActionInvoked", chemin, nullptr,
                                     G_DBUS_SIGNAL_FLAGS_NONE, au_signal_action,
                                     new std::function<void()>(std::move(action)), liberer_action);
  g_object_unref(bus);
}

}  // namespace veldor::plateforme
