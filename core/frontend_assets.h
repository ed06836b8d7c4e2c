// Front-end assets: the UI font, the fixed texts and the pictures and menu
// sounds of the title, menus, selects, config screen, gallery and stands,
// and the general backgrounds the loading screen shares.
#pragma once

// Loads the front-end pictures (the stands always as 32-bit files) and the
// five menu effects onto channels 3 to 7 (unless effects are off). Slots
// loaded before are released first.
void LoadFrontEndAssets();

// Releases every front-end picture.
void ReleaseFrontEndTextures();

// The general backgrounds (g_GeneralBgTextures): one copy for the loading
// screen and the ranking and replay pages, read at start-up and kept for
// the program's life. A game lets the front end's pictures go, but the
// wipes and the name entry that end it still show these. Loads them
// unless they are loaded; they go with the device's other pictures.
void LoadGeneralBackgrounds();
void ReleaseGeneralBackgrounds();
