// Test support: acting on a dialog (platform/dialog_host.h) as a person
// would, once it shows. Only the test programs have it (dialog_hand.cpp):
// the programs show their dialogs without such a hook, for a person alone
// to act on.
#pragma once

#include <functional>

#include "platform/dialog_host.h"

namespace plat {

// The action runs once, as the next dialog shows, then is forgotten.
void SetDialogAutomation(std::function<void(DialogWindow&)> action);
// What a person can do: click a control, press Esc, use the close box.
void DialogClick(DialogWindow& dialog, int id);
void DialogPressEscape(DialogWindow& dialog);
void DialogCloseBox(DialogWindow& dialog);

}  // namespace plat
