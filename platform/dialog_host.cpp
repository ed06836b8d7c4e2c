/*
 * Runs a modal dialog from a GtkBuilder template and returns its result. RunDialog files widgets
 * named "ctlN" under the number N, connects the buttons among them, lets the init handler fill
 * them in, and then blocks in a main loop of its own. EndDialog stores the result and stops that
 * loop, after which RunDialog disconnects its signals and destroys the window. The other Dialog
 * functions reach controls by number, so they work only while RunDialog is still running.
 */
#include "platform/dialog_host.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/dialog_window.h"
#include "platform/gtk_open.h"

namespace plat {

namespace {

// "ctlN" with N a decimal number and nothing after it; -1 for any other name.
int ControlIdFromName(const char* name) {
  if (name == nullptr || std::strncmp(name, "ctl", 3) != 0) return -1;
  const char* digits = name + 3;
  if (*digits == '\0') return -1;
  long id = 0;
  for (const char* p = digits; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return -1;
    id = id * 10 + (*p - '0');
    // Keeps the number well inside an int: 214748364 is the largest accepted, and longer digit
    // strings stop here before id can overflow.
    if (id > 0x7fffffff / 10) return -1;
  }
  return static_cast<int>(id);
}

// One function serves all the buttons, so the data is a Binding that carries both the dialog and
// the button's number.
void OnClicked(GtkButton* button, gpointer data) {
  auto* binding = static_cast<DialogWindow::Binding*>(data);
  binding->dialog->Clicked(binding->id, GTK_WIDGET(button));
}

// Returning TRUE stops GTK from handling Escape as well; other keys go on to the focused widget.
gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  auto* dialog = static_cast<DialogWindow*>(data);
  if (!dialog->ended) dialog->Cancel();
  return TRUE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* dialog = static_cast<DialogWindow*>(data);
  if (!dialog->ended) dialog->Cancel();
  return TRUE;  // the window stays until the dialog ends
}

// Handles what is already queued without waiting, so the destroyed window leaves the screen even
// if the caller runs no GTK loop.
void FlushEvents() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

}  // namespace

int RunDialog(const std::string& templatePath, const std::string& windowName,
              const DialogHandlers& handlers) {
  // Like a missing resource library: no template, no dialog.
  if (!g_file_test(templatePath.c_str(), G_FILE_TEST_IS_REGULAR)) return kDialogNotOpened;
  if (!OpenGtk()) return kDialogNoDisplay;

  DialogWindow dialog;
  dialog.handlers = &handlers;
  dialog.builder = gtk_builder_new();
  GError* error = nullptr;
  if (gtk_builder_add_from_file(dialog.builder, templatePath.c_str(), &error) == 0) {
    g_clear_error(&error);
    g_object_unref(dialog.builder);
    return kDialogNotOpened;
  }
  GObject* top = gtk_builder_get_object(dialog.builder, windowName.c_str());
  if (top == nullptr || !GTK_IS_WINDOW(top)) {
    g_object_unref(dialog.builder);
    return kDialogNotOpened;
  }
  dialog.window = GTK_WIDGET(top);

  GSList* objects = gtk_builder_get_objects(dialog.builder);
  for (GSList* it = objects; it != nullptr; it = it->next) {
    GObject* object = G_OBJECT(it->data);
    if (!GTK_IS_BUILDABLE(object)) continue;
    int id = ControlIdFromName(gtk_buildable_get_name(GTK_BUILDABLE(object)));
    if (id < 0 || !GTK_IS_WIDGET(object)) continue;
    // If two names give the same number, such as ctl7 and ctl07, the later widget replaces the
    // earlier one.
    dialog.controls[id] = GTK_WIDGET(object);
    if (GTK_IS_BUTTON(object)) {
      // GTK keeps the binding's address, so each one is allocated separately: the vector may move
      // its pointers as it grows, but not the bindings.
      dialog.bindings.push_back(std::make_unique<DialogWindow::Binding>(DialogWindow::Binding{&dialog, id}));
      g_signal_connect(object, "clicked", G_CALLBACK(OnClicked), dialog.bindings.back().get());
    }
  }
  // The list is ours to free, but the objects in it still belong to the builder.
  g_slist_free(objects);

  gtk_window_set_modal(GTK_WINDOW(dialog.window), TRUE);
  g_signal_connect(dialog.window, "key-press-event", G_CALLBACK(OnKeyPress), &dialog);
  g_signal_connect(dialog.window, "delete-event", G_CALLBACK(OnDelete), &dialog);

  // Runs before the window is shown and before a loop exists. If init ends the dialog, the window
  // never appears and the stored result is returned.
  if (handlers.init) handlers.init(dialog);
  if (!dialog.ended) {
    dialog.loop = g_main_loop_new(nullptr, FALSE);
    ShowDialogWindow(dialog);
    // Asked again because showing the window may end the dialog, and a quit sent before the loop
    // runs would be lost, leaving it to run on.
    if (!dialog.ended) g_main_loop_run(dialog.loop);
    g_main_loop_unref(dialog.loop);
    dialog.loop = nullptr;
  }
  // Nothing may call back into this dialog once it is gone.
  g_signal_handlers_disconnect_by_data(dialog.window, &dialog);
  for (auto& binding : dialog.bindings) {
    GtkWidget* widget = dialog.Control(binding->id);
    if (widget != nullptr) g_signal_handlers_disconnect_by_data(widget, binding.get());
  }
  // GTK itself holds on to top-level windows, so releasing the builder alone would not close this
  // one.
  gtk_widget_destroy(dialog.window);
  g_object_unref(dialog.builder);
  FlushEvents();
  return dialog.result;
}

