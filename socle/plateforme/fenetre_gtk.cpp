// Linux window: GTK 3 + WebKitGTK. The interface is served from the asset
// table through the "veldor" scheme; bridge calls run on worker threads and
// are answered back on the window's thread.
#include "socle/plateforme/fenetre.hpp"

#include "socle/plateforme/notification.hpp"
#include "socle/plateforme/script_pont.hpp"
#include "socle/pont/pool_taches.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace veldor::plateforme {

namespace {

constexpr const char* schema_application = "veldor";

// What the WebKit callbacks receive as their user data. The pointers are borrowed:
// executer_fenetre holds or was given the objects behind them.
struct ContexteFenetre {
  const ressources::TableRessources* table = nullptr;
  const pont::RepartiteurCommandes* repartiteur = nullptr;
  pont::PoolTaches* pool = nullptr;
  // Null until executer_fenetre has created the view, which happens before the first page is
  // loaded.
  WebKitWebView* vue = nullptr;
  std::string origine_autorisee;
  std::string cle_pont;
};

// Path of the request with its percent escapes decoded: "/a%20b.js" becomes "/a b.js". An empty
// path becomes "/", and a path whose escapes cannot be decoded is used as it came.
std::string chemin_demande(WebKitURISchemeRequest* requete) {
  const char* brut = webkit_uri_scheme_request_get_path(requete);
  if (brut == nullptr || *brut == '\0') return "/";
  std::unique_ptr<char, decltype(&g_free)> decode(g_uri_unescape_string(brut, nullptr), g_free);
  return decode ? std::string(decode.get()) : std::string(brut);
}

// Answers one request on the application's scheme. Each branch finishes the request exactly once,
// with an error or with a response, so that the page is not left waiting.
void servir_ressource(WebKitURISchemeRequest* requete, gpointer donnees) {
  const auto* contexte = static_cast<const ContexteFenetre*>(donnees);
  auto ressource = contexte->table->resoudre_pour_fenetre(chemin_demande(requete));
  if (!ressource) {
    GError* erreur = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Ressource introuvable");
    webkit_uri_scheme_request_finish_error(requete, erreur);
    g_error_free(erreur);
    return;
  }
  const gsize taille = ressource->octets.size();
  // g_bytes_new copies the data, so the response can still be read after this function has
  // returned and its resource is gone.
  GBytes* octets = g_bytes_new(ressource->octets.data(), taille);
  GInputStream* flux = g_memory_input_stream_new_from_bytes(octets);
  WebKitURISchemeResponse* reponse = webkit_uri_scheme_response_new(flux, static_cast<gint64>(taille));
  webkit_uri_scheme_response_set_content_type(reponse, ressource->type_contenu.c_str());
  // fetch() only sees the headers given here, the content type included.
  SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(entetes, "Content-Type", ressource->type_contenu.c_str());
  // The header is left out, not sent empty, when the resource carries no policy.
  if (!ressource->politique_securite.empty()) {
    soup_message_headers_append(entetes, "Content-Security-Policy", ressource->politique_securite.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(reponse, entetes);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(requete, reponse);
  // The response holds its own reference on the stream, and the stream on the bytes; these calls
  // only drop ours.
  g_object_unref(reponse);
  g_object_unref(flux);
  g_bytes_unref(octets);
}

// One bridge call on its way from recevoir_appel to a worker and back to repondre_appel. It holds
// a reference on both the reply and the JavaScript context; having no destructor, it relies on
// repondre_appel to drop them.
struct AppelEnCours {
  WebKitScriptMessageReply* reponse;
  JSCContext* contexte_js;
  pont::ResultatCommande resultat;
};

// Last step of a call: turns the worker's result into a returned value or an error message for the
// page, then releases what the call held. The unique_ptr takes over the object allocated in
// recevoir_appel.
gboolean repondre_appel(gpointer donnees) {
  std::unique_ptr<AppelEnCours> appel(static_cast<AppelEnCours*>(donnees));
  if (const auto* valeur = std::get_if<pont::json>(&appel->resultat)) {
    // Invalid UTF-8 in a result is replaced by U+FFFD; the default mode would throw, and an
    // exception must not cross GLib's C frames.
    const std::string texte = valeur->dump(-1, ' ', false, pont::json::error_handler_t::replace);
    JSCValue* js = jsc_value_new_from_json(appel->contexte_js, texte.c_str());
    webkit_script_message_reply_return_value(appel->reponse, js);
    g_object_unref(js);
  } else {
    webkit_script_message_reply_return_error_message(appel->reponse,
                                                     std::get<pont::ErreurCommande>(appel->resultat).message.c_str());
  }
  webkit_script_message_reply_unref(appel->reponse);
  g_object_unref(appel->contexte_js);
  // Run once only: another call would get a pointer already deleted.
  return G_SOURCE_REMOVE;
}

// Checks a bridge call on the window's thread, then hands it to the pool. It returns TRUE even for
// a refusal, because that tells WebKit the reply is taken care of here, now or later.
gboolean recevoir_appel(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reponse,
                        gpointer donnees) {
  auto* contexte = static_cast<ContexteFenetre*>(donnees);
  // Only the application's own page may reach the native commands, and in it
  // only the main frame, the one that got the key.
  const char* adresse = webkit_web_view_get_uri(contexte->vue);
  std::unique_ptr<char, decltype(&g_free)> texte(jsc_value_to_string(message), g_free);
  const auto demande = appel_du_cadre_principal(texte ? texte.get() : "", contexte->cle_pont);
  if (adresse == nullptr || !std::string_view(adresse).starts_with(contexte->origine_autorisee) || !demande) {
    webkit_script_message_reply_return_error_message(reponse, refus_pont);
    return TRUE;
  }
  // The reply and the context are only lent for the length of the signal; the references keep them
  // alive until the worker has finished.
  auto* appel = new AppelEnCours{webkit_script_message_reply_ref(reponse),
                                 JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))), pont::json()};
  // The request text is copied into the task, since `texte` is freed when this handler returns.
  // The worker fills `resultat` and leaves the WebKit and JavaScript objects to repondre_appel.
  contexte->pool->soumettre([contexte, appel, demande = std::string(*demande)] {
    appel->resultat = contexte->repartiteur->executer_message(demande);
    // The null context is the default one, which gtk_main runs on the window's thread; the answer
    // is queued there.
    g_main_context_invoke(nullptr, repondre_appel, appel);
  });
  return TRUE;
}

