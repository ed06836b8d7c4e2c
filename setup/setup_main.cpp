// The settings program: nothing but the settings dialog.
#include "platform/save_file.h"
#include "setup/settings_dialog.h"

int main() {
  plat::FailWritesPastTheSizeLimit();
  return SetupWinMain();
}
