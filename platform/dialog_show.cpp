/*
 * Makes the dialog's window and the widgets inside it visible.
 */
#include <gtk/gtk.h>

#include "platform/dialog_window.h"

namespace plat {

void ShowDialogWindow(DialogWindow& dialog) { gtk_widget_show_all(dialog.window); }

}  // namespace plat
