// Front-end assets: the UI font, the fixed texts and the pictures and menu
// sounds of the title, menus, selects, config screen, gallery and stands.
#pragma once

// Loads the front-end pictures (the stands always as 32-bit files) and the
// five menu effects onto channels 3 to 7 (unless effects are off). Slots
// loaded before are released first.
void LoadFrontEndAssets();

// Releases every front-end picture.
void ReleaseFrontEndTextures();
