// Releasing the pictures and sounds of a stage and of the heroine, the
// mirror of the loaders: run when a stage is left or restarted. Every
// release nulls its slot and passes over an empty one, so these may run
// when nothing was loaded. The editor's test play also swaps the heroine's
// set alone.
#pragma once

// The heroine's pictures for her special, then her voices (every channel
// is stopped first): the selected heroine's, or the set of `heroine` with
// her special `firstSpecial` (non-zero: the first).
void ReleaseHeroineTextures();
void ReleaseHeroineTextures(int heroine, int firstSpecial);
// The selected heroine's pictures and sounds on a pack session of their
// own, with the loader of the stage start's heroine set.
void LoadHeroineTexturesFromPack();
// The heroine's set, then the stage's enemies, backgrounds, bullets and
// boss (stage 7 is the sixth stage's set; other values release no stage
// set), the shared shooting-game pictures, the stage title; then every
// channel stops and the boss voices and the effects are freed.
void ReleaseStageTextures();
