#pragma once
// Modal dialogs whose layout lives outside the programs: a GtkBuilder file
// read when the dialog runs. Controls are addressed by numeric ids; in the
// file a control with id N is the object named "ctlN" (OK is "ctl1", the
// Cancel button "ctl2").
#include <functional>
#include <string>

namespace plat {

inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;
// RunDialog's result when the template is missing or unusable: the dialog
// never opened.
inline constexpr int kDialogNotOpened = -1;
// RunDialog's result when GTK finds no display to show the dialog on.
inline constexpr int kDialogNoDisplay = -2;

// A dialog while it runs; handed to the handlers.
class DialogWindow;

struct DialogHandlers {
  // The controls exist and the window is not shown yet.
  std::function<void(DialogWindow&)> init;
  // A button, check box or radio button with a numeric id was clicked (for a
  // radio button: when it becomes the checked one). With no handler, OK ends
  // the dialog with kDialogOk.
  std::function<void(DialogWindow&, int id)> clicked;
  // The Cancel button, Esc or the close box. With no handler the dialog ends
  // with kDialogCancel.
  std::function<void(DialogWindow&)> cancel;
};

// Runs the dialog whose top-level window is the object `windowName` of the
// GtkBuilder file `templatePath`, modally, until a handler ends it. Returns
// the value given to EndDialog, kDialogNotOpened or kDialogNoDisplay.
int RunDialog(const std::string& templatePath, const std::string& windowName,
              const DialogHandlers& handlers);

// The path of a file that lies beside the running program.
std::string PathBesideProgram(const std::string& fileName);

void EndDialog(DialogWindow& dialog, int result);
bool DialogHasControl(DialogWindow& dialog, int id);
// Check boxes and radio buttons. Setting a state from code sends no click.
bool DialogIsChecked(DialogWindow& dialog, int id);
void DialogSetChecked(DialogWindow& dialog, int id, bool checked);
// The radio group that contains `firstId`, in the order of the file (the
// other members name `firstId` as their group): index of the checked button,
// or -1 when none is. Setting an index outside the group changes nothing.
int DialogRadioIndex(DialogWindow& dialog, int firstId);
void DialogSetRadioIndex(DialogWindow& dialog, int firstId, int index);

}  // namespace plat
