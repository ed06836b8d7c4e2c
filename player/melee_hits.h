// The heroine's cross-range swing against the stage's enemies, bosses and
// projectiles: damage through the targets' near defences, counters on
// charging targets (the Beat, the gauge back to 95), cuts, reflections and
// knock-backs. Destruction is left to the stage's destruction pass.
//
// g_Random draws: five particles of a cut take seven draws each; a boss
// cry one draw (whether or not voices are on); a cut chain link one draw,
// and a second one when the first mod 1000 is 0.
#pragma once

class PlayerTask;

// The cross-range section's calls of the current stage, while a swing
// runs (the caller counts the swing down).
void RunCrossRangeHits(PlayerTask& task);
