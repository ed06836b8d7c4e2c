// The test programs' version of the showing of a dialog's window
// (platform/dialog_window.h): it shows the window as the programs' does, and
// then runs the action a test set (plat::SetDialogAutomation,
// dialog_hand.h), which acts on the dialog as a person would.
// Linked into the test programs ahead of the game's libraries, as the read
// fault is (read_fault.cpp).
#include <gtk/gtk.h>

#include <functional>
#include <utility>

#include "platform/dialog_window.h"
#include "testing/dialog_hand.h"

namespace plat {

namespace {

std::function<void(DialogWindow&)>& Automation() {
  static std::function<void(DialogWindow&)> action;
  return action;
}

}  // namespace

void SetDialogAutomation(std::function<void(DialogWindow&)> action) { Automation() = std::move(action); }

void ShowDialogWindow(DialogWindow& dialog) {
  gtk_widget_show_all(dialog.window);
  std::function<void(DialogWindow&)> action = std::move(Automation());
  Automation() = nullptr;
  if (action) action(dialog);
}

void DialogClick(DialogWindow& dialog, int id) {
  GtkWidget* widget = dialog.Control(id);
  if (widget == nullptr || !GTK_IS_BUTTON(widget) || dialog.ended) return;
  gtk_button_clicked(GTK_BUTTON(widget));
}

void DialogPressEscape(DialogWindow& dialog) {
  if (dialog.ended) return;
  GdkWindow* target = gtk_widget_get_window(dialog.window);
  if (target == nullptr) return;
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(target));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = GDK_KEY_Escape;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(target));
  if (seat != nullptr && gdk_seat_get_keyboard(seat) != nullptr) {
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
  }
  gtk_main_do_event(event);
  gdk_event_free(event);
}

void DialogCloseBox(DialogWindow& dialog) {
  if (dialog.ended) return;
  // What the window manager's close button sends.
  gtk_window_close(GTK_WINDOW(dialog.window));
}

}  // namespace plat
