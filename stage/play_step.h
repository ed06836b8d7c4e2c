// The play step of stage play and boss battle: the stage clock, the
// spawner, the world update, the screen shake, the timeline and the end of
// stage check, once per update while a stage runs.
#pragma once

void RunPlayStep();

// One frame of screen shake with g_Random (the offsets the draw pass adds).
void StepScreenShake(bool bossBattle);
// The stage clock after a frame: it stands while the special's cut-in or the
// boss title card is pending, and every other frame under the third
// heroine's half-speed special.
void AdvanceStageClock();
// What the field's draw shows and the game reads, one frame on: the bosses'
// poses, the anchors' and centipedes' turned quads, the lances' emergence,
// the fifth boss's cloak and the point items' growth. It runs after the
// frame's whole update wherever the field is shown (play, the boss warning,
// the novels over the field, the heroine's fall), as the field's draw
// follows the update, so a frame drawn or not plays the same game. A pause
// holds them.
void StepFieldLooks();
