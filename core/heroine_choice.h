// The heroine chosen on the select screens (1..3) and her special (0, 1).
// The heroine's record keeps them; the engine loads her pictures and voices
// by them and the select screens show them.
#pragma once

int& SelectedHeroine();
int& SelectedArsMagnaVariant();
