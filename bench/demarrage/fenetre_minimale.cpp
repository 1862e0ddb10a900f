// The floor of the start-up benchmark: the smallest GTK + WebKitGTK window
// that shows a static page looking like the application's first screen.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(fenetre), 1200, 800);
  gtk_window_set_position(GTK_WINDOW(fenetre), GTK_WIN_POS_CENTER);
  GtkWidget* vue = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(fenetre), vue);
  g_signal_connect(fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(vue),
                            "<!doctype html><html><body style=\"margin:0;background:#f6f7f9;color:#1d3f91\">"
                            "<p style=\"padding:2rem;text-align:center;font-weight:600\">Chargement...</p></body></html>",
                            "about:blank");
  gtk_widget_show_all(fenetre);
  gtk_main();
  return 0;
}