// Falls back to the bare name, which is relative to the current directory. For /opt/game/run and
// "a.ui" the result is /opt/game/a.ui.
std::string PathBesideProgram(const std::string& fileName) {
  std::vector<char> buffer(4096);
  ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return fileName;
  // readlink writes no terminating zero, so the length must come from n.
  std::string program(buffer.data(), static_cast<std::size_t>(n));
  std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return fileName;
  return program.substr(0, slash + 1) + fileName;
}

// The first call wins; later results are ignored. The loop is null while init runs.
void EndDialog(DialogWindow& dialog, int result) {
  if (dialog.ended) return;
  dialog.ended = true;
  dialog.result = result;
  if (dialog.loop != nullptr) g_main_loop_quit(dialog.loop);
}

bool DialogHasControl(DialogWindow& dialog, int id) { return dialog.Control(id) != nullptr; }

bool DialogIsChecked(DialogWindow& dialog, int id) {
  GtkWidget* widget = dialog.Control(id);
  return widget != nullptr && GTK_IS_TOGGLE_BUTTON(widget) &&
         gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget));
}

void DialogSetChecked(DialogWindow& dialog, int id, bool checked) {
  GtkWidget* widget = dialog.Control(id);
  if (widget == nullptr || !GTK_IS_TOGGLE_BUTTON(widget)) return;
  // Setting the state emits "clicked" just as the user's press does; quiet marks the change as the
  // program's own. It is a count, so such changes can nest.
  ++dialog.quiet;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked ? TRUE : FALSE);
  --dialog.quiet;
}

// The result is a position in the group, not a control number; -1 means that none is active or the
// group is empty.
int DialogRadioIndex(DialogWindow& dialog, int firstId) {
  std::vector<GtkWidget*> group = dialog.RadioGroup(firstId);
  for (std::size_t i = 0; i < group.size(); ++i) {
    if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(group[i]))) return static_cast<int>(i);
  }
  return -1;
}

void DialogSetRadioIndex(DialogWindow& dialog, int firstId, int index) {
  std::vector<GtkWidget*> group = dialog.RadioGroup(firstId);
  if (index < 0 || static_cast<std::size_t>(index) >= group.size()) return;
  ++dialog.quiet;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(group[static_cast<std::size_t>(index)]), TRUE);
  --dialog.quiet;
}

}  // namespace plat
