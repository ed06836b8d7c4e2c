// A GTK module the tests hand to the programs they start (GTK_MODULES):
// once a window with the OK button (ctl1) shows, it presses what
// QUINTARA_TEST_DIALOG_PRESS names, as a person would: "ok" clicks OK,
// "escape" gives the window the press of Esc. A message box that shows is
// read and its OK clicked, what it said written to stderr for the test.
// The programs themselves have no way in for a test.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Search {
  const char* name;
  GtkWidget* found;
};

void FindNamed(GtkWidget* widget, gpointer data) {
  auto* search = static_cast<Search*>(data);
  if (search->found != nullptr) return;
  const char* name = GTK_IS_BUILDABLE(widget) ? gtk_buildable_get_name(GTK_BUILDABLE(widget)) : nullptr;
  if (name != nullptr && std::strcmp(name, search->name) == 0) {
    search->found = widget;
    return;
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindNamed, data);
}

// Reads a shown message box and clicks its OK.
void CloseBox(GtkWidget* box) {
  gchar* text = nullptr;
  g_object_get(box, "text", &text, nullptr);
  std::fprintf(stderr, "box \"%s\" read and closed: %s\n", gtk_window_get_title(GTK_WINDOW(box)),
               text != nullptr ? text : "");
  g_free(text);
  GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  if (ok != nullptr) gtk_button_clicked(GTK_BUTTON(ok));
}

gboolean PressOnceShown(gpointer) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* shown = nullptr;
  GtkWidget* ok = nullptr;
  GtkWidget* box = nullptr;
  for (GList* it = windows; it != nullptr && ok == nullptr; it = it->next) {
    auto* window = GTK_WIDGET(it->data);
    if (!gtk_widget_get_mapped(window)) continue;
    if (GTK_IS_MESSAGE_DIALOG(window)) {
      box = window;
      break;
    }
    Search search{"ctl1", nullptr};
    FindNamed(window, &search);
    shown = window;
    ok = search.found;
  }
  g_list_free(windows);
  if (box != nullptr) {
    CloseBox(box);
    return G_SOURCE_CONTINUE;
  }
  if (ok == nullptr) return G_SOURCE_CONTINUE;
  const char* press = std::getenv("QUINTARA_TEST_DIALOG_PRESS");
  if (press != nullptr && std::strcmp(press, "escape") == 0) {
    // The key press as the window gets it.
    GdkEventKey key{};
    key.type = GDK_KEY_PRESS;
    key.window = gtk_widget_get_window(shown);
    key.send_event = TRUE;
    key.keyval = GDK_KEY_Escape;
    gboolean handled = FALSE;
    g_signal_emit_by_name(shown, "key-press-event", &key, &handled);
  } else {
    gtk_button_clicked(GTK_BUTTON(ok));
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) { g_timeout_add(20, PressOnceShown, nullptr); }
