// The last step of every play frame: the continue and game-over menus once
// the downed heroine has fallen out of the field. The flow (flow/)
// defines it.
#pragma once

void UpdateStageEnd();
