// The reminder as the desktop receives it: a private session bus, a small
// notification service owning the real name, and the command of the page.
#include "host/commandes/commandes.hpp"
#include "socle/plateforme/notification.hpp"

#include "outils_essai.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using essai::erreur_de;
using veldor::pont::json;

namespace {

// The argument types must stay in step with the format string in appel_methode: GDBus checks
// incoming calls against this description before handing them over. ActionInvoked needs no entry,
// since signals are emitted directly on the connection.
constexpr const char* interface_notifications = R"(<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
  </interface>
</node>)";

struct AppelNotify {
  std::string application;
  guint32 remplace = 0;
  std::string titre;
  std::string corps;
  std::vector<std::string> actions;
};

// Owns org.freedesktop.Notifications on its own connection and loop, records
// every Notify and answers ids 1, 2, 3…
class ServiceNotifications {
 public:
  // Returns only once the service is reachable. Without the wait, a test could send its
  // notification before the name is owned and get the error of a desktop that has no service.
  ServiceNotifications() {
    fil_ = std::thread([this] { tourner(); });
    std::unique_lock verrou(mutex_);
    pret_.wait(verrou, [this] { return connexion_ != nullptr; });
  }
  ~ServiceNotifications() {
    // The loop must be told to quit before the join, or the join would wait forever. The thread
    // then closes and frees what it created.
    g_main_loop_quit(boucle_);
    fil_.join();
  }
  std::vector<AppelNotify> appels() {
    // Calls are recorded on the service's thread, so the list is copied under the lock and the
    // test reads its own copy.
    std::lock_guard verrou(mutex_);
    return appels_;
  }
  // The person clicks notification `id`: the signal goes to the connection
  // that sent the last notification, as desktop services do.
  void cliquer(guint32 id) {
    std::lock_guard verrou(mutex_);
    // GDBus allows a connection to be used from another thread, so the signal can leave from the
    // test's thread while the loop runs in its own.
    g_dbus_connection_emit_signal(connexion_, expediteur_.c_str(), "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_new("(us)", id, "default"), nullptr);
  }

 private:
  static void appel_methode(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                            GVariant* parametres, GDBusMethodInvocation* invocation, gpointer donnees) {
    // GDBus takes a plain C callback, hence the static method: the object comes back through the
    // pointer given at registration.
    auto* service = static_cast<ServiceNotifications*>(donnees);
    AppelNotify appel;
    const gchar *application = nullptr, *icone = nullptr, *titre = nullptr, *corps = nullptr;
    GVariantIter* actions = nullptr;
    GVariantIter* indices = nullptr;
    gint32 duree = 0;
    // With "&s" the strings are borrowed from the parameters and are not freed here, so they are
    // copied into the record. The two iterators are allocated by this call and have to be freed.
    g_variant_get(parametres, "(&su&s&s&sasa{sv}i)", &application, &appel.remplace, &icone, &titre, &corps,
                  &actions, &indices, &duree);
    appel.application = application;
    appel.titre = titre;
    appel.corps = corps;
    const gchar* action = nullptr;
    while (g_variant_iter_loop(actions, "&s", &action)) appel.actions.emplace_back(action);
    g_variant_iter_free(actions);
    g_variant_iter_free(indices);
    // The id comes from the list's size after the new call is added: the first call gets 1, and a
    // second that replaces 1 gets 1 again rather than 2. The call is recorded before the answer
    // leaves, so a test that has its answer can already find it in appels().
    guint32 id = 0;
    {
      std::lock_guard verrou(service->mutex_);
      service->appels_.push_back(appel);
      service->expediteur_ = g_dbus_method_invocation_get_sender(invocation);
      // A replacement keeps the id of the one it replaces.
      id = appel.remplace != 0 ? appel.remplace : static_cast<guint32>(service->appels_.size());
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
  }

  void tourner() {
    GMainContext* contexte = g_main_context_new();
    // Must come before the object is registered, because GDBus delivers method calls in the
    // context that is the thread's default at that moment. Otherwise they would wait in the global
    // context, which the test's thread does not run while it waits for an answer.
    g_main_context_push_thread_default(contexte);
    boucle_ = g_main_loop_new(contexte, FALSE);
    gchar* adresse = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // A connection of its own, not the one GLib shares within a process, gives the service a
    // separate unique name, so calls and signals really cross the bus. The message bus flag
    // performs the greeting that obtains this name.
    GDBusConnection* connexion = g_dbus_connection_new_for_address_sync(
        adresse, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(adresse);
    GDBusNodeInfo* noeud = g_dbus_node_info_new_for_xml(interface_notifications, nullptr);
    static const GDBusInterfaceVTable table{appel_methode, nullptr, nullptr, {}};
    g_dbus_connection_register_object(connexion, "/org/freedesktop/Notifications", noeud->interfaces[0], &table,
                                      this, nullptr, nullptr);
    // The name is requested after the object is registered, so whoever sees the name finds
    // something to call behind it.
    GVariant* nom = g_dbus_connection_call_sync(
        connexion, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.Notifications", 0u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
        -1, nullptr, nullptr);
    g_variant_unref(nom);
    {
      // The constructor waits for this pointer, so it is set last, once the loop, the object and
      // the name are in place.
      std::lock_guard verrou(mutex_);
      connexion_ = connexion;
    }
    pret_.notify_all();
    g_main_loop_run(boucle_);
    g_dbus_connection_close_sync(connexion, nullptr, nullptr);
    g_object_unref(connexion);
    g_dbus_node_info_unref(noeud);
    g_main_loop_unref(boucle_);
    g_main_context_pop_thread_default(contexte);
    g_main_context_unref(contexte);
  }

  std::mutex mutex_;
  std::condition_variable pret_;
  GDBusConnection* connexion_ = nullptr;
  GMainLoop* boucle_ = nullptr;
  std::vector<AppelNotify> appels_;
  std::string expediteur_;
  std::thread fil_;
};

// A session bus of the test's own (dbus-daemon on a unix socket), set as the
// process's session bus for the time of one test.
struct Notifications : ::testing::Test {
  void SetUp() override {
    GError* erreur = nullptr;
    // Without a fork the daemon stays a direct child, which TearDown can kill and wait for. Its
    // address is printed on descriptor 1, the pipe read below.
    bus_ = g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &erreur, "dbus-daemon", "--session", "--nofork",
                            "--nopidfile", "--print-address=1", nullptr);
    ASSERT_NE(bus_, nullptr) << (erreur ? erreur->message : "");
    GDataInputStream* sortie = g_data_input_stream_new(g_subprocess_get_stdout_pipe(bus_));
    // Blocks until the daemon has printed its address, so no fixed delay is needed.
    char* adresse = g_data_input_stream_read_line(sortie, nullptr, nullptr, nullptr);
    g_object_unref(sortie);
    ASSERT_NE(adresse, nullptr);
    // Both the service's thread and the command find the private bus through this variable, so it
    // has to be set before either connects.
    g_setenv("DBUS_SESSION_BUS_ADDRESS", adresse, TRUE);
    g_free(adresse);
    veldor::commandes::enregistrer_commandes(repartiteur, runtime);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, and the pointer is null when
    // the daemon could not be started.
    if (bus_ == nullptr) return;
    g_subprocess_force_exit(bus_);
    g_subprocess_wait(bus_, nullptr, nullptr);
    g_object_unref(bus_);
    g_unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  veldor::pont::ResultatCommande appeler(const json& arguments) {
    return repartiteur.executer("notifier_echeances", arguments);
  }
  GSubprocess* bus_ = nullptr;
  std::shared_ptr<veldor::lan::WifiRuntime> runtime = std::make_shared<veldor::lan::WifiRuntime>();
  veldor::pont::RepartiteurCommandes repartiteur;
};

}  // namespace

TEST_F(Notifications, LeServiceRecoitTitreEtCorpsEtLaSuivanteRemplaceLaPrecedente) {
  // Created in the test's body, after SetUp has set the bus address, and destroyed before TearDown
  // kills the daemon it is connected to.
  ServiceNotifications service;
  const auto premiere = appeler({{"titre", "3 échéances à suivre"}, {"corps", "En retard : Visa — Dossier A"}});
  const auto seconde = appeler({{"titre", "1 relance due"}, {"corps", "Vœu Lyon 2 : sans nouvelles"}});
  EXPECT_EQ(erreur_de(premiere), "(pas d'erreur)");
  EXPECT_EQ(erreur_de(seconde), "(pas d'erreur)");

  const auto appels = service.appels();
  // Stops the test here if a call is missing, since the lines below index both entries.
  ASSERT_EQ(appels.size(), 2u);
  EXPECT_EQ(appels[0].application, "VELDOR Orvanel Pro");
  EXPECT_EQ(appels[0].titre, "3 échéances à suivre");
  EXPECT_EQ(appels[0].corps, "En retard : Visa — Dossier A");
  // The list goes by pairs, a key and then its label. The key "default" is the one cliquer() sends
  // back.
  EXPECT_EQ(appels[0].actions, (std::vector<std::string>{"default", "Ouvrir"}));
  EXPECT_EQ(appels[1].titre, "1 relance due");
  // The second replaces the first instead of piling up.
  EXPECT_EQ(appels[1].remplace, 1u);

}

TEST_F(Notifications, SansServiceLaCommandeLeDitEnFrancais) {
  // The bus is running but the test creates no service on it, so the failure lies in the
  // notification name and not in the connection.
  EXPECT_EQ(erreur_de(appeler({{"titre", "Échéances"}, {"corps", "x"}})),
            "Notification impossible : le service de notifications du bureau n'a pas répondu.");
}

TEST_F(Notifications, UnClicSurLeRappelAppelleLActionUneSeuleFois) {
  ServiceNotifications service;
  int clics = 0;
  veldor::plateforme::ecouter_clics_notification([&clics] { ++clics; });
  // Has to succeed before any click: this call gives the service the sender to address and makes 1
  // the id of our notification.
  ASSERT_EQ(erreur_de(appeler({{"titre", "2 échéances à suivre"}, {"corps", "Visa — Dossier A"}})), "(pas d'erreur)");
  // A click on someone else's notification, then on ours.
  service.cliquer(42);
  service.cliquer(1);
  // The answer to a later call comes after both signals: once it is back,
  // draining the loop has delivered everything they caused.
  ASSERT_EQ(erreur_de(appeler({{"titre", "2 échéances à suivre"}, {"corps", "Visa — Dossier A"}})), "(pas d'erreur)");
  // Handles what is pending in the default context without blocking, and ends when nothing was
  // left to dispatch.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // The click on 42 is ignored and the click on 1 counts once.
  EXPECT_EQ(clics, 1);
}