// Gives the automation session the view already shown in the window instead of opening another.
WebKitWebView* creer_vue_automatisee(WebKitAutomationSession*, gpointer vue) { return WEBKIT_WEB_VIEW(vue); }

// Describes the application to a new automation session and tells it which view to drive.
void demarrer_automatisation(WebKitWebContext*, WebKitAutomationSession* session, gpointer vue) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "VELDOR Orvanel Pro");
  webkit_application_info_set_version(info, 1, 0, 1);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(creer_vue_automatisee), vue);
}

// When the page closes itself, the window is destroyed; its "destroy" signal then ends the main
// loop.
void fermer_fenetre(WebKitWebView*, gpointer fenetre) { gtk_widget_destroy(GTK_WIDGET(fenetre)); }

// A click on the reminder: the window comes forward and the page shows its deadlines.
void montrer_echeances(GtkWidget* fenetre, WebKitWebView* vue) {
  gtk_window_present(GTK_WINDOW(fenetre));
  // The length -1 means a null-terminated script. No callback is given, so the outcome is ignored.
  webkit_web_view_evaluate_javascript(vue, "window.dispatchEvent(new Event('veldor:montrer-echeances'))", -1,
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::string origine_de(const std::string& adresse) {
  const auto schema = adresse.find("://");
  const auto fin = schema == std::string::npos ? std::string::npos : adresse.find('/', schema + 3);
  return fin == std::string::npos ? adresse : adresse.substr(0, fin + 1);
}

}  // namespace

void executer_fenetre(const ConfigurationFenetre& configuration, const ressources::TableRessources& table,
                      const pont::RepartiteurCommandes& repartiteur) {
  // The desktop entry matches the window by this class (X11) or application id (Wayland).
  g_set_prgname(configuration.identifiant_application.c_str());
  // Unlike gtk_init, this returns on failure instead of ending the process, so the caller can
  // report the error.
  if (!gtk_init_check(nullptr, nullptr)) {
    throw std::runtime_error("affichage graphique indisponible (aucun écran accessible, DISPLAY non défini ?)");
  }
  gdk_set_program_class(configuration.identifiant_application.c_str());
  gtk_window_set_default_icon_name(configuration.identifiant_application.c_str());
  // Only the variable's presence counts, even with an empty value.
  const bool automatisation = std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  pont::PoolTaches pool;
  ContexteFenetre contexte{&table, &repartiteur, &pool, nullptr, origine_de(configuration.adresse_depart),
                           nouvelle_cle_pont()};

  const std::string dossier_donnees = configuration.dossier_donnees_web.string();
  const std::string dossier_cache = (configuration.dossier_donnees_web / "cache").string();
  WebKitWebsiteDataManager* donnees_site = webkit_website_data_manager_new(
      "base-data-directory", dossier_donnees.c_str(), "base-cache-directory", dossier_cache.c_str(), nullptr);
  WebKitWebContext* contexte_web = webkit_web_context_new_with_website_data_manager(donnees_site);
  // The web context keeps its own reference on the data manager.
  g_object_unref(donnees_site);
  // The scheme must be known before the first load, since the start address may use it.
  webkit_web_context_register_uri_scheme(contexte_web, schema_application, servir_ressource, &contexte, nullptr);
  WebKitSecurityManager* securite = webkit_web_context_get_security_manager(contexte_web);
  webkit_security_manager_register_uri_scheme_as_secure(securite, schema_application);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, schema_application);
  webkit_web_context_set_automation_allowed(contexte_web, automatisation);

  WebKitUserContentManager* contenu = webkit_user_content_manager_new();
  // The script carries the key, so it goes to the top frame only, and at document start so that
  // the bridge exists before the page's own scripts run.
  WebKitUserScript* script =
      webkit_user_script_new(script_pont_avec_cle(contexte.cle_pont).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenu, script);
  webkit_user_script_unref(script);
  const std::string canal(nom_canal_pont);
  webkit_user_content_manager_register_script_message_handler_with_reply(contenu, canal.c_str(), nullptr);
  // The signal's detail is the channel name, so this handler hears that channel alone; it must be
  // the name registered above.
  g_signal_connect(contenu, ("script-message-with-reply-received::" + canal).c_str(), G_CALLBACK(recevoir_appel),
                   &contexte);

  // These properties can only be set at construction, hence g_object_new with all of them at once.
  GtkWidget* widget_vue = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte_web,
                                                  "user-content-manager", contenu, "is-controlled-by-automation",
                                                  automatisation, nullptr));
  g_object_unref(contenu);
  if (widget_vue == nullptr) {
    g_object_unref(contexte_web);
    throw std::runtime_error("la vue web n'a pas pu être créée");
  }
  // recevoir_appel reads the page's address from this pointer, so it has to be set before the load
  // below.
  contexte.vue = WEBKIT_WEB_VIEW(widget_vue);
  // Pages of forms and tables need no GPU layers: painted without them, the
  // web process keeps no GL context and no layer textures (about 80 MB less
  // for the first screen) and reaches its first paint no later.
  webkit_settings_set_hardware_acceleration_policy(webkit_web_view_get_settings(contexte.vue),
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  if (automatisation) {
    g_signal_connect(contexte_web, "automation-started", G_CALLBACK(demarrer_automatisation), contexte.vue);
  }

  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(fenetre), configuration.titre.c_str());
  gtk_window_set_default_size(GTK_WINDOW(fenetre), configuration.largeur, configuration.hauteur);
  GdkGeometry limites{};
  limites.min_width = configuration.largeur_minimale;
  limites.min_height = configuration.hauteur_minimale;
  // The last argument says which fields of `limites` count: only the minimum size is read.
  gtk_window_set_geometry_hints(GTK_WINDOW(fenetre), nullptr, &limites, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(GTK_WINDOW(fenetre), GTK_WIN_POS_CENTER);
  gtk_container_add(GTK_CONTAINER(fenetre), widget_vue);
  // Destroying the window, by its close button or through fermer_fenetre, makes gtk_main return.
  g_signal_connect(fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(contexte.vue, "close", G_CALLBACK(fermer_fenetre), fenetre);
  ecouter_clics_notification([fenetre, vue = contexte.vue] { montrer_echeances(fenetre, vue); });

  webkit_web_view_load_uri(contexte.vue, configuration.adresse_depart.c_str());
  gtk_widget_show_all(fenetre);
  // Blocks until the window is destroyed; signals, page requests and bridge answers are handled
  // inside this call.
  gtk_main();
  g_object_unref(contexte_web);
}

void signaler_erreur_demarrage(const std::string& message) { std::cerr << message << std::endl; }

}  // namespace veldor::plateforme
