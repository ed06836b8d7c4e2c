// The settings program: nothing but the settings dialog.
#include "setup/settings_dialog.h"

int main() { return SetupWinMain(); }
