// Game set-up, once at start-up after the system file has been read and
// before the window exists.
#pragma once

// Copies the loaded save data into the live settings (button maps, volumes,
// control type), reads the card collection, builds the shared sine and
// cosine tables, clears the command records and fills the three background
// layouts with tile 1. The object pools come with the classes that live in
// them.
void InitGame();
