// A dialog while it runs (platform/dialog_host.h), for the dialog host and
// for the one step of its run that the test programs take in their own way:
// showing its window.
#pragma once

#include <gtk/gtk.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/dialog_host.h"

namespace plat {

class DialogWindow {
 public:
  struct Binding {
    DialogWindow* dialog;
    int id;
  };

  GtkBuilder* builder = nullptr;
  GtkWidget* window = nullptr;
  GMainLoop* loop = nullptr;
  const DialogHandlers* handlers = nullptr;
  std::map<int, GtkWidget*> controls;
  std::vector<std::unique_ptr<Binding>> bindings;
  int result = kDialogCancel;
  bool ended = false;
  // Above 0 while code changes a control: no click is reported then.
  int quiet = 0;

  GtkWidget* Control(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
  }

  void Cancel() {
    if (handlers->cancel) {
      handlers->cancel(*this);
    } else {
      EndDialog(*this, kDialogCancel);
    }
  }

  void Clicked(int id, GtkWidget* widget) {
    if (quiet > 0 || ended) return;
    // A radio button that was just unchecked by its neighbour says nothing.
    if (GTK_IS_RADIO_BUTTON(widget) && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget))) {
      return;
    }
    if (id == kDialogCancel) {
      Cancel();
      return;
    }
    if (handlers->clicked) {
      handlers->clicked(*this, id);
    } else if (id == kDialogOk) {
      EndDialog(*this, kDialogOk);
    }
  }

  // Radio buttons of the group of `firstId`, in the order of the file.
  std::vector<GtkWidget*> RadioGroup(int firstId) const {
    std::vector<GtkWidget*> members;
    GtkWidget* first = Control(firstId);
    if (first == nullptr || !GTK_IS_RADIO_BUTTON(first)) return members;
    // Joining a group puts the newcomer at the front of the list.
    for (GSList* it = gtk_radio_button_get_group(GTK_RADIO_BUTTON(first)); it != nullptr;
         it = it->next) {
      members.push_back(GTK_WIDGET(it->data));
    }
    std::reverse(members.begin(), members.end());
    return members;
  }
};

// Shows the dialog's window, its controls set, just before its loop runs.
// In a file of its own (dialog_show.cpp): the test programs link their own
// version, which then acts on the dialog as a person would
// (testing/dialog_hand.h), so the programs carry no such hook.
void ShowDialogWindow(DialogWindow& dialog);

}  // namespace plat
