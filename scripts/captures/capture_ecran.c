/* Writes the whole X screen to a PNG file: the desktop as a person sees it,
   notifications included, which a page's own screenshot cannot show. */
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    g_printerr("usage : capture_ecran fichier.png\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  GdkWindow* racine = gdk_get_default_root_window();
  GdkPixbuf* image = gdk_pixbuf_get_from_window(racine, 0, 0, gdk_window_get_width(racine), gdk_window_get_height(racine));
  GError* erreur = NULL;
  if (image == NULL || !gdk_pixbuf_save(image, argv[1], "png", &erreur, NULL)) {
    g_printerr("capture impossible : %s\n", erreur ? erreur->message : "écran illisible");
    return 1;
  }
  g_object_unref(image);
  return 0;
}
