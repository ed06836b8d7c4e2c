// The start and end of a stage: the lists emptied, the heroine's pools made
// and destroyed, the play generator seeded, the heroine set up, the stage
// state reset, the background layers laid out and the clock positioned.
#pragma once

#include "world/stage_calls.h"  // ResetStageTasks

#include "stage/background_tiles.h"

class TaskList;

// The tile makers the stage start lays the backgrounds out with; tests put
// recorders in their place.
struct BackgroundMakers {
  void (*farTile)(float x, float y, float speedX, float speedY, int layoutIndex, int piece) = MakeFarBackGround;
  void (*middleTile)(float x, float y, float speedX, float speedY, int layoutIndex, int piece, float glow,
                 float glowStep) = MakeMiddleBackGround;
  void (*nearTile)(float x, float y, float speedX, float speedY, int layoutIndex, int piece, float alpha,
               float alphaStep) = MakeNearBackGround;
};
extern BackgroundMakers g_BackgroundMakers;

// At the start of every stage (after its enemy table has been read, except
// at quality level 3 where it reads the table itself). A fresh start (no
// run going on) draws a new seed and makes the heroine's task and the Beat;
// a continuing run keeps them, the score and the heroine's parameters.
void StartStage();
// ResetStageTasks: in world/stage_calls.h.

// Ends a running special at a stage's end (g_ArsMagnaTimer above 1): the
// first heroine's power-up gives its bonus back, but only when it was
// given; the second heroine's active spirits go. True when the bonus was
// taken back.
bool EndRunningSpecial(int heroine, int variant);

// The boss approach frame of a stage (the start-at-boss option).
int BossApproachFrame(int stage);

// The stage lists of a stage (emptied at its start and end), in order;
// returns their number.
int StageListsOf(int stage, TaskList** out);
// The lists every stage empties, in order; `withBeat` includes the Beat's
// list after the ten-mana items, `withCards` the two card item lists.
int CommonListsOf(bool withBeat, bool withCards, TaskList** out);

// The background tiles of a stage as they stand at its start.
void LayOutBackgrounds(int stage);
