// GTK on the program's display, for its dialogs and boxes.
#pragma once

namespace plat {

// Opens GTK on the display the first time; later calls say whether it is
// open. False where no display opens. The program's main thread only.
// The program ends on a lost X server as it did before GTK opened.
bool OpenGtk();

}  // namespace plat
