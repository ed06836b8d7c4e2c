// The stage timeline: a fixed script per stage keyed on the stage frame
// (quiet stretches of the Beat, the mid-boss fights and their skips, the
// music fade and the boss's arrival), the stage-6 scroll schedule and the
// two stage-6 scenery changes.
#pragma once

#include <cstdint>

class TaskList;

// Once per frame of stage play, after the world update.
void RunStageTimeline();

// The frames of the stage-6 scroll changes, in order.
inline constexpr int kStage6ScrollChanges[] = {2025, 3529, 5545, 7900, 8572, 12092, 13434};
// The first change at or after `frame`, or -1 when all have passed.
int NextStage6ScrollChange(int frame);
// The middle layer's scroll after the change at `change` ((sx, sy) is kept
// where the change only stops the scenery).
void Stage6ScrollAfter(int change, float* sx, float* sy);
// The scroll part of the stage-6 timeline at `frame` (the direction and
// g_ScrollActive); nothing at other frames. The stage start replays it over
// the frames it skips.
void ApplyStage6Scroll(int frame);

// The scroll direction of every middle tile becomes (x, y) and the velocity
// of every spawn circle (-x, -y).
void SetBackgroundScroll(float x, float y);

// Every bullet of the list becomes one point item where it is and is
// deleted; DropAllBulletsAsPoints does it for the enemy bullet lists A..E.
void DropListBulletsAsPoints(TaskList* list);
void DropAllBulletsAsPoints();


// The stage-6 scenery changes, run by the state machine while
// g_StageExitPhase is non-zero and the game is neither paused nor her
// fallen; they set the white flash that hides the new scenery and wait for
// its end.
void UpdateSceneryChange();
// The flash's last count shown; the frame past it shows no flash.
inline constexpr int kSceneryFlashLastShown = 210;
// The flash's count steps once for each frame that showed it over the
// field, except paused ones, at the start of the next update: a frame shows
// the count it stood at and the next one shown. The frame past the last
// count shows none, and the flash ends at the start of the update after it,
// unless that frame was paused too: the change waits for the flash's end, so
// the flash keeps to the game's own frames, which a replay holds, and a
// pause begun on any of them leaves the game as it was. Drawn or not, the
// flash runs the same frames.
void StepShownSceneryFlash();
// No scenery change running, no flash: every stage starts so.
void ClearSceneryChange();
