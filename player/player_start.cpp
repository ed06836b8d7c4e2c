// PlayerDate::Start, the heroine's record at the start of a stage. It lives
// with the heroine because it makes her sub-shot objects.
#include "world/player_date.h"

#include "core/draw_primitives.h"
#include "core/globals.h"
#include "core/trig_table.h"
#include "enemy/enemy_task.h"  // g_NoEnemyEscaped
#include "player/pss_circle_lapis.h"
#include "player/pss_circle_siora.h"
#include "player/pss_circle_thorez.h"
#include "world/stage_state.h"
#include "world/task_pools.h"

void PlayerDate::Start() {
  // 1. Position and the boxes drawn from it.
  if (g_Stage == 5) {
    position[0] = 340.0f;
    position[1] = 499.0f;
  } else {
    position[0] = -60.0f;
    position[1] = 240.0f;
  }
  hitCentre[0] = position[0];
  hitCentre[1] = position[1];
  spriteQuad = BoxAround(position[0], position[1], 64.0f, 64.0f);
  trail.fill(spriteQuad);

  // 2. Speed tables.
  for (int m = 0; m < 3; ++m) {
    speedX[m] = speeds[m];
    speedY[m] = speeds[m];
    speedDiagonal[m] = speeds[m] * TableCos(450);
  }

  // 3. Swing and movement state.
  meleeTimer = 0;
  meleeStarted = 0;
  facing = 1;
  speedMode = 0;
  for (float& v : hitBox) v = 0.0f;
  meleeQuad = QuadCorners{};
  for (float& c : colour) c = 1.0f;

  // 4. A game running on from the previous stage keeps its score.
  if (!(g_RunContinues != 0 && g_EditorMode == 0)) {
    score = 0;
    scoreBillions = 0;
  }

  // 5. Timers and the drawing's counters.
  entryTimer = 60;
  invulnerableTimer = 90;
  shotHold = 0;
  idleFrame = 0;
  swingFrame = 0;
  swingFacing = 1;
  pendingPoints = 0;
  turned = 0;
  turnFrame = 0;
  wasHit = 0;
  // A hit reaction left running by the last stage or game ends here.
  hitShake = 0;
  blinkPhase = 0;
  fallFrame = 0;
  counterToggle = 0;
  swingImageSet = 0;
  subShotEngaged = 0;

  // 6. The stage tally.
  ClearStageTally();
  if (g_ContinuesLeft == g_ContinueAllowance) {
    g_NoEnemyEscaped = 1;
    g_NoBossArsMagna = 1;
  } else {
    g_NoEnemyEscaped = 0;
    g_NoBossArsMagna = 0;
    g_RunMaxBeat = 0;
  }

  // 7.
  auraSize = 5;

  // 8. Per heroine: the swing effect's end value (none shows after the
  // start) and the sub-shot objects.
  switch (heroine) {
    case 1:
      swingStep = 28;
      MakeSioraCircles(*this);
      break;
    case 2:
      lapisCircle = MakeLapisCircle(*this);
      spinAngle = 10.0f;
      spinStep = 100.0f;
      swingStep = 30;
      // Spirits left from the last stage take one step.
      if (arsMagnaVariant == 0 && g_ArsMagnaSpilitList != nullptr) g_ArsMagnaSpilitList->UpdateAll();
      break;
    case 3:
      thorezCircle = MakeThorezCircle(*this);
      swingStep = 60;
      break;
    default:
      break;
  }
}
