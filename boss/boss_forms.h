// The end of a boss form. Once per frame the stage's handler looks at its
// boss list: a form whose life is used up or whose time has run out clears
// the field's bullets into points, removes the boss's projectiles, banks its
// time left, earns its card progress and makes way for the next form at the
// same place, or, after the last form, starts the defeat sequence. The
// stage-6 mid-boss is not advanced but sent away.
#pragma once

#include "world/stage_state.h"  // g_BossTimeLeft

#include "core/draw_primitives.h"

class EnemyTask;
class Enemy;
class TaskList;


void BossFormStage1();
void BossFormStage2();
void BossFormStage3();
void BossFormStage4();
void BossFormStage5();
void BossFormStage6();
void MidBossStage6();

// What the handlers and the defeat sequences make and grant, through these
// pointers so that tests can watch them.
struct BossServices {
  void (*dropItems)(EnemyTask& boss);
  void (*convertBullets)(TaskList* list);
  void (*explosion)(const QuadCorners& corners, int chain, int type);
  void (*photon)(float x, float y, int degrees, float speed);
  void (*grant)(int card);
  void (*stageClear)();
  void (*warp)(float x, float y, int facing, float halfWidth, float halfHeight, int mode, int look,
               float destinationX, float destinationY);
  // The next form of the stage's boss class on `record` (FourthBoss: with
  // the body's kind).
  void (*makeBoss)(int stage, Enemy& record, int form, int kind);
  void (*debris)(float x, float y, int layer);
};
extern BossServices g_BossServices;
// The services of the running game.
BossServices DefaultBossServices();
// The boss class of the stage on `record`.
void MakeStageBoss(int stage, Enemy& record, int form, int kind);

// n particles around (x, y), seven g_Random draws each (taken even when the
// particle pool is full). The count by quality level: `atLevel0`,
// `atLevel1`, none above.
void ParticleBurst(float x, float y, int atLevel0, int atLevel1);
